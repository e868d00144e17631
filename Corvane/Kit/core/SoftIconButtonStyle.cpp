/*
 * Derives an icon button's fill, foreground and scale from its interaction state, with press
 * taking precedence over hover for the fill.
 */
#include "Kit/core/SoftIconButtonStyle.h"

#include "Kit/core/SoftGlass.h"

namespace corvane {

std::optional<SoftFillRole> SoftIconButtonStyle::fillRole(const State& state) const {
    if (state.pressed) return SoftFillRole::pressed;
    if (state.hovering) return SoftFillRole::hover;
    if (showsRestingFill) return SoftFillRole::rest;
    return std::nullopt;
}

SoftRGBA SoftIconButtonStyle::foreground(const State& state) {
    // Hover or press outranks contrast: either gives 0.88 whatever the contrast, while a resting
    // icon gets 0.75 or 0.55.
    double alpha = state.hovering || state.pressed ? 0.88 : state.increasedContrast ? 0.75 : 0.55;
    return state.dark ? SoftRGBA::white(alpha) : SoftRGBA::black(alpha);
}

double SoftIconButtonStyle::scale(const State& state) {
    return state.pressed ? SoftGlass::Motion::pressedScale(state.reduceMotion) : 1.0;
}

}  // namespace corvane
