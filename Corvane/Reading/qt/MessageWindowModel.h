#pragma once
// A message window's own message: it finds the account, looks the message up, loads its body
// through the store (not the main window's selection), marks it read, and runs the window's
// toolbar: Archive and Trash close the window once done, the star changes at once and goes back
// when the server refuses.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "MailStore/core/OpenMessage.h"
#include "Triage/MessageRoute.h"

namespace corvane {

class StoreObject;

class MessageWindowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY changed)
    // accountID, mailbox, uid (and messageID when known) of the message the window shows.
    Q_PROPERTY(QVariantMap route READ route WRITE setRoute NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(bool flagged READ flagged NOTIFY changed)
    Q_PROPERTY(bool canAct READ canAct NOTIFY changed)
    Q_PROPERTY(bool canReply READ canReply NOTIFY changed)
public:
    explicit MessageWindowModel(QObject* parent = nullptr);
    ~MessageWindowModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    QVariantMap route() const { return route_; }
    void setRoute(const QVariantMap& route);

    const std::optional<OpenMessage>& open() const { return open_; }
    bool hasMessage() const { return open_.has_value(); }
    QString failure() const { return failure_; }
    QString title() const;
    QString subtitle() const;
    bool working() const { return working_; }
    bool flagged() const;
    bool canAct() const { return open_ && !working_; }
    bool canReply() const { return open_ && open_->parsed; }

    Q_INVOKABLE void archive();
    Q_INVOKABLE void trash();
    Q_INVOKABLE void toggleStar();
    // The compose window's fields of a reply (or reply-all) to the window's message; empty when
    // there is none to answer.
    Q_INVOKABLE QVariantMap replyFields(bool all) const;
    // Loads the window's message again (its Try Again).
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void changed();
    // Archive or Trash went through: the window closes.
    void closeRequested();
    // Archive or Trash failed: the text to show in an alert.
    void actionFailed(const QString& text);

private:
    void perform(bool archive);

    StoreObject* store_ = nullptr;
    QVariantMap route_;
    std::optional<OpenMessage> open_;
    QString failure_;
    bool working_ = false;
    // Each load's number: a newer load (another route, Try Again) makes an older one's results void.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
