#include "SignIn/BackoffPolicy.h"

#include <algorithm>
#include <cmath>

namespace corvane {

const BackoffPolicy BackoffPolicy::network{15, 2, 900, 0.2};
const BackoffPolicy BackoffPolicy::refusal{120, 2, 1800, 0.2};

const BackoffPolicy& BackoffPolicy::forKind(SyncFailureKind kind) {
    return kind == SyncFailureKind::temporaryRefusal ? refusal : network;
}

double BackoffPolicy::delay(int attempt, double random) const {
    const int n = std::clamp(attempt, 0, 30);
    const double raw = std::min(base * std::pow(factor, n), cap);
    double u = 0;  // a NaN draw gets no jitter rather than a NaN delay
    if (random <= 0) {
        u = -1;
    } else if (!std::isnan(random)) {
        u = 2 * std::min(random, 1.0) - 1;
    }
    double d = raw + u * jitter * raw;
    d = std::min(d, cap * (1 + jitter));
    // Odd policy fields (NaN, infinities times 0) give 0, never a NaN delay.
    return std::isnan(d) ? 0 : std::max(d, 0.0);
}

}  // namespace corvane
