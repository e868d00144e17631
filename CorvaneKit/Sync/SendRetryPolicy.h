#pragma once
// When the outbox tries a transient send failure again: after 60 s, 300 s, 900 s, then hourly,
// and not at all once 8 attempts have been made.
#include <array>
#include <optional>

#include "Support/Date.h"

namespace corvane::SendRetryPolicy {

inline constexpr int maxAttempts = 8;
// Seconds to wait, by the number of attempts made (1, 2, 3, 4 and more).
inline constexpr std::array<double, 4> delays{60, 300, 900, 3600};

// `now` plus the delay for `attempts` attempts made so far (0 and negative counts as 1), or
// nothing when `maxAttempts` or more were made.
std::optional<Date> nextAttempt(int attempts, Date now);

}  // namespace corvane::SendRetryPolicy
