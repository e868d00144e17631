#pragma once
// The input dock's inset well: a pale translucent fill sunk by a one-point shadow, framed by the
// material hairline (the solid one, on an opaque fill, under reduced transparency).
#include "Kit/core/SoftElevation.h"
#include "Kit/core/SoftGlass.h"
#include "Kit/core/SoftSurfaceKind.h"

namespace corvane {

struct SoftInputDockStyle {
    enum class Surface { panel, inset };

    static constexpr double padding = 16;
    static constexpr double rowSpacing = 12;
    static constexpr double controlRowHeight = 28;
    static constexpr double controlSpacing = 4;
    static constexpr double minimumSpacer = 8;

    static constexpr SoftRGBA wellFill(bool dark, bool reduceTransparency) {
        if (reduceTransparency) return SoftGlass::Palette::card(dark);
        return SoftRGBA::white(dark ? 0.15 : 0.62);
    }
    static constexpr SoftShadowLayer wellShadow(bool dark) { return {dark ? 0.2 : 0.05, 1, 1}; }
    static constexpr SoftSurfaceKind wellHairlineKind(bool reduceTransparency) {
        return reduceTransparency ? SoftSurfaceKind::solid : SoftSurfaceKind::material;
    }
};

}  // namespace corvane
