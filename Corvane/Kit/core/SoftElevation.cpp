/*
 * Maps each elevation to its contact and ambient shadow layers; flat falls through to no shadow.
 */
#include "Kit/core/SoftElevation.h"

namespace corvane {

SoftShadow SoftElevations::shadow(SoftElevation elevation, bool dark) {
    switch (elevation) {
        case SoftElevation::flat:
            break;
        case SoftElevation::card:
            // Each layer lists opacity, blur and downward offset, so a light card's ambient layer
            // is 0.08, 7, 4.
            return {{dark ? 0.16 : 0.06, 0.75, 0.5}, {dark ? 0.20 : 0.08, 7, 4}};
        case SoftElevation::panel:
            return {{dark ? 0.20 : 0.05, 1, 1}, {dark ? 0.35 : 0.12, 12, 8}};
        case SoftElevation::floating:
            return {{dark ? 0.20 : 0.04, 3, 2}, {dark ? 0.40 : 0.12, 18, 12}};
    }
    return SoftShadow::none();
}

}  // namespace corvane
