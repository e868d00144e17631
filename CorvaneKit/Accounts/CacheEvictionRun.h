#pragma once
// The file work of one eviction of cached bodies, as the storage controller runs it in a
// background task. Each account's stale save temporaries go first: a save killed before its
// rename leaves its temporary for good, and nothing in the cache lists or counts it. Then every
// body of the accounts is listed, the protected ones are set apart (EvictionProtection), and the
// plan's bodies (CacheEviction::plan, last use from the access log) are removed. `kept` are
// bodies a caller keeps whatever their last use (what the reader shows now).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/BodyKey.h"
#include "Accounts/CachedBody.h"
#include "Accounts/MailCacheStorage.h"
#include "Accounts/PileEntry.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct CacheEvictionRun {
    std::vector<CachedBody> evicted;  // in eviction order; their files are gone
    std::vector<BodyKey> remaining;   // the keys listed, less those of the evicted bodies

    // `limit` in bytes; none removes no body (the sweep still runs).
    static CacheEvictionRun perform(const MailCacheStorage& storage, const std::vector<Uuid>& accounts,
                                    const std::vector<std::pair<Uuid, std::string>>& draftMailboxes,
                                    const std::map<std::string, PileEntry>& piles,
                                    std::optional<std::int64_t> limit, const BodyAccessLog& log, Date now,
                                    const std::unordered_set<BodyKey>& kept = {});
};

}  // namespace corvane
