#pragma once
// One request for scheduler jobs: which accounts, whether their folder lists come too, whether
// their back-off is cleared first, the steps the scheduler takes before the jobs are queued, and
// the spread of the start times.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

struct SyncRequest {
    std::optional<std::vector<Uuid>> accountIDs;  // none: every account, in the stored order
    bool folderLists = false;
    bool retryNow = false;  // clear the accounts' back-off first
    double delaySeconds = 0;
    // Run on the scheduler before anything else, in this order.
    std::optional<std::pair<std::optional<std::string>, Uuid>> hostFamily;  // setHostFamily
    std::optional<Uuid> unblock;                                            // unblock
    std::optional<Uuid> resume;                                             // resume
    bool retryAll = false;                                                  // retryAll
    // Leaves out the jobs whose work runs, or was asked for moments ago: that run brings what
    // they would.
    bool joinFresh = false;

    friend bool operator==(const SyncRequest&, const SyncRequest&) = default;
};

}  // namespace corvane
