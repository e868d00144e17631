#include "Sync/SendRetryPolicy.h"

#include <algorithm>
#include <chrono>

namespace corvane::SendRetryPolicy {

std::optional<Date> nextAttempt(int attempts, Date now) {
    if (attempts >= maxAttempts) return std::nullopt;
    // attempts − 1 without overflow at the bottom of the range.
    const int index = attempts <= 1 ? 0 : std::min(attempts - 1, static_cast<int>(delays.size()) - 1);
    const auto delay = std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(delays[index]));
    // Saturate instead of wrapping at the clock's end.
    if (now > Date::max() - delay) return Date::max();
    return now + delay;
}

}  // namespace corvane::SendRetryPolicy
