#include "Kit/core/SoftSpring.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace corvane {

double SoftSpring::settleDuration() const {
    constexpr double limit = 3.0;
    constexpr double step = 0.01;
    // A response that is not a number, or minus infinity, never reaches the limit by steps: it is
    // at rest at the limit.
    if (std::isnan(response) || response == -std::numeric_limits<double>::infinity()) return limit;
    double t = response;
    if (t >= limit) return t;
    const double omega = 2 * std::numbers::pi / response;
    const auto settled = [&](double at) {
        const double envelope = dampingFraction < 1 ? std::exp(-dampingFraction * omega * at)
                                                    : (1 + omega * at) * std::exp(-omega * at);
        return envelope <= 0.002;
    };
    if (settled(t)) return t;
    // A negative response's envelope only rises from its first step up to 0, so the steps before 0
    // are passed over to the last of them: a response of any size then takes at most the steps
    // from 0 to the limit, where a step of 0.01 would no longer move a large one at all.
    if (t < 0) t = std::fmod(t, step);
    for (;;) {
        t += step;
        if (t >= limit) return t;
        if (settled(t)) return t;
    }
}

}  // namespace corvane
