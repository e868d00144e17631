// Keeping mail current besides IDLE: the poll loop, refreshing what is selected, Get New Mail, the
// restart after the machine wakes, and the search observers.
#include <asio/post.hpp>

#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "Support/Clock.h"

namespace corvane {

void MailStore::startPolling() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    auto random = env_.random;
    pollTask_ = StoreTask::spawn(env_.main, [weak, clock, random](TaskHandle task) -> asio::awaitable<void> {
        while (!task->isCancelled() && !weak.expired()) {
            const double seconds = 300.0 * (0.8 + 0.4 * random());
            auto sleep = task->sleep(*clock, std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds)));
            // An interrupted wait goes on to the pass like a completed one.
            (void)co_await std::move(sleep);
            if (task->isCancelled()) co_return;
            auto self = weak.lock();
            if (!self) co_return;
            self->pollRound();
        }
    });
}

void MailStore::pollRound() {
    if (!sync_.isOnline) return;
    std::vector<Uuid> ids;
    for (const auto& account : accounts_)
        if (!idlingRefs_.contains(MailboxRef{account.id, inboxPath(account.id)})) ids.push_back(account.id);
    if (!ids.empty()) {
        SyncRequest request;
        request.accountIDs = std::move(ids);
        request.folderLists = true;
        syncJobs(std::move(request));
    }
    // A selected inbox gets no scheduled job above (its own path refreshes it), so one without
    // IDLE is refreshed here, or the inbox on screen would never see new mail.
    if (selectedMailbox_ && !isUnifiedInboxSelected() && !idlingRefs_.contains(*selectedMailbox_))
        refreshSelected();
}

void MailStore::refreshSelected() {
    if (selectedMailbox_ && unifiedFolder(*selectedMailbox_)) {
        refreshUnifiedFolder();
        return;
    }
    if (selectedMailbox_ && (isUnifiedInboxSelected() || isVirtualSource(*selectedMailbox_))) {
        syncAllInboxes();
        return;
    }
    if (!selectedMailbox_ || *selectedMailbox_ == MailboxRef::outbox()) {
        setIsSyncing(false);
        return;
    }
    const MailboxRef ref = *selectedMailbox_;
    if (sync_.pausedAccounts.contains(ref.accountID)) {
        setIsSyncing(false);
        return;
    }
    auto current = session(ref.accountID);
    if (!current) {
        setIsSyncing(false);
        return;
    }
    startSelectedSync(ref, std::move(current));
}

void MailStore::syncAllInboxes() {
    std::vector<Uuid> ids;
    for (const auto& account : accounts_)
        if (session(account.id) && !sync_.pausedAccounts.contains(account.id)) ids.push_back(account.id);
    if (ids.empty()) {
        setIsSyncing(false);
        return;
    }
    if (syncTask_) (*syncTask_)->cancel();
    SyncRequest request;
    request.accountIDs = std::move(ids);
    // An inbox whose pass is under way shows in the list when that pass ends: at start the
    // account's first pass is often asked for by the time the unified inbox has read its cached
    // pages.
    request.joinFresh = true;
    updateSyncingFlag(syncJobs(std::move(request)));
}

bool MailStore::selectedSyncIsFresh() const {
    return syncTask_ && !(*syncTask_)->isCancelled() && selectedMailbox_ == syncTaskRef_ &&
           (!(*syncTask_)->isFinished() || (!selectedSyncProblem_ && isFresh(syncTaskStartedAt_)));
}

void MailStore::checkForNewMail() {
    SyncRequest request;
    request.folderLists = true;
    request.retryNow = true;
    // What is being fetched right now is the new mail asked for: the window comes on screen, say,
    // as the start's own pass runs.
    request.joinFresh = true;
    auto handle = syncJobs(std::move(request));
    if (selectedMailbox_ && selectedMailbox_->accountID == MailboxRef::virtualAccountID()) {
        if (unifiedFolder(*selectedMailbox_)) refreshUnifiedFolder();
        updateSyncingFlag(handle);
        return;
    }
    if (!selectedSyncIsFresh()) refreshSelected();
}

void MailStore::handleWake() {
    beginNotificationCatchUp();
    // Codes that ran out while the computer slept go at once.
    codeCenter().sweepExpired();
    // Connections that survived the sleep are never reused.
    dropAllSessions();
    restartWatchers();
    resyncAll(3);
    wakeDueSnoozes();
    scheduleSnoozeWake();
    restartOutboxTask();
    checkFollowUps();
}

void MailStore::setSearchText(std::string text) {
    if (text == searchText_) return;
    searchText_ = std::move(text);
    notify(StoreGroup::search);
    searchInputChanged();
}

void MailStore::setSearchTokens(std::vector<SearchTerm> tokens) {
    if (tokens == searchTokens_) return;
    searchTokens_ = std::move(tokens);
    notify(StoreGroup::search);
    searchInputChanged();
}

}  // namespace corvane
