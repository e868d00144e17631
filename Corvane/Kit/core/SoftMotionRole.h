#pragma once
// What a soft-glass motion is for, and the curve each role runs on. Reduced motion turns every
// role into the same short ease-in-out.
#include <array>

#include "Kit/core/SoftMotionCurve.h"

namespace corvane {

enum class SoftMotionRole { appear, dismiss, selection, hover, press, pop };

struct SoftMotion {
    static constexpr std::array<SoftMotionRole, 6> allCases{
        SoftMotionRole::appear, SoftMotionRole::dismiss, SoftMotionRole::selection,
        SoftMotionRole::hover,  SoftMotionRole::press,   SoftMotionRole::pop};
    static SoftMotionCurve curve(SoftMotionRole role, bool reduceMotion);
};

}  // namespace corvane
