/*
 * Holds the soft-glass calculations for nested corner radii, hover scaling and the animation curve
 * of each motion role.
 */
#include "Kit/core/SoftGlass.h"

#include <algorithm>
#include <cmath>

#include "Kit/core/SoftMotionRole.h"

namespace corvane {

double SoftGlass::Radius::concentric(double outer, double inset, double minimum) {
    double inner = outer - inset;
    // Infinity minus infinity is NaN, which std::max would pass through. Otherwise outer 20, inset
    // 6 and minimum 4 give 14, and outer 8 gives 4.
    if (std::isnan(inner)) return minimum;
    return std::max(inner, minimum);
}

double SoftGlass::Motion::hoverScale(double scale, bool reduceMotion) {
    if (reduceMotion) return 1.0;
    // Clamps so that hovering never shrinks: 0.9 becomes 1.0.
    return std::min(std::max(scale, 1.0), hoverScaleLimit);
}

SoftMotionCurve SoftMotion::curve(SoftMotionRole role, bool reduceMotion) {
    namespace M = SoftGlass::Motion;
    // Comes before the switch so that reduced motion replaces every role's curve, springs
    // included.
    if (reduceMotion) return SoftMotionCurve::easeInOut(M::reducedMotionDuration);
    switch (role) {
        case SoftMotionRole::appear:
            return SoftMotionCurve::springing(M::appear);
        case SoftMotionRole::dismiss:
            return SoftMotionCurve::easeOut(M::dismissDuration);
        case SoftMotionRole::selection:
            return SoftMotionCurve::springing(M::selection);
        case SoftMotionRole::hover:
            return SoftMotionCurve::springing(M::hover);
        case SoftMotionRole::press:
            return SoftMotionCurve::easeOut(M::pressDuration);
        case SoftMotionRole::pop:
            break;
    }
    return SoftMotionCurve::springing(M::pop);
}

}  // namespace corvane
