/*
 * Constexpr functions that turn the dark flag, plus a contrast, hover or active flag where one
 * matters, into a colour or a shadow layer. Nothing is stored, so the caller passes the current
 * state on each call. Borders and shadows are black or white at an alpha and let what lies beneath
 * show through.
 */
#pragma once
// The flat components' fixed neutrals, borders, hairline and two-layer shadow, by appearance and
// contrast setting.
#include "Kit/core/KitColor.h"

namespace corvane {

struct TandrelFlat {
    static constexpr double hairline = 0.5;

    // In dark both surfaces are 0x27272A, so a muted area differs from a plain one by its fill
    // only in light.
    static constexpr KitColor surface(bool isDark) { return isDark ? KitColor::hex(0x27272A) : kitWhite; }
    static constexpr KitColor mutedSurface(bool isDark) {
        return isDark ? KitColor::hex(0x27272A) : KitColor::hex(0xF4F4F5);
    }
    static constexpr KitColor border(bool isDark, bool increasedContrast) {
        if (isDark) return kitWhite.withAlpha(increasedContrast ? 0.3 : 0.08);
        return kitBlack.withAlpha(increasedContrast ? 0.25 : 0.07);
    }
    // Stronger than border() in all four cases, for example 0.14 against 0.08 in dark at normal
    // contrast, so hovering still shows.
    static constexpr KitColor hoverBorder(bool isDark, bool increasedContrast) {
        if (isDark) return kitWhite.withAlpha(increasedContrast ? 0.45 : 0.14);
        return kitBlack.withAlpha(increasedContrast ? 0.4 : 0.12);
    }
    static constexpr KitColor controlFill(bool isDark, bool hovered) {
        if (isDark) return KitColor::hex(hovered ? 0x52525B : 0x3F3F46);
        return KitColor::hex(hovered ? 0xE4E4E7 : 0xF4F4F5);
    }

    struct ShadowLayer {
        KitColor color;
        double radius;
        double offsetX;
        double offsetY;
        friend constexpr bool operator==(const ShadowLayer&, const ShadowLayer&) = default;
    };
    // Contact, then ambient. Inactive layers stay, at opacity 0, so switching changes only opacity.
    static constexpr ShadowLayer contactShadow(bool isDark, bool active) {
        return {kitBlack.withAlpha(active ? (isDark ? 0.2 : 0.04) : 0.0), 2, 0, 1};
    }
    static constexpr ShadowLayer ambientShadow(bool isDark, bool active) {
        return {kitBlack.withAlpha(active ? (isDark ? 0.35 : 0.09) : 0.0), 32, 0, 12};
    }
};

}  // namespace corvane
