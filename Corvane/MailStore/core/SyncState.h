#pragma once
// The store's sync state: the scheduler and what it reported, paused accounts, the online state and
// its monitor, the account issues shown in the sidebar, the new-mail coalescer, the background
// tasks of the sync loop, and the flag that staggers watcher starts during a restart. Changes to
// the published fields are announced on the store's activity signal.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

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

    // Working state.
    std::shared_ptr<SyncScheduler> scheduler;  // absent until the store starts sync
    std::shared_ptr<NetworkMonitor> monitor;
    NotificationCoalescer coalescer = NotificationCoalescer::forApp();
    std::optional<TaskHandle> notificationFlushTask;
    std::optional<TaskHandle> housekeepingTask;
    std::optional<TaskHandle> unifiedSyncWaiter;
    bool staggerNextWatcherStarts = false;
    std::optional<Date> wentToSleepAt;
};

}  // namespace corvane
