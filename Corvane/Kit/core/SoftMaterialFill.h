#pragma once
// The translucent material of a glass panel where no backdrop blur is drawn: the panel's surface
// colour let through at the material's strength, so a thinner material shows more of what lies
// behind it.
#include "Kit/core/SoftGlass.h"
#include "Kit/core/SoftSurfaceKind.h"

namespace corvane {

struct SoftMaterialFill {
    static constexpr double opacity(SoftGlassMaterial material) {
        switch (material) {
            case SoftGlassMaterial::regular:
                return 0.82;
            case SoftGlassMaterial::thin:
                return 0.68;
            case SoftGlassMaterial::clear:
                break;
        }
        return 0.5;
    }
    static constexpr SoftRGBA color(SoftGlassMaterial material, bool dark) {
        auto surface = SoftGlass::Palette::surface(dark);
        surface.opacity = opacity(material);
        return surface;
    }
};

}  // namespace corvane
