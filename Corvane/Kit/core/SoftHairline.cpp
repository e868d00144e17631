/*
 * Picks the inner and outer framing lines from the contrast setting first, then the surface kind
 * and appearance.
 */
#include "Kit/core/SoftHairline.h"

namespace corvane {

SoftHairline SoftHairline::standard(SoftSurfaceKind kind, bool dark, bool increasedContrast) {
    if (increasedContrast) {
        return {1.0, std::nullopt, dark ? SoftRGBA::white(0.28) : SoftRGBA::black(0.22)};
    }
    switch (kind) {
        case SoftSurfaceKind::liquidGlass:
            // Keeps a width, but with both colours missing neither line is drawn.
            return {0.5, std::nullopt, std::nullopt};
        case SoftSurfaceKind::material:
            return {0.5, SoftRGBA::white(dark ? 0.16 : 0.6), SoftRGBA::black(dark ? 0.3 : 0.05)};
        case SoftSurfaceKind::solid:
            break;
    }
    // solid breaks out to here and gets an inner line only.
    return {0.5, dark ? SoftRGBA::white(0.09) : SoftRGBA::black(0.08), std::nullopt};
}

}  // namespace corvane
