#pragma once
// How high a soft-glass surface floats, and the two-layer shadow it casts: a tight contact shadow
// under the edge and a wide ambient one around it.
#include <array>

namespace corvane {

struct SoftShadowLayer {
    double opacity = 0;  // of black
    double radius = 0;   // blur
    double y = 0;        // downward offset; never sideways

    static constexpr SoftShadowLayer none() { return {}; }
    friend constexpr bool operator==(const SoftShadowLayer&, const SoftShadowLayer&) = default;
};

struct SoftShadow {
    SoftShadowLayer contact;
    SoftShadowLayer ambient;

    static constexpr SoftShadow none() { return {}; }
    constexpr bool isVisible() const { return contact.opacity > 0 || ambient.opacity > 0; }
    friend constexpr bool operator==(const SoftShadow&, const SoftShadow&) = default;
};

enum class SoftElevation { flat, card, panel, floating };

struct SoftElevations {
    static constexpr std::array<SoftElevation, 4> allCases{SoftElevation::flat, SoftElevation::card,
                                                           SoftElevation::panel, SoftElevation::floating};
    // Radii and offsets are the same in both schemes; the dark scheme needs darker shadows.
    static SoftShadow shadow(SoftElevation elevation, bool dark);
};

}  // namespace corvane
