#pragma once
// The reply ideas under the message open in the reader pane: the chips (the canned ideas, or the
// latest ones the AI provider gave), "More ideas" when the person's AI provider takes reply ideas,
// and the reply a picked idea starts. The ideas belong to one message: fetched ideas are dropped
// when the bar moves to another, and an answer that arrives after the move is thrown away.
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "MailStore/core/OpenMessage.h"

namespace corvane {

class StoreObject;
class StoreTask;

class QuickReplyBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // The bar stands under the message, with the docked reply in it: a message with a body that is
    // no draft (in a conversation, the newest with a body). Its strip may still be hidden.
    Q_PROPERTY(bool present READ present NOTIFY changed)
    // The strip of ideas shows (a bar message that is not the person's own).
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The id of the message the ideas are for.
    Q_PROPERTY(QString messageID READ messageID NOTIFY changed)
    // The ideas: label (the chip's one line) and text (the whole idea).
    Q_PROPERTY(QVariantList ideas READ ideas NOTIFY changed)
    Q_PROPERTY(bool canAskForIdeas READ canAskForIdeas NOTIFY changed)
    Q_PROPERTY(QString ideasHelp READ ideasHelp NOTIFY changed)
    Q_PROPERTY(bool thinking READ thinking NOTIFY changed)
public:
    explicit QuickReplyBarModel(QObject* parent = nullptr);
    ~QuickReplyBarModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    bool present() const { return message() != nullptr; }
    bool shown() const;
    QString messageID() const;
    QVariantList ideas() const;
    bool canAskForIdeas() const;
    QString ideasHelp() const;
    bool thinking() const { return thinking_; }

    // Asks the provider for fresh ideas; they replace the chips when they come.
    Q_INVOKABLE void moreIdeas();
    // The compose window's fields for a reply to the bar's message whose body starts with the
    // idea, before the quoted message; empty without a bar message.
    Q_INVOKABLE QVariantMap replyFields(const QString& idea) const;

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    void reload();
    const OpenMessage* message() const;

    QPointer<StoreObject> store_;
    std::optional<OpenMessage> message_;
    // The canned ideas for message_, picked once per message (for a large body, off the window's
    // thread: they come with a later change).
    QStringList canned_;
    // Counts the messages moved to: canned ideas made for one moved from are dropped.
    std::size_t moves_ = 0;
    // Ideas from the provider for message_ (none: the canned ones show).
    std::optional<QStringList> fetched_;
    bool thinking_ = false;
    std::shared_ptr<StoreTask> task_;
};

}  // namespace corvane
