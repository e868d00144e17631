#pragma once
// The store's sync state: the scheduler and what it reported, paused accounts, the online state and
// its monitor, the account issues shown in the sidebar, the new-mail coalescer and ledger, the background
// tasks of the sync loop, and the flag that staggers watcher starts during a restart. Changes to
// the published fields are announced on the store's activity signal.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Accounts/MailboxRef.h"
#include "MailStore/core/LocalFlagEdits.h"
#include "MailStore/core/NewMailLedger.h"
#include "MailStore/core/StoreTask.h"
#include "SignIn/AccountStatus.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/NotificationCoalescer.h"

namespace corvane {

class NetworkMonitor;
class SyncScheduler;

struct SyncState {
    // One account's current problem, as its sidebar row shows it.
    struct AccountIssue {
        std::string status;  // a short title ("Offline", "Connection failed", ...)
        std::string detail;  // one explanatory sentence
        friend bool operator==(const AccountIssue&, const AccountIssue&) = default;
    };

    // Published.
    std::set<Uuid> pausedAccounts;  // loaded from the defaults key "pausedAccounts" at start
    bool isOnline = true;
    std::map<Uuid, AccountStatus> accountStatuses;
    std::map<Uuid, AccountIssue> accountIssues;
    // The accounts whose server has stalled an operation under way: the session that told, and
    // when the step will be given up (and tried again) if the server doesn't move by then.
    struct ServerStall {
        const void* session = nullptr;
        std::optional<Date> givenUpBy;
    };
    std::map<Uuid, ServerStall> serverStalls;

    // Working state.
    std::shared_ptr<SyncScheduler> scheduler;  // absent until the store starts sync
    std::shared_ptr<NetworkMonitor> monitor;
    NotificationCoalescer coalescer = NotificationCoalescer::forApp();
    NewMailLedger newMail;  // the inbox mail already handed to the rules and the notices
    std::optional<TaskHandle> notificationFlushTask;
    std::optional<TaskHandle> housekeepingTask;
    std::optional<TaskHandle> unifiedSyncWaiter;

    // Count and flag refreshes: the pending folder-list refresh per account, the pending flag
    // refresh per mailbox, when the user last changed a flag per account, and those changes,
    // laid over each server read begun before them.
    std::map<Uuid, std::shared_ptr<StoreTask>> mailboxListTasks;
    std::unordered_map<MailboxRef, std::shared_ptr<StoreTask>> flagRefreshTasks;
    std::map<Uuid, Date> lastLocalFlagChange;
    LocalFlagEdits localFlagEdits;
    bool staggerNextWatcherStarts = false;
    std::optional<Date> wentToSleepAt;
    // Outbox items already announced as waiting or retrying in this run.
    std::set<Uuid> announcedWaiting;
};

}  // namespace corvane
