#pragma once
// The sidebar: the unified inbox first, then each account (a heading row) with its mailboxes in
// display order (roles first, then by path), indented by depth. Unread counts per row; the selected row marked.
#include <optional>
#include <vector>

#include <QAbstractListModel>

#include "Accounts/MailboxRef.h"

namespace corvane {

class MailStore;

class MailboxListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // unreadText: the count as the row shows it, empty when there is nothing unread; dimmed: a
    // mailbox that can't be opened (an account heading is never dimmed).
    enum Role {
        titleRole = Qt::UserRole + 1,
        unreadRole,
        depthRole,
        kindRole,
        selectedRole,
        selectableRole,
        unreadTextRole,
        dimmedRole
    };
    struct Row {
        QString title;
        qint64 unread = 0;
        int depth = 0;
        QString kind;  // "unified", "account" or "mailbox"
        std::optional<MailboxRef> ref;  // none for account headings
        bool selectable = true;
    };

    explicit MailboxListModel(MailStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row>& rows() const { return rows_; }
    // Rebuilds the rows from the store's accounts and mailboxes.
    void rebuild();
    // Marks the selected row again (no rows change).
    void selectionChanged();

private:
    MailStore& store_;
    std::vector<Row> rows_;
};

}  // namespace corvane
