/*
 * Computes the pill button's look from its size, prominence and state, with no state kept between
 * calls. In each switch the last case breaks out to the return below it, which so also serves as
 * the fallback.
 */
#include "Kit/core/SoftCapsuleButtonStyle.h"

#include "Kit/core/SoftFillRole.h"
#include "Kit/core/SoftGlass.h"

namespace corvane {

SoftCapsuleButtonStyle::Metrics SoftCapsuleButtonStyle::metrics(Size size) {
    switch (size) {
        case Size::small:
            return {12, 10, SoftGlass::Size::controlSmall};
        case Size::regular:
            return {13, 12, SoftGlass::Size::controlRegular};
        case Size::large:
            break;
    }
    return {13.5, 16, SoftGlass::Size::controlLarge};
}

SoftRGBA SoftCapsuleButtonStyle::textColor(Prominence prominence, const State& state) {
    switch (prominence) {
        case Prominence::primary:
            // On dark, the label takes the ink that fills the pill on light, since the dark fill
            // is a different ink.
            return state.dark ? SoftRGBA::hex(SoftGlass::Palette::inkLight) : SoftRGBA::white(1);
        case Prominence::accent:
            return SoftRGBA::white(0.95);
        case Prominence::secondary:
            break;
    }
    double alpha = state.hovering ? 0.75 : 0.55;
    return state.dark ? SoftRGBA::white(alpha) : SoftRGBA::black(alpha);
}

std::optional<SoftRGBA> SoftCapsuleButtonStyle::fill(Prominence prominence, const State& state) {
    namespace P = SoftGlass::Palette;
    switch (prominence) {
        case Prominence::primary:
            // Pressing does not change this fill; the response comes from scale and opacity.
            if (state.dark) return SoftRGBA::hex(state.hovering ? P::inkHoverDark : P::inkDark);
            return SoftRGBA::hex(state.hovering ? P::inkHoverLight : P::inkLight);
        case Prominence::accent:
            return std::nullopt;
        case Prominence::secondary:
            break;
    }
    // Pressed is tested first, because a pressed button is usually hovered too.
    auto role = state.pressed    ? SoftFillRole::pressed
                : state.hovering ? SoftFillRole::hover
                                 : SoftFillRole::rest;
    return SoftFill::color(role, state.dark, state.increasedContrast);
}

SoftShadow SoftCapsuleButtonStyle::shadow(Prominence prominence, bool dark) {
    if (prominence == Prominence::secondary) return SoftShadow::none();
    const bool primary = prominence == Prominence::primary;
    // Dark overrides prominence: both pills get 0.30 there, while on light primary gets 0.12 and
    // accent 0.10.
    double contact = dark ? 0.30 : primary ? 0.12 : 0.10;
    double ambient = dark ? 0.30 : primary ? 0.10 : 0.08;
    return {{contact, 1.5, 1}, {ambient, 6, 5}};
}

std::optional<SoftRGBA> SoftCapsuleButtonStyle::outline(Prominence prominence, const State& state) {
    if (prominence != Prominence::secondary || !state.increasedContrast) return std::nullopt;
    return state.dark ? SoftRGBA::white(0.28) : SoftRGBA::black(0.22);
}

double SoftCapsuleButtonStyle::scale(const State& state) {
    return state.pressed ? SoftGlass::Motion::pressedScale(state.reduceMotion) : 1.0;
}

double SoftCapsuleButtonStyle::opacity(const State& state) {
    // Disabled wins over pressed, so the result is 0.45 even during a press.
    if (!state.enabled) return 0.45;
    // Reduced motion swaps the press shrink for a dip.
    return state.pressed && state.reduceMotion ? 0.8 : 1.0;
}

}  // namespace corvane
