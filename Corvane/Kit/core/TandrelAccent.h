#pragma once
// A pair of accent colours: components draw with `dark`; `light` is the paler partner.
#include "Kit/core/KitColor.h"

namespace corvane {

struct TandrelAccent {
    KitColor light;
    KitColor dark;

    static constexpr TandrelAccent pink() { return {KitColor::hex(0xFF86B8), KitColor::hex(0xE62E72)}; }
    static constexpr TandrelAccent violet() { return {KitColor::hex(0x9384FF), KitColor::hex(0x5636E6)}; }
    static constexpr TandrelAccent teal() { return {KitColor::hex(0x45E3D3), KitColor::hex(0x0B92AE)}; }
    static constexpr TandrelAccent blue() { return {KitColor::hex(0x6FC3FF), KitColor::hex(0x2457E6)}; }
    static constexpr TandrelAccent orange() { return {KitColor::hex(0xFFB547), KitColor::hex(0xFF6417)}; }
    static constexpr TandrelAccent green() { return {KitColor::hex(0x8AE36E), KitColor::hex(0x17A653)}; }
    static constexpr TandrelAccent red() { return {KitColor::hex(0xFF6B6B), KitColor::hex(0xD81E5B)}; }
    static constexpr TandrelAccent purple() { return {KitColor::hex(0xD77BFF), KitColor::hex(0x8F25DB)}; }
    // What a view reads with no accent set above it.
    static constexpr TandrelAccent standard() { return violet(); }

    // `dark` at an opacity chosen by the appearance and the contrast setting.
    constexpr KitColor softFill(bool isDark, bool increasedContrast) const {
        if (isDark) return dark.withAlpha(increasedContrast ? 0.35 : 0.25);
        return dark.withAlpha(increasedContrast ? 0.2 : 0.12);
    }

    friend constexpr bool operator==(const TandrelAccent&, const TandrelAccent&) = default;
};

}  // namespace corvane
