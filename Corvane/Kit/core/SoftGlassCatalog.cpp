/*
 * Staggers the demo cards and flips the demo panel with a motion suited to the direction.
 */
#include "Kit/core/SoftGlassCatalog.h"

#include "Kit/core/SoftGlass.h"

namespace corvane {

// Index 0 starts at once; index 2 waits 0.12 s.
double SoftGlassCatalog::cardDelay(int index) { return index * SoftGlass::Motion::staggerStep; }

SoftMotionCurve SoftGlassCatalog::toggleCard() {
    auto curve = showsCard ? SoftMotionCurve::easeOut(SoftGlass::Motion::dismissDuration)
                           : SoftMotionCurve::springing(SoftGlass::Motion::appear);
    showsCard = !showsCard;
    return curve;
}

}  // namespace corvane
