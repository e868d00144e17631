/*
 * Counts events per key in a sliding window and refuses those over the limit. The client checks
 * build a key, pick a limit and hand both to the shared check, which drops expired instants,
 * compares the count, then records the event or returns a wait. All keys share one map, swept when
 * it grows large.
 */
#include "MCP/MCPRateLimiter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace corvane {

namespace {
constexpr double kQuietKeySeconds = 3600;

double secondsBetween(Date earlier, Date later) {
    return std::chrono::duration<double>(later - earlier).count();
}
}  // namespace

const std::map<MCPScope, MCPRateLimiter::Limit>& MCPRateLimiter::defaultLimits() {
    static const std::map<MCPScope, Limit> limits{
        {MCPScope::readMetadata, {120, 60}}, {MCPScope::readBodies, {30, 60}}, {MCPScope::draft, {10, 600}},
        {MCPScope::organize, {30, 60}},      {MCPScope::send, {5, 3600}},
    };
    return limits;
}

MCPRateLimiter::MCPRateLimiter(std::map<MCPScope, Limit> limits, Limit promptLimit)
    : limits_(std::move(limits)), promptLimit_(promptLimit) {}

MCPRateLimiter::Outcome MCPRateLimiter::check(std::string_view client, MCPScope scope, Date now) {
    const auto limit = limits_.find(scope);
    if (limit == limits_.end()) return Allowed{};
    std::string key(client);
    key += '|';
    key += scope.rawValue();
    return check(key, limit->second, now);
}

MCPRateLimiter::Outcome MCPRateLimiter::checkPrompt(std::string_view client, Date now) {
    std::string key(client);
    key += "|prompt";
    return check(key, promptLimit_, now);
}

MCPRateLimiter::Outcome MCPRateLimiter::check(const std::string& key, const Limit& limit, Date now) {
    std::vector<Date>& list = hits_[key];
    // Instants later than now, possible after the clock is set back, are dropped too; this keeps
    // the list oldest first.
    std::erase_if(list, [&](Date t) { return t > now || secondsBetween(t, now) >= limit.window; });

    if (std::cmp_greater_equal(list.size(), limit.count)) {
        // A limit of no events at all refuses for a whole window.
        const double age = list.empty() ? 0 : secondsBetween(list.front(), now);
        // With 3 per 600 seconds and hits at 0, 100 and 200, a call at 250 waits 350, when the
        // oldest expires.
        return Limited{std::ceil(std::max(limit.window - age, 1.0))};
    }

    list.push_back(now);
    if (hits_.size() >= sweepThreshold) {
        // The current key survives, having just gained now. An hour matches the longest default
        // window, so under those limits no live count is lost.
        std::erase_if(hits_, [&](const auto& entry) {
            return entry.second.empty() || secondsBetween(entry.second.back(), now) >= kQuietKeySeconds;
        });
    }
    return Allowed{};
}

}  // namespace corvane
