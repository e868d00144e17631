#pragma once
// The header above the message a reader shows: sender, recipients and the details they open,
// the date, the star, Reply and the "More actions" menu. It reads the reader's message and the
// store's accounts at each redraw; the actions are built for the message as it is then, so the
// star always sets the state opposite to the one shown. The details start closed for every new
// message.
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class ReaderModel;
struct OpenMessage;
struct ReaderMessageActions;

class MessageHeaderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* reader READ reader WRITE setReader NOTIFY changed)
    // The message of the reader's conversation this header is over (an expanded thread row);
    // empty: the reader's one message.
    Q_PROPERTY(QString messageID READ messageID WRITE setMessageID NOTIFY changed)
    // A message is shown (the reader's one message, or the conversation's message named above).
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    // The sender's address ("" without a sender).
    Q_PROPERTY(QString senderAddress READ senderAddress NOTIFY changed)
    // The sender checks' badge of this message (empty: none shown).
    Q_PROPERTY(QVariantMap senderBadge READ senderBadge NOTIFY changed)
    // The badge of a signed or encrypted message (symbol, label, notice); empty for ordinary mail
    // and until the message is rendered.
    Q_PROPERTY(QVariantMap secureBadge READ secureBadge NOTIFY changed)
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY changed)
    // The account's colour slot for the avatar's ring; -1 when the account is not known.
    Q_PROPERTY(int ringIndex READ ringIndex NOTIFY changed)
    Q_PROPERTY(QString recipientLine READ recipientLine NOTIFY changed)
    Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY changed)
    // The details grid's rows (label, value).
    Q_PROPERTY(QVariantList details READ details NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString fullDate READ fullDate NOTIFY changed)
    Q_PROPERTY(bool flagged READ flagged NOTIFY changed)
    // The star is a button (else a flagged message shows a plain star).
    Q_PROPERTY(bool canStar READ canStar NOTIFY changed)
    Q_PROPERTY(bool canReply READ canReply NOTIFY changed)
    // The "More actions" menu (id, title; a divider has neither); empty: no menu.
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY changed)
public:
    explicit MessageHeaderModel(QObject* parent = nullptr);
    ~MessageHeaderModel() override;
    static void registerType();

    QObject* reader() const;
    void setReader(QObject* reader);

    QString messageID() const { return messageID_; }
    void setMessageID(const QString& id);
    bool hasMessage() const { return message() != nullptr; }
    QString senderName() const;
    QString senderAddress() const;
    QVariantMap senderBadge() const;
    QVariantMap secureBadge() const;
    QString avatarName() const;
    int ringIndex() const;
    QString recipientLine() const;
    bool detailsShown() const { return detailsShown_; }
    QVariantList details() const;
    QString dateText() const;
    QString fullDate() const;
    bool flagged() const;
    bool canStar() const;
    bool canReply() const;
    QVariantList menuItems() const;

    Q_INVOKABLE void toggleDetails();
    Q_INVOKABLE void star();
    Q_INVOKABLE void reply();
    // A "More actions" item by its id.
    Q_INVOKABLE void trigger(const QString& id);
    Q_INVOKABLE void copySenderAddress();

Q_SIGNALS:
    void changed();
    // A reply or forward to open in a compose window (its fields).
    void composeRequested(const QVariantMap& fields);
    // The message to open in its own window (accountID, mailbox, uid, messageID).
    void messageWindowRequested(const QVariantMap& route);

private:
    const OpenMessage* message() const;
    ReaderMessageActions actions() const;
    void follow();

    QPointer<ReaderModel> reader_;
    QMetaObject::Connection connection_;
    QString messageID_;
    bool detailsShown_ = false;
    std::string shownID_;
};

}  // namespace corvane
