#include "Kit/core/SoftSpring.h"

#include <cmath>
#include <numbers>

namespace corvane {

double SoftSpring::settleDuration() const {
    constexpr double limit = 3.0;
    // A response that is not a number never reaches the limit by steps: it is at rest at the limit.
    if (std::isnan(response)) return limit;
    double t = response;
    if (t >= limit) return t;
    const double omega = 2 * std::numbers::pi / response;
    for (;;) {
        double envelope = dampingFraction < 1 ? std::exp(-dampingFraction * omega * t)
                                              : (1 + omega * t) * std::exp(-omega * t);
        if (envelope <= 0.002) return t;
        t += 0.01;
        if (t >= limit) return t;
    }
}

}  // namespace corvane
