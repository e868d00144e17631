#pragma once
// The curve a soft-glass motion runs on: a spring, or an ease of a fixed duration.
#include "Kit/core/SoftSpring.h"

namespace corvane {

struct SoftMotionCurve {
    enum class Kind { spring, easeOut, easeInOut };

    Kind kind = Kind::easeInOut;
    SoftSpring spring;    // for `spring` only
    double duration = 0;  // for the eases only

    static constexpr SoftMotionCurve springing(SoftSpring s) { return {Kind::spring, s, 0}; }
    static constexpr SoftMotionCurve easeOut(double seconds) { return {Kind::easeOut, {}, seconds}; }
    static constexpr SoftMotionCurve easeInOut(double seconds) { return {Kind::easeInOut, {}, seconds}; }

    // How long the motion runs: the spring's settle time, or the ease's duration.
    double length() const { return kind == Kind::spring ? spring.settleDuration() : duration; }

    // The same case with equal values; the unused half never counts.
    friend constexpr bool operator==(const SoftMotionCurve& a, const SoftMotionCurve& b) {
        if (a.kind != b.kind) return false;
        return a.kind == Kind::spring ? a.spring == b.spring : a.duration == b.duration;
    }
};

}  // namespace corvane
