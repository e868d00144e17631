#include "Surfaces/ReloadThrottle.h"

namespace corvane {

Date ReloadThrottle::fireDate(Date now) const {
    if (!lastFire) return now;
    // An interval that leaves the clock's range waits as long as the clock can.
    const Date earliest = checkedAddingSeconds(*lastFire, interval).value_or(interval > 0 ? Date::max() : *lastFire);
    return earliest >= now ? earliest : now;
}

}  // namespace corvane
