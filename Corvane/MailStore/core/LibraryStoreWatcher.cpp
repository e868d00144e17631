/*
 * Adapts a MailboxWatcher to the StoreWatcher interface. The factory wraps the store's callbacks
 * in coroutines that post to the main executor and hands the configured watcher to the
 * constructor. Starting and stopping each spawn a coroutine that holds its own reference to the
 * watcher, so the work can outlast the adapter.
 */
#include "MailStore/core/LibraryStoreWatcher.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include "Sync/ConnectionGate.h"

namespace corvane {

std::shared_ptr<StoreWatcher> LibraryStoreWatcher::make(const asio::any_io_executor& executor,
                                                        const asio::any_io_executor& main, const MailAccount& account,
                                                        const std::string& mailbox, CredentialProvider credentials,
                                                        TransportFactory transportFactory, std::shared_ptr<Clock> clock,
                                                        Callbacks callbacks) {
    MailboxWatcher::Options options;
    options.connectionGate = &ConnectionGate::shared();
    options.reissueInterval = 600;
    options.retryJitter = 0.2;
    options.clock = std::move(clock);
    // One shared copy serves all three coroutines and each handler they post, so a report still
    // queued on `main` keeps its callbacks alive.
    auto shared = std::make_shared<Callbacks>(std::move(callbacks));
    MailboxWatcher::StateCallback onState = [main, shared](MailboxWatcher::State state) -> asio::awaitable<void> {
        // Posting lets the watcher's coroutine finish without waiting for the store. `state` is
        // captured by value: two quick changes arrive as two calls, each with its own state.
        asio::post(main, [shared, state] {
            if (shared->onState) shared->onState(state);
        });
        co_return;
    };
    MailboxWatcher::Callback onChange = [main, shared]() -> asio::awaitable<void> {
        asio::post(main, [shared] {
            if (shared->onChange) shared->onChange();
        });
        co_return;
    };
    MailboxWatcher::Callback onFlagsChange = [main, shared]() -> asio::awaitable<void> {
        asio::post(main, [shared] {
            if (shared->onFlagsChange) shared->onFlagsChange();
        });
        co_return;
    };
    auto watcher = MailboxWatcher::create(executor, account, mailbox, std::move(credentials), std::move(transportFactory),
                                          std::move(options), std::move(onState), std::move(onChange),
                                          std::move(onFlagsChange));
    return std::make_shared<LibraryStoreWatcher>(std::move(watcher), executor);
}

LibraryStoreWatcher::LibraryStoreWatcher(std::shared_ptr<MailboxWatcher> watcher, asio::any_io_executor executor)
    : watcher_(std::move(watcher)), executor_(std::move(executor)) {}

void LibraryStoreWatcher::start(double delaySeconds) {
    // The coroutine captures this copy, not `this`, because it may run after the adapter is gone.
    auto watcher = watcher_;
    asio::co_spawn(
        executor_,
        [watcher, delaySeconds]() -> asio::awaitable<void> {
            auto starting = watcher->start(delaySeconds);
            co_await std::move(starting);
        },
        asio::detached);
}

// Returns before the watcher has stopped, so reports already posted to the main executor still
// arrive afterwards.
void LibraryStoreWatcher::stop() {
    auto watcher = watcher_;
    asio::co_spawn(
        executor_,
        [watcher]() -> asio::awaitable<void> {
            auto stopping = watcher->stop();
            co_await std::move(stopping);
        },
        asio::detached);
}

// Answered directly in the caller's thread, without going through `executor_`.
std::optional<SyncFailureKind> LibraryStoreWatcher::lastFailureKind() const { return watcher_->lastFailureKind(); }

}  // namespace corvane
