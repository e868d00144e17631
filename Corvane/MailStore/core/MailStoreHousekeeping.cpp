// The sync loop beside the scheduler: housekeeping every 120 s closes idle connections and stores
// and drops paused accounts' sessions, a full resync after a wake or a network change, and the
// syncing flag of a unified sync, which has no single mailbox refresh to clear it.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

namespace {

constexpr auto kHousekeepingPeriod = std::chrono::seconds(120);
constexpr double kConnectionIdleLimit = 300;
constexpr double kStoreIdleLimit = 600;

}  // namespace

void MailStore::startHousekeeping() {
    if (sync_.housekeepingTask) (*sync_.housekeepingTask)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    sync_.housekeepingTask = StoreTask::spawn(env_.main, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        while (!task->isCancelled()) {
            auto sleep = task->sleep(*clock, kHousekeepingPeriod);
            (void)co_await std::move(sleep);
            auto self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            auto round = self->housekeepingRound();
            self.reset();
            co_await std::move(round);
        }
    });
}

asio::awaitable<void> MailStore::housekeepingRound() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    std::optional<Uuid> spared;
    if (selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID())
        spared = selectedMailbox_->accountID;
    const auto sessions = sessions_;
    auto clock = env_.clock;
    auto library = library_;
    for (const auto& [account, session] : sessions) {
        if (account == spared) continue;
        auto self = weak.lock();
        if (!self) co_return;
        if (self->sync_.pausedAccounts.contains(account)) {
            const auto entry = self->sessions_.find(account);
            if (entry != self->sessions_.end() && entry->second == session) self->sessions_.erase(entry);
            self.reset();
            auto disconnecting = session->disconnect();
            co_await std::move(disconnecting);
        } else {
            self.reset();
            auto closing = session->closeIfIdle(clock->now(), kConnectionIdleLimit);
            (void)co_await std::move(closing);
        }
    }
    if (weak.expired()) co_return;
    std::set<Uuid> keepOpen;
    if (spared) keepOpen.insert(*spared);
    auto closing = library->closeIdleStores(std::move(keepOpen), std::nullopt, kStoreIdleLimit);
    (void)co_await std::move(closing);
}

void MailStore::resyncAll(double delaySeconds) {
    SyncRequest request;
    request.folderLists = true;
    request.retryAll = true;
    request.delaySeconds = delaySeconds;
    auto handle = syncJobs(std::move(request));
    if (selectedMailbox_ && selectedMailbox_->accountID == MailboxRef::virtualAccountID())
        updateSyncingFlag(handle);
    else
        refreshSelected();
}

void MailStore::updateSyncingFlag(const std::optional<TaskHandle>& handle) {
    if (!sync_.scheduler || !handle) {
        setIsSyncing(false);
        return;
    }
    setIsSyncing(true);
    if (sync_.unifiedSyncWaiter) (*sync_.unifiedSyncWaiter)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto scheduler = sync_.scheduler;
    // The handle marks the waiter; a newer unified sync cancels it and owns the flag.
    auto waiter = std::make_shared<StoreTask>();
    sync_.unifiedSyncWaiter = waiter;
    auto main = env_.main;
    // Once the feeding task has ended the jobs are queued; then wait for them all.
    // The wait holds the scheduler only until it has begun: the scheduler keeps the waiter until
    // it is idle, or ends it as it goes, so a wait that held it too kept both for good when the
    // store went with jobs still running (at a quit).
    (*handle)->whenFinished([weak, scheduler = std::weak_ptr<SyncScheduler>(scheduler), waiter, main] {
        if (waiter->isCancelled()) return;
        asio::co_spawn(
            main,
            [weak, scheduler, waiter]() -> asio::awaitable<void> {
                auto running = scheduler.lock();
                if (!running) co_return;
                auto idle = running->waitUntilIdle();
                running.reset();
                co_await std::move(idle);
                auto self = weak.lock();
                if (!self || waiter->isCancelled()) co_return;
                if (self->selectedMailbox_ && self->selectedMailbox_->accountID == MailboxRef::virtualAccountID())
                    self->setIsSyncing(false);
            },
            asio::detached);
    });
}

}  // namespace corvane
