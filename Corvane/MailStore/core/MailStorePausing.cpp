// Pausing, resuming and retrying one account's sync, and the status its rows show.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/TLSPinStore.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

void MailStore::persistPausedAccounts() {
    std::vector<std::string> paused;
    for (const auto& id : sync_.pausedAccounts) paused.push_back(id.string());
    // Sorted, so the same paused accounts give the same stored list whatever order the set yields
    // them in.
    std::ranges::sort(paused);
    writeDefault("pausedAccounts", paused);
}

void MailStore::pauseAccount(const Uuid& account) {
    if (!findAccount(account) || sync_.pausedAccounts.contains(account)) return;
    sync_.pausedAccounts.insert(account);
    persistPausedAccounts();
    sync_.accountStatuses[account] = AccountStatus::paused();
    notify(StoreGroup::activity);
    // Nothing here waits for the scheduler to finish pausing: the watchers are stopped and the
    // session dropped without its answer.
    if (auto scheduler = sync_.scheduler)
        StoreTask::spawn(env_.main, [scheduler, account](TaskHandle) -> asio::awaitable<void> {
            auto pausing = scheduler->pause(account);
            co_await std::move(pausing);
        });
    stopWatchers(account);
    dropSession(account);
}

void MailStore::resumeAccount(const Uuid& account) {
    // The erase is also the check: it gives 0 for an account that wasn't paused, and then nothing
    // is written or started.
    if (sync_.pausedAccounts.erase(account) == 0) return;
    persistPausedAccounts();
    // With the paused status gone, syncStatus() falls back to idle until a new status is recorded.
    sync_.accountStatuses.erase(account);
    notify(StoreGroup::activity);
    startWatchers();
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{account};
    request.folderLists = true;
    request.resume = account;
    syncJobs(std::move(request));
    if (selectedMailbox_ && selectedMailbox_->accountID == account) refreshSelected();
}

void MailStore::retrySync(const Uuid& account) {
    if (sync_.pausedAccounts.contains(account)) return;
    // A trusted certificate the keyring didn't give (locked, say) is asked for again first, and the
    // account it stopped goes on.
    if (const MailAccount* record = findAccount(account);
        record != nullptr && tlsPins_ && tlsPins_->unreadableReason(record->imap.host, record->imap.port)) {
        // This path ends without a sync request: the account goes on through reconnectAccount()
        // once the certificates have been read again.
        std::weak_ptr<MailStore> weak = weak_from_this();
        tlsPins_->readUnreadableAgain([weak, account] {
            auto self = weak.lock();
            if (!self) return;
            self->clearAccountIssue(account);
            self->reconnectAccount(account);
        });
        return;
    }
    stopWatchers(account);
    startWatchers();
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{account};
    request.folderLists = true;
    request.retryNow = true;
    syncJobs(std::move(request));
}

void MailStore::retryKeychain(const Uuid& account) {
    const auto state = passwordStates_.find(account);
    // Only a needed password is retried. loadPasswordStates() below sets the state to loading, so
    // a second call during that read stops here.
    if (state == passwordStates_.end() || !state->second.isNeeded()) return;
    // A secret already in the cache needs no keyring read; only the state has to catch up.
    if (passwords_->contains(account)) {
        state->second = PasswordState::available();
        notify(StoreGroup::passwords);
        reconnectAccount(account);
        return;
    }
    loadPasswordStates({account});
}

// The first match wins: an account that is paused, lacks its password and is offline shows as
// paused; once resumed it shows the missing password, and only after that offline. The recorded
// sync status counts last.
AccountStatus MailStore::syncStatus(const Uuid& account) const {
    if (sync_.pausedAccounts.contains(account)) return AccountStatus::paused();
    const auto state = passwordStates_.find(account);
    if (state != passwordStates_.end())
        if (const auto* needed = std::get_if<PasswordState::Needed>(&state->second.value))
            return AccountStatus::needsPassword(needed->reason);
    if (!sync_.isOnline) return AccountStatus::offline();
    const auto status = sync_.accountStatuses.find(account);
    return status != sync_.accountStatuses.end() ? status->second : AccountStatus::idle();
}

}  // namespace corvane
