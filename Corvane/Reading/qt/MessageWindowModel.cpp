/*
 * Loads the one message its route names and runs the window's commands on it. A new store or route
 * leads to reload(), which checks the route and account at once, then starts a coroutine that
 * fetches the summary, the body and the shielded HTML in turn, storing what it has in open_ and
 * emitting changed along the way. Commands change the state shown first and then wait for the
 * store. Since the model can be destroyed during a wait, the coroutines test alive_ before they
 * touch a member again, and loads also compare their number with generation_.
 */
#include "Reading/qt/MessageWindowModel.h"

#include <algorithm>
#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QtQml>

#include "Kit/core/DisplayLine.h"
#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/ReplyDraft.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "Support/Uuid.h"
#include "Triage/MessageRoute.h"
#include "Trust/PrivacyShield.h"

namespace corvane {

namespace {

constexpr std::string_view windowFlagged = "\\Flagged";

QString windowText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MessageWindowModel::MessageWindowModel(QObject* parent) : QObject(parent) {}

MessageWindowModel::~MessageWindowModel() { *alive_ = false; }

void MessageWindowModel::registerType() {
    qmlRegisterType<MessageWindowModel>("Corvane.Reading", 1, 0, "MessageWindowModel");
}

QObject* MessageWindowModel::store() const { return store_; }

void MessageWindowModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    store_ = object;
    reload();
}

// An equal route is ignored, so loading the same message once more takes a direct call of
// reload().
void MessageWindowModel::setRoute(const QVariantMap& route) {
    if (route == route_) return;
    route_ = route;
    reload();
}

QString MessageWindowModel::title() const {
    if (!open_) return QStringLiteral("Message");
    return open_->summary.subject.empty() ? QStringLiteral("(no subject)")
                                          : windowText(DisplayLine::of(open_->summary.subject));
}

QString MessageWindowModel::subtitle() const {
    if (!open_) return {};
    // The parsed message's senders once it is in, even when it names none.
    const auto& senders = open_->parsed ? open_->parsed->from : open_->summary.from;
    if (senders.empty()) return {};
    return windowText(senders.front().shownName());
}

bool MessageWindowModel::flagged() const { return open_ && open_->summary.hasFlag(windowFlagged); }

// Raising the number comes first, so even a call that ends early, for lack of a store or a valid
// route, makes a load still under way void. The old message and failure are cleared before the new
// load starts, so neither is shown for another route.
void MessageWindowModel::reload() {
    const int generation = ++*generation_;
    open_.reset();
    failure_.clear();
    Q_EMIT changed();
    if (!store_) return;
    const auto route = MessageRouteMap::parse(route_);
    if (!route) {
        failure_ = QStringLiteral("This window doesn't point to a message.");
        return Q_EMIT changed();
    }
    auto& mail = store_->store();
    const auto& accounts = mail.accounts();
    if (std::ranges::none_of(accounts,
                             [&](const MailAccount& account) { return account.id == route->accountID; })) {
        failure_ = QStringLiteral("That account isn't in Corvane any more.");
        return Q_EMIT changed();
    }
    std::weak_ptr<bool> alive = alive_;
    std::shared_ptr<int> generations = generation_;
    // If load 1 is waiting when Try Again starts load 2, load 1 resumes, finds 2 instead of its
    // own 1 and stops. The counter is held by a shared pointer of its own, so reading it doesn't
    // need the model. This test has to follow each wait that leads to a use of a member.
    auto current = [alive, generations, generation] {
        return !alive.expired() && *generations == generation;
    };
    std::weak_ptr<MailStore> weakStore = mail.weak_from_this();
    asio::co_spawn(
        mail.environment().main,
        [this, current, weakStore, route = *route]() -> asio::awaitable<void> {
            auto mail = weakStore.lock();
            if (!mail) co_return;
            auto looking = mail->summary(route);
            const auto summary = co_await std::move(looking);
            if (!current()) co_return;
            if (!summary) {
                failure_ = QStringLiteral("The message isn't in that mailbox any more.");
                co_return Q_EMIT changed();
            }
            // The summary alone is enough for the title and the star, so they appear while the
            // body is still loading; canReply() stays false until there is a parsed message.
            open_ = OpenMessage::loading(*summary);
            Q_EMIT changed();
            auto loading = mail->routedBody(route, *summary);
            const auto body = co_await std::move(loading);
            if (!current()) co_return;
            if (!body) {
                // open_ stays set here, unlike after a missing summary, so the window keeps its
                // title and Archive and Trash remain available.
                open_ = OpenMessage::failed(*summary, body.error());
                co_return Q_EMIT changed();
            }
            auto shielding = mail->shieldResult(*body);
            auto shielded = co_await std::move(shielding);
            if (!current()) co_return;
            OpenMessage loaded{*summary, *body, false, std::nullopt, nullptr, nullptr};
            // Without a shielding result both fields stay null. A result with empty HTML still
            // brings its privacy report.
            if (shielded) {
                if (!shielded->html.empty())
                    loaded.shieldedHTML = std::make_shared<const std::string>(std::move(shielded->html));
                loaded.privacy = std::make_shared<const PrivacyReport>(std::move(shielded->report));
            }
            open_ = std::move(loaded);
            Q_EMIT changed();
            if (summary->hasFlag("\\Seen")) co_return;
            // Marking read may fail (offline): the window shows the message all the same.
            auto marking = mail->setSeen(true, route);
            co_await std::move(marking);
        },
        asio::detached);
}

void MessageWindowModel::archive() { perform(true); }

void MessageWindowModel::trash() { perform(false); }

// canAct() is false while working_ is set, so a second click during the wait does nothing. On
// success working_ stays set, which blocks further actions until the window closes; on failure it
// is cleared before the alert's text goes out, so the person can try again.
void MessageWindowModel::perform(bool archive) {
    const auto route = MessageRouteMap::parse(route_);
    if (!route || !store_ || !canAct()) return;
    working_ = true;
    Q_EMIT changed();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<MailStore> weakStore = store_->store().weak_from_this();
    asio::co_spawn(
        store_->store().environment().main,
        [this, alive, weakStore, route = *route, archive]() -> asio::awaitable<void> {
            auto mail = weakStore.lock();
            if (!mail) co_return;
            auto acting = archive ? mail->archive(route) : mail->trash(route);
            mail.reset();
            const auto result = co_await std::move(acting);
            if (alive.expired()) co_return;
            if (result) co_return Q_EMIT closeRequested();
            working_ = false;
            Q_EMIT changed();
            Q_EMIT actionFailed(windowText(result.error().description()));
        },
        asio::detached);
}

// For an unstarred message wasFlagged is false: the summary is starred at once, the store is asked
// for true, and a refusal sets the summary back to false. working_ isn't used, so the other
// buttons stay enabled meanwhile.
void MessageWindowModel::toggleStar() {
    const auto route = MessageRouteMap::parse(route_);
    if (!route || !store_ || !canAct()) return;
    const bool wasFlagged = flagged();
    open_->summary.setFlag(windowFlagged, !wasFlagged);
    Q_EMIT changed();
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<MailStore> weakStore = store_->store().weak_from_this();
    asio::co_spawn(
        store_->store().environment().main,
        [this, alive, weakStore, route = *route, wasFlagged]() -> asio::awaitable<void> {
            auto mail = weakStore.lock();
            if (!mail) co_return;
            auto flagging = mail->setFlagged(!wasFlagged, route);
            mail.reset();
            const auto result = co_await std::move(flagging);
            // open_ is tested again because a reload during the wait may have emptied it.
            if (alive.expired() || result || !open_) co_return;
            // Refused: the star goes back, without an alert.
            open_->summary.setFlag(windowFlagged, wasFlagged);
            Q_EMIT changed();
        },
        asio::detached);
}

// A reply needs the parsed message, so the fields stay empty while the summary is all there is.
QVariantMap MessageWindowModel::replyFields(bool all) const {
    if (!open_ || !open_->parsed || !store_) return {};
    return ReplyDraft::reply(store_->store(), *open_, all);
}

}  // namespace corvane
