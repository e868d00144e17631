#pragma once
// The reader's conversation as native rows, one per message, oldest first: a collapsed row's
// sender, snippet, date and marks, or an expanded message's header and body (its formatted page
// for at most three of them, else its plain text). It follows its reader: every redraw of the
// reader refreshes the rows, and a change of the expanded messages refills the formatted ones.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>

#include "Reading/core/NativeThreadRows.h"

namespace corvane {

class ReaderModel;

class NativeThreadModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* reader READ reader WRITE setReader NOTIFY readerChanged)
    // The row the view starts at: the first unread message, else the newest (-1 when empty).
    Q_PROPERTY(int scrollTarget READ scrollTarget NOTIFY opened)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        idRole = Qt::UserRole + 1,
        expandedRole,
        senderRole,
        senderEmailRole,
        colorIndexRole,
        snippetRole,
        dateRole,
        fullDateRole,
        recipientsRole,
        unreadRole,
        starredRole,
        accessibleLabelRole,
        bodyRole,
        bodyTextRole,
        pageUrlRole,
        attachmentsRole,
    };

    explicit NativeThreadModel(QObject* parent = nullptr);

    QObject* reader() const;
    void setReader(QObject* reader);
    int scrollTarget() const { return scrollTarget_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on a collapsed row or an expanded message's sender; `allHeld` is Alt.
    Q_INVOKABLE void toggle(int row, bool allHeld);
    // "Show Formatted".
    Q_INVOKABLE void makeLive(int row);

Q_SIGNALS:
    void readerChanged();
    void countChanged();
    // Another conversation is shown: the view starts over at `scrollTarget`.
    void opened();

private:
    void refresh();
    QUrl pageFor(const OpenMessage& message) const;

    QPointer<ReaderModel> reader_;
    QMetaObject::Connection connection_;
    std::vector<std::string> ids_;
    std::string threadID_;
    std::set<std::string> expanded_;
    NativeThreadRows rows_;
    int scrollTarget_ = -1;
    // Published pages by document, remote and dark: a refresh keeps a shown page as it is.
    mutable std::map<std::string, QUrl> pages_;
};

}  // namespace corvane
