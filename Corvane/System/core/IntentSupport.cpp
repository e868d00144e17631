/*
 * Gives intents their way to the store and a merged list of messages to look through. The store is
 * polled on a timer until it exists, and the lock is asked about only then. The list is merged
 * from the inboxes and the loaded messages, without duplicates, and sorted by date.
 */
#include "System/core/IntentSupport.h"

#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/RouteActionError.h"

namespace corvane {

asio::awaitable<std::expected<std::shared_ptr<MailStore>, MailIntentError>> IntentSupport::readyStore(
    asio::any_io_executor main, IsLocked isLocked) {
    auto store = MailStore::shared();
    // A store that exists already costs no wait; otherwise 40 waits of 250 ms give up after about
    // 10 seconds.
    for (int wait = 0; !store && wait < storeWaits; ++wait) {
        asio::steady_timer timer(main, storeWait);
        std::error_code ignored;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        store = MailStore::shared();
    }
    if (!store) co_return std::unexpected(MailIntentError::notReady());
    // Asked after the waiting, so a lock set meanwhile counts. An empty isLocked means not locked.
    if (isLocked && isLocked()) co_return std::unexpected(MailIntentError::appLocked());
    co_return store;
}

MailIntentError IntentSupport::failure(const RouteActionError& error) { return MailIntentError::failed(error.description()); }

std::vector<std::pair<Uuid, MessageSummary>> IntentSupport::messagePool(const MailStore& store) {
    std::vector<std::pair<Uuid, MessageSummary>> pool;
    // A uid is unique only within its mailbox, so account and mailbox belong to the key.
    std::set<std::tuple<Uuid, std::string, std::uint32_t>> seen;
    const auto add = [&](const Uuid& account, const MessageSummary& summary) {
        // The first copy wins, so a message in both sources keeps its inbox list summary.
        if (seen.emplace(account, std::string(summary.mailbox.view()), summary.uid).second) pool.emplace_back(account, summary);
    };
    for (const auto& [account, list] : store.inboxLists())
        for (const MessageSummary& summary : list) add(account, summary);
    const auto& selected = store.selectedMailbox();
    for (const MessageSummary& summary : store.messages()) {
        if (summary.accountID) {
            add(*summary.accountID, summary);
        } else if (selected && selected->accountID != MailboxRef::virtualAccountID()) {
            add(selected->accountID, summary);
        }
    }
    std::stable_sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a.second.date > b.second.date; });
    return pool;
}

}  // namespace corvane
