#pragma once
// The store's sync state: paused accounts, the online state, the account issues shown in the
// sidebar, and the flag that staggers watcher starts during a restart.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Accounts/MailboxRef.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class StoreTask;

struct SyncState {
    std::set<Uuid> pausedAccounts;
    bool isOnline = true;
    bool staggerNextWatcherStarts = false;
    std::optional<Date> wentToSleepAt;
    std::map<Uuid, std::string> accountIssues;

    // Count and flag refreshes: the pending folder-list refresh per account, the pending flag
    // refresh per mailbox, and when the user last changed a flag per account.
    std::map<Uuid, std::shared_ptr<StoreTask>> mailboxListTasks;
    std::unordered_map<MailboxRef, std::shared_ptr<StoreTask>> flagRefreshTasks;
    std::map<Uuid, Date> lastLocalFlagChange;
    // Outbox items already announced as waiting or retrying in this run.
    std::set<Uuid> announcedWaiting;
};

}  // namespace corvane
