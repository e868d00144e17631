/*
 * Follows the store's open message and offers short reply texts for it, either canned ones or
 * those fetched from an AI provider. Each reader change runs reload(), which picks the bar's
 * message and discards all idea state when its id differs from the one before. Two kinds of late
 * results can arrive: canned ideas from a pool thread, matched by a move counter, and provider
 * ideas from a task, matched by cancellation and message id. The getters read that state afresh,
 * and nearly all of them share the one changed() signal.
 */
#include "Reading/qt/QuickReplyBarModel.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtQml>

#include "AI/AIFeature.h"
#include "Kit/core/AppDefaults.h"
#include "Kit/core/LargeBody.h"
#include "Kit/qt/ReplyDraft.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OnDeviceAI.h"
#include "MailStore/core/StoreTask.h"
#include "Platform/DefaultsDomain.h"
#include "Reading/core/QuickReplyBar.h"

namespace corvane {

namespace {

QString quickText(const std::string& text) { return QString::fromStdString(text); }

QStringList cannedQuickTexts(const ParsedMessage& parsed) {
    QStringList out;
    for (const auto& idea : QuickReplyBar::cannedIdeas(parsed, QuickReplyBar::firstName(parsed))) out << quickText(idea);
    return out;
}

}  // namespace

QuickReplyBarModel::QuickReplyBarModel(QObject* parent) : QObject(parent) {}

// A request still running is told to stop; its coroutine also holds only a QPointer to this
// object, which is null by then.
QuickReplyBarModel::~QuickReplyBarModel() {
    if (task_) task_->cancel();
}

void QuickReplyBarModel::registerType() {
    qmlRegisterType<QuickReplyBarModel>("Corvane.Reading", 1, 0, "QuickReplyBarModel");
}

QObject* QuickReplyBarModel::store() const { return store_; }

void QuickReplyBarModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    // Drops every connection from the old store to this object, so its later changes no longer
    // trigger reload().
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = object;
    if (store_) connect(store_, &StoreObject::readerChanged, this, &QuickReplyBarModel::reload);
    Q_EMIT storeChanged();
    reload();
}

