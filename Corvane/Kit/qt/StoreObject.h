#pragma once
// The store as the windows see it: counts, titles and the open message as properties with change
// signals, and the selection actions. Every rule of what is shown lives here, not in QML. The
// store runs on the Qt main loop, so its change signals arrive on the thread of this object.
#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

namespace corvane {

class MailStore;
class MailboxListModel;
class MessageListModel;
class AccountListModel;

class StoreObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int accountCount READ accountCount NOTIFY accountsChanged)
    Q_PROPERTY(int totalUnread READ totalUnread NOTIFY countsChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedMailboxTitle READ selectedMailboxTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString listStatus READ listStatus NOTIFY listChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY activityChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY bannerChanged)
    Q_PROPERTY(bool hasOpenMessage READ hasOpenMessage NOTIFY readerChanged)
    Q_PROPERTY(QString openMessageSubject READ openMessageSubject NOTIFY readerChanged)
    Q_PROPERTY(QString openMessageHeader READ openMessageHeader NOTIFY readerChanged)
    Q_PROPERTY(QString openMessageBody READ openMessageBody NOTIFY readerChanged)
    Q_PROPERTY(QObject* mailboxes READ mailboxes CONSTANT)
    Q_PROPERTY(QObject* messages READ messages CONSTANT)
    Q_PROPERTY(QObject* accounts READ accounts CONSTANT)
public:
    explicit StoreObject(std::shared_ptr<MailStore> store, QObject* parent = nullptr);
    ~StoreObject() override;

    MailStore& store() { return *store_; }

    int accountCount() const;
    QStringList accountAddresses() const;
    int totalUnread() const;
    // "Corvane", or the selected mailbox's title after it ("Inbox — Corvane").
    QString windowTitle() const;
    QString selectedMailboxTitle() const;
    // What the list shows when it has no rows ("No Messages", "No Accounts"); empty otherwise.
    QString listStatus() const;
    bool isSyncing() const;
    QString errorMessage() const;
    bool hasOpenMessage() const;
    QString openMessageSubject() const;
    QString openMessageHeader() const;
    // The message as text: "Loading…" while it loads, the failure when it failed.
    QString openMessageBody() const;

    QObject* mailboxes() const;
    QObject* messages() const;
    QObject* accounts() const;
    MailboxListModel& mailboxModel() const { return *mailboxModel_; }
    MessageListModel& messageModel() const { return *messageModel_; }

    // Selects the sidebar row (the unified inbox, or a mailbox of an account).
    Q_INVOKABLE void selectMailboxRow(int row);
    Q_INVOKABLE void selectMessageRow(int row);
    Q_INVOKABLE void selectUnifiedInbox();
    Q_INVOKABLE void dismissError();
    // Shows a stored message: its mailbox selected and the message opened.
    void reveal(const QString& accountID, const QString& mailbox, quint32 uid);

Q_SIGNALS:
    void accountsChanged();
    void countsChanged();
    void selectionChanged();
    void listChanged();
    void activityChanged();
    void bannerChanged();
    void readerChanged();
    // The organiser's records or its editor slots changed. Whoever changes them announces it on
    // the store first and changes them after, so this comes on the loop's next turn, when the
    // change has been made.
    void organizerChanged();

private:
    void announceOrganizerChange();
    std::shared_ptr<MailStore> store_;
    std::unique_ptr<MailboxListModel> mailboxModel_;
    std::unique_ptr<MessageListModel> messageModel_;
    std::unique_ptr<AccountListModel> accountModel_;
    std::vector<std::pair<int, std::size_t>> connections_;
    bool organizerChangePending_ = false;
};

}  // namespace corvane
