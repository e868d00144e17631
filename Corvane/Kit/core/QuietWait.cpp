/*
 * Computes the wait's end from its start and last update, then subtracts the present moment.
 */
#include "Kit/core/QuietWait.h"

#include <algorithm>

namespace corvane {

std::chrono::milliseconds QuietWait::left(Clock::time_point begun, std::optional<Clock::time_point> lastUpdate,
                                          Clock::time_point now) const {
    auto ends = begun + soonest;
    if (lastUpdate) ends = std::max(ends, *lastUpdate + quietFor);
    // With 100, 200 and 1000 ms, an update at 950 asks for 1150 and gets 1000.
    ends = std::min(ends, begun + std::max(soonest, latest));
    // Rounding up keeps a remaining fraction of a millisecond from reading as over.
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(ends - now), std::chrono::milliseconds(0));
}

}  // namespace corvane
