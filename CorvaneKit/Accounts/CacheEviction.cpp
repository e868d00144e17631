#include "Accounts/CacheEviction.h"

#include <algorithm>
#include <numeric>

namespace corvane::CacheEviction {

std::int64_t target(std::int64_t limit) {
    return static_cast<std::int64_t>(static_cast<double>(limit) * targetFraction);
}

std::vector<CachedBody> plan(const std::vector<CachedBody>& bodies, std::optional<std::int64_t> limit,
                             const std::function<Date(const CachedBody&)>& lastUsed,
                             const std::function<bool(const CachedBody&)>& isProtected) {
    if (!limit) return {};
    std::int64_t total = 0;
    for (const CachedBody& body : bodies) total += body.bytes;
    if (total <= *limit) return {};
    const std::int64_t goal = target(*limit);

    struct Candidate {
        Date used;
        std::int64_t bytes;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (!isProtected(bodies[i])) candidates.push_back({lastUsed(bodies[i]), bodies[i].bytes, i});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.used != b.used) return a.used < b.used;
        return a.bytes > b.bytes;
    });

    std::vector<CachedBody> chosen;
    std::int64_t remaining = total;
    for (const Candidate& candidate : candidates) {
        if (remaining <= goal) break;
        chosen.push_back(bodies[candidate.index]);
        remaining -= candidate.bytes;
    }
    return chosen;
}

Date lastUsed(const CachedBody& body, const BodyAccessLog& log) {
    const Date opened = log.lastOpened(body.key()).value_or(CachedBody::distantPast());
    return std::max(opened, body.stored);
}

bool isDue(std::optional<Date> last, Date now) {
    if (!last) return true;
    if (now < *last) return true;
    return now - *last >= minimumInterval;
}

}  // namespace corvane::CacheEviction
