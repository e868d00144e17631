#pragma once
// The numbers that make an onboarding page change look the same everywhere: the incoming page
// slides in from 24 points on the side it comes from and fades in; reduce motion makes it a short
// cross-fade.
#include "Kit/core/TandrelOnboardingPager.h"

namespace corvane::TandrelOnboardingMotion {

inline constexpr double pageOffset = 24;

struct Animation {
    bool spring = false;
    double duration = 0;  // seconds, for the eased form
    double response = 0;  // seconds, for the spring
    double dampingFraction = 0;
    friend bool operator==(const Animation&, const Animation&) = default;
};

constexpr double insertionOffset(TandrelOnboardingPager::Direction direction, bool reduceMotion) {
    if (reduceMotion) return 0;
    return direction == TandrelOnboardingPager::Direction::forward ? pageOffset : -pageOffset;
}

constexpr Animation pageAnimation(bool reduceMotion) {
    if (reduceMotion) return {false, 0.15, 0, 0};
    return {true, 0, 0.3, 0.85};
}

}  // namespace corvane::TandrelOnboardingMotion
