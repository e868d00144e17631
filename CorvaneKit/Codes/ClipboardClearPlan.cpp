#include "Codes/ClipboardClearPlan.h"

#include <algorithm>
#include <chrono>

namespace corvane {

std::optional<ClipboardClearPlan> ClipboardClearPlan::make(std::int64_t changeCount, Date now,
                                                           std::int64_t seconds) {
    if (seconds <= 0) return std::nullopt;
    // A delay too long for the clock's range means the code is never due, not a wrapped instant.
    const auto clearAt =
        checkedAdding(now, std::chrono::seconds(std::min<std::int64_t>(seconds, 9'000'000'000)));
    return ClipboardClearPlan{changeCount, clearAt.value_or(Date::max())};
}

bool ClipboardClearPlan::shouldClear(std::int64_t currentChangeCount, Date now) const {
    return now >= clearAt && currentChangeCount == changeCount;
}

}  // namespace corvane