void QuickReplyBarModel::reload() {
    std::optional<OpenMessage> next;
    if (store_) {
        auto& mail = store_->store();
        // Two messages or more count as a conversation. Otherwise the open message, if there is
        // one, is put in a list of its own so that barMessage() can treat both cases alike.
        const bool conversation = mail.openThread().size() >= 2;
        std::vector<OpenMessage> single;
        if (!conversation && mail.openMessage()) single.push_back(*mail.openMessage());
        const auto& messages = conversation ? mail.openThread() : single;
        bool inDrafts = false;
        // Compares the selected mailbox with the drafts mailbox of the same account by path;
        // without a selection or a drafts mailbox the answer stays false.
        if (const auto& selected = mail.selectedMailbox()) {
            const auto drafts = mail.specialMailbox(SpecialUse::drafts, selected->accountID);
            inDrafts = drafts && drafts->path == selected->path;
        }
        if (const auto at = QuickReplyBar::barMessage(messages, conversation, inDrafts)) next = messages[*at];
    }
    // Having no message before or after also counts as a move. Staying on the same id keeps the
    // fetched ideas and lets a running request go on, so a mere refresh of the reader loses
    // neither.
    const bool moved = !next || !message_ || next->id() != message_->id();
    if (moved) {
        // Ideas were made for the message left; an answer still on its way is for it too.
        fetched_.reset();
        if (task_) task_->cancel();
        task_.reset();
        thinking_ = false;
        canned_.clear();
        // The number identifies this move for the background work below. Ideas begun at move 3
        // find moves_ at 4 once the bar has moved again, and are dropped.
        const std::size_t move = ++moves_;
        if (next && next->parsed && !LargeBody::holds(*next->parsed)) {
            canned_ = cannedQuickTexts(*next->parsed);
        } else if (next && next->parsed) {
            // The ideas read the whole text: a large one is read off the window's thread.
            QThreadPool::globalInstance()->start([parsed = next->parsed, self = QPointer(this), move] {
                // Runs on a pool thread and touches only the shared parsed message, which the
                // capture keeps alive even if the bar moves on.
                auto ideas = cannedQuickTexts(*parsed);
                // The result is posted to the application object, so the null test of self and the
                // writes happen on its thread, not on the pool's. Posting to self directly would
                // mean using it from the pool thread while it could be destroyed.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, move, ideas = std::move(ideas)] {
                        if (!self || self->moves_ != move) return;
                        self->canned_ = ideas;
                        Q_EMIT self->changed();
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    message_ = std::move(next);
    Q_EMIT changed();
}

// The other methods go through this to get a message that certainly has a body; messageID() alone
// reads message_ directly.
const OpenMessage* QuickReplyBarModel::message() const { return message_ && message_->parsed ? &*message_ : nullptr; }

bool QuickReplyBarModel::shown() const {
    const auto* open = message();
    return open && store_ && QuickReplyBar::showsIdeas(*open->parsed, store_->store().accounts());
}

QString QuickReplyBarModel::messageID() const { return message_ ? quickText(message_->id()) : QString(); }

QVariantList QuickReplyBarModel::ideas() const {
    QVariantList out;
    const auto* open = message();
    if (!open) return out;
    // Fetched ideas replace the canned ones as a whole; the two lists are never mixed. The label
    // is a form made for the chip, while text keeps the full idea for the reply.
    for (const auto& text : fetched_ ? *fetched_ : canned_)
        out << QVariantMap{{QStringLiteral("label"), quickText(QuickReplyBar::chipLabel(text.toStdString()))},
                           {QStringLiteral("text"), text}};
    return out;
}

bool QuickReplyBarModel::canAskForIdeas() const { return !ideasHelp().isEmpty(); }

// Also decides canAskForIdeas(): an empty text means asking is not possible. The writing help
// setting counts as off when it was never stored or there are no defaults to read.
QString QuickReplyBarModel::ideasHelp() const {
    if (!store_ || !message()) return {};
    auto& mail = store_->store();
    const bool help = mail.environment().defaults &&
                      mail.environment().defaults->boolean(AppDefaults::aiWritingHelpKey).value_or(false);
    const auto provider = QuickReplyBar::ideasProvider(help, mail.aiSettings()->route(AIFeature::replyIdeas));
    return provider ? QStringLiteral("Ask %1 for reply ideas").arg(quickText(*provider)) : QString();
}

void QuickReplyBarModel::moreIdeas() {
    const auto* open = message();
    // The thinking_ test allows one request at a time, so a second click while waiting does
    // nothing.
    if (!open || thinking_ || !canAskForIdeas()) return;
    auto& mail = store_->store();
    thinking_ = true;
    Q_EMIT changed();
    auto features = std::make_shared<OnDeviceAI>(mail.aiSettings());
    QPointer<QuickReplyBarModel> self(this);
    // The body and id are taken now because message_ can be replaced or cleared while the provider
    // is answering.
    const auto parsed = open->parsed;
    const auto forID = open->id();
    task_ = StoreTask::spawn(mail.environment().main,
                             [self, features, parsed, forID](std::shared_ptr<StoreTask> task) -> asio::awaitable<void> {
                                 auto asking = features->replyIdeas(parsed->plainText(), QuickReplyBar::firstName(*parsed));
                                 auto ideas = co_await std::move(asking);
                                 // Everything is checked again after the wait: the request may be
                                 // cancelled, this object gone, or the bar on another message.
                                 // Leaving early does not touch thinking_, since reload() already
                                 // cleared it on the move and a newer request may have set it
                                 // again.
                                 if (task->isCancelled() || !self || !self->message_ || self->message_->id() != forID) co_return;
                                 QStringList texts;
                                 for (const auto& idea : ideas) texts << quickText(idea);
                                 self->fetched_ = std::move(texts);
                                 self->thinking_ = false;
                                 self->task_.reset();
                                 Q_EMIT self->changed();
                             });
}

QVariantMap QuickReplyBarModel::replyFields(const QString& idea) const {
    const auto* open = message();
    if (!open || !store_) return {};
    return ReplyDraft::reply(store_->store(), *open, false, idea.toStdString());
}

}  // namespace corvane
