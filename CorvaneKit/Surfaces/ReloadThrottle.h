#pragma once
// Spaces out costly refreshes (writing the widget snapshot, re-indexing desktop search): the
// owner asks when the next one may happen, waits until then, and marks the throttle when a
// refresh changed something. Reads no clock of its own.
#include <optional>

#include "Support/Date.h"

namespace corvane {

struct ReloadThrottle {
    double interval = 0;  // seconds between two firings at least
    std::optional<Date> lastFire;

    explicit ReloadThrottle(double interval) : interval(interval) {}

    // `now` before the first firing; afterwards the last firing plus the interval, or `now` when
    // that has passed. Never before `now`.
    Date fireDate(Date now) const;
    void markFired(Date at) { lastFire = at; }

    friend bool operator==(const ReloadThrottle&, const ReloadThrottle&) = default;
};

}  // namespace corvane
