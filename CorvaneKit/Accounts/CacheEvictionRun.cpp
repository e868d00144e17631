#include "Accounts/CacheEvictionRun.h"

#include <unordered_set>

#include "Accounts/CacheEviction.h"
#include "Accounts/EvictionProtection.h"

namespace corvane {

CacheEvictionRun CacheEvictionRun::perform(const MailCacheStorage& storage, const std::vector<Uuid>& accounts,
                                           const std::vector<std::pair<Uuid, std::string>>& draftMailboxes,
                                           const std::map<std::string, PileEntry>& piles,
                                           std::optional<std::int64_t> limit, const BodyAccessLog& log,
                                           Date now, const std::unordered_set<BodyKey>& kept) {
    std::vector<CachedBody> bodies;
    for (const Uuid& account : accounts) {
        storage.removeStaleTemporaries(account, now);
        std::vector<CachedBody> listed = storage.cachedBodies(account);
        bodies.insert(bodies.end(), std::make_move_iterator(listed.begin()),
                      std::make_move_iterator(listed.end()));
    }
    EvictionProtection protection = EvictionProtection::build(accounts, storage, bodies, draftMailboxes, piles);
    protection.keys.insert(kept.begin(), kept.end());

    CacheEvictionRun run;
    run.evicted = CacheEviction::plan(
        bodies, limit, [&log](const CachedBody& body) { return CacheEviction::lastUsed(body, log); },
        [&protection](const CachedBody& body) { return protection.protects(body); });
    storage.removeBodies(run.evicted);

    std::unordered_set<BodyKey> gone;
    for (const CachedBody& body : run.evicted) gone.insert(body.key());
    for (const CachedBody& body : bodies)
        if (!gone.contains(body.key())) run.remaining.push_back(body.key());
    return run;
}

}  // namespace corvane
