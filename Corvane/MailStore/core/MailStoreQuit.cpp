// Quitting: everything the store has queued for its files reaches the disk before the app ends.
#include <asio/co_spawn.hpp>

#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/SnoozeStore.h"

namespace corvane {

void MailStore::flushStores(std::function<void()> done) {
    // A signature edit still waiting for its pause is written now.
    if (signatureSaveTask_) {
        (*signatureSaveTask_)->cancel();
        signatureSaveTask_.reset();
        saveAccounts();
    }
    auto snoozes = snoozeStore_;
    auto cache = cache_;
    auto main = env_.main;
    flushAccountWrites([snoozes, cache, main, done = std::move(done)]() mutable {
        asio::co_spawn(
            main,
            [snoozes, cache]() -> asio::awaitable<void> {
                auto snoozesWritten = snoozes->flush();
                co_await std::move(snoozesWritten);
                auto cacheWritten = cache->flush();
                co_await std::move(cacheWritten);
            },
            [done = std::move(done)](const std::exception_ptr&) { done(); });
    });
}

}  // namespace corvane
