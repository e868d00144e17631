#pragma once
// How a glass panel is drawn: the system's own glass, a translucent material with a drawn shadow
// and hairline, or an opaque fill.
namespace corvane {

enum class SoftSurfaceKind { liquidGlass, material, solid };

struct SoftSurface {
    // No desktop this program runs on offers a system glass material.
    static constexpr bool liquidGlassAvailable = false;

    // Reduced transparency wins over everything; the system glass needs both permission and support.
    static constexpr SoftSurfaceKind resolve(bool reduceTransparency, bool allowsLiquidGlass,
                                             bool liquidGlassAvailable) {
        if (reduceTransparency) return SoftSurfaceKind::solid;
        if (allowsLiquidGlass && liquidGlassAvailable) return SoftSurfaceKind::liquidGlass;
        return SoftSurfaceKind::material;
    }
};

// The blur a glass panel asks for.
enum class SoftGlassMaterial { regular, thin, clear };

}  // namespace corvane
