#include "SignIn/RetryCountdown.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace corvane::RetryCountdown {

std::string text(Date until, Date now) {
    using Seconds = std::chrono::duration<double>;
    // In floating point: the difference of two far-apart dates could overflow the clock's integer.
    const double interval = Seconds(until.time_since_epoch()).count() - Seconds(now.time_since_epoch()).count();
    if (!(interval >= 1)) return "Retrying now";
    if (interval < 60) return fmt::format("Retrying in {:.0f} s", std::ceil(interval));
    const double minutes = std::ceil(interval / 60);
    if (minutes <= 59) return fmt::format("Retrying in {:.0f} min", minutes);
    return fmt::format("Retrying in {:.0f} h", std::ceil(minutes / 60));
}

}  // namespace corvane::RetryCountdown
