#pragma once
// The store's sync state: paused accounts, the online state, the account issues shown in the
// sidebar, and the flag that staggers watcher starts during a restart.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct SyncState {
    std::set<Uuid> pausedAccounts;
    bool isOnline = true;
    bool staggerNextWatcherStarts = false;
    std::optional<Date> wentToSleepAt;
    std::map<Uuid, std::string> accountIssues;
};

}  // namespace corvane
