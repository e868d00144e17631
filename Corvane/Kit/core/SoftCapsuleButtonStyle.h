#pragma once
// The soft-glass pill button: its size's metrics and, per prominence, the label colour, the fill,
// the two shadow layers, the high-contrast outline and the press response.
#include <optional>

#include "Kit/core/SoftElevation.h"
#include "Kit/core/SoftRGBA.h"

namespace corvane {

struct SoftCapsuleButtonStyle {
    enum class Prominence { primary, accent, secondary };
    enum class Size { small, regular, large };

    struct Metrics {
        double fontSize;
        double horizontalPadding;
        double height;
    };

    // What the button looks like in one state.
    struct State {
        bool dark = false;
        bool increasedContrast = false;
        bool hovering = false;
        bool pressed = false;
        bool enabled = true;
        bool reduceMotion = false;
    };

    static Metrics metrics(Size size);
    // Secondary is the quiet one: regular weight; the others medium.
    static bool mediumWeight(Prominence prominence) { return prominence != Prominence::secondary; }
    static SoftRGBA textColor(Prominence prominence, const State& state);
    // The fill; none for accent, which takes the current accent (brightened on hover).
    static std::optional<SoftRGBA> fill(Prominence prominence, const State& state);
    // How much the accent fill brightens.
    static double accentBrightening(const State& state) { return state.hovering ? 0.05 : 0; }
    // Primary and accent cast two layers; secondary none.
    static SoftShadow shadow(Prominence prominence, bool dark);
    // Only the secondary pill draws an outline, and only with increased contrast.
    static std::optional<SoftRGBA> outline(Prominence prominence, const State& state);
    static double scale(const State& state);
    static double opacity(const State& state);
};

}  // namespace corvane
