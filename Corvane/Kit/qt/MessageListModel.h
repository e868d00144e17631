#pragma once
// The message list of the selected mailbox: sender, subject, a short date, unread and selected
// marks. Rows follow the store's list; changes of the open message only re-mark rows.
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QDateTime>

namespace corvane {

class MailStore;
struct MessageSummary;

class MessageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { senderRole = Qt::UserRole + 1, subjectRole, dateRole, unreadRole, selectedRole, messageIDRole, snippetRole };

    explicit MessageListModel(MailStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void rebuild();
    void selectionChanged();
    // The store's id of the message on `row`; empty outside the list.
    std::string messageID(int row) const;

    // "(no subject)" for an empty subject.
    static QString subjectText(const std::string& subject);
    // The time for today's messages, the date otherwise ("14:05", "3 Dec 2026").
    static QString dateText(const MessageSummary& message, const QDateTime& now);

private:
    MailStore& store_;
    int count_ = 0;
};

}  // namespace corvane
