#pragma once
// The soft-glass icon button: a fixed square, circle or rounded, that washes in on hover and
// press and, if asked, at rest.
#include <optional>

#include "Kit/core/SoftCapsuleButtonStyle.h"
#include "Kit/core/SoftFillRole.h"

namespace corvane {

struct SoftIconButtonStyle {
    using State = SoftCapsuleButtonStyle::State;

    double diameter = 28;
    std::optional<double> cornerRadius;  // none: a circle
    bool showsRestingFill = false;

    // Pressed, else hovering, else at rest when asked; otherwise no fill.
    std::optional<SoftFillRole> fillRole(const State& state) const;
    // The shape's corner radius: half the diameter for a circle.
    double radius() const { return cornerRadius.value_or(diameter / 2); }
    static SoftRGBA foreground(const State& state);
    static double scale(const State& state);
    // A disabled icon fades further than a capsule; no dip on press.
    static double opacity(const State& state) { return state.enabled ? 1.0 : 0.4; }
};

}  // namespace corvane
