#pragma once
// Which cached bodies to remove when the cache grows past its limit: least recently used first,
// down to 90 % of the limit, protected bodies never.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/CachedBody.h"
#include "Support/Date.h"

namespace corvane::CacheEviction {

// An eviction brings the total down to this fraction of the limit.
inline constexpr double targetFraction = 0.9;
// The least time between two evictions.
inline constexpr std::chrono::seconds minimumInterval{3600};

// limit × targetFraction, truncated toward zero.
std::int64_t target(std::int64_t limit);

// The bodies to evict, in eviction order. Nothing when there is no limit or the total (protected
// bodies included) is not above it; otherwise the unprotected bodies by last use, earliest first
// (the larger first on equal dates), until the total is at most target(limit).
std::vector<CachedBody> plan(const std::vector<CachedBody>& bodies, std::optional<std::int64_t> limit,
                             const std::function<Date(const CachedBody&)>& lastUsed,
                             const std::function<bool(const CachedBody&)>& isProtected);

// The later of the body's last opening (the distant past when never) and its storing.
Date lastUsed(const CachedBody& body, const BodyAccessLog& log);

// No eviction yet, an hour or more since the last, or the clock set back before it.
bool isDue(std::optional<Date> last, Date now);

}  // namespace corvane::CacheEviction
