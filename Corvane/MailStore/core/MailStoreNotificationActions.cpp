// The actions of new-mail notices: archive, Trash, mark read and reply, run on the routed message.
#include <chrono>

#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The store may still be starting when a notice is answered: about 10 s in 0.25 s steps.
constexpr int storeReadings = 40;

std::optional<std::string> failurePhrase(const std::string& identifier) {
    if (identifier == "ARCHIVE") return "archive the message";
    if (identifier == "TRASH") return "move the message to Trash";
    if (identifier == "REPLY") return "send your reply";
    if (identifier == "MARK_READ") return "mark the message as read";
    return std::nullopt;
}

}  // namespace

asio::awaitable<void> MailStore::handleNotificationAction(std::shared_ptr<Clock> clock, std::string identifier,
                                                          MessageRoute route, std::optional<std::string> replyText) {
    std::shared_ptr<MailStore> store;
    for (int reading = 0; reading < storeReadings; ++reading) {
        store = shared();
        if (store) break;
        auto sleep = clock->sleep(std::chrono::milliseconds(250));
        co_await std::move(sleep);
    }
    if (!store) co_return;
    std::weak_ptr<MailStore> weak = store;
    SystemHookup& system = *store->env_.system;
    if (identifier == CodeCenter::copyAction) {
        if (store->codeCenter().copyFromNotice(route)) co_return;
        // No card any more (an earlier run of the app, say): the message is read again.
        store.reset();
        auto copying = CodeCenter::copyFromMessage(weak, route);
        const bool copied = co_await std::move(copying);
        const auto after = weak.lock();
        if (!copied && after) after->env_.system->postActionFailure("copy the code", "The code has expired.");
        co_return;
    }
    system.closeMessageNotices(route);

    RouteResult result;
    if (identifier == "ARCHIVE") {
        auto archiving = store->archive(route);
        store.reset();
        result = co_await std::move(archiving);
    } else if (identifier == "TRASH") {
        auto trashing = store->trash(route);
        store.reset();
        result = co_await std::move(trashing);
    } else if (identifier == "MARK_READ") {
        auto marking = store->setSeen(true, route);
        store.reset();
        result = co_await std::move(marking);
    } else if (identifier == "REPLY") {
        // Without a typed text (the notice server has no reply field) Reply opens a reply window.
        if (!replyText) {
            system.openReplyWindow(route);
            co_return;
        }
        const std::string typed(text::trimWhitespaceAndNewlines(*replyText));
        if (typed.empty()) co_return;
        auto replying = store->reply(route, typed);
        store.reset();
        const auto replied = co_await std::move(replying);
        if (replied) co_return;
        if (auto self = weak.lock()) self->env_.system->postActionFailure("send your reply", replied.error());
        co_return;
    } else {
        co_return;
    }
    if (result) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    if (const auto phrase = failurePhrase(identifier))
        self->env_.system->postActionFailure(*phrase, result.error().description());
}

}  // namespace corvane
