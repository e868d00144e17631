#pragma once
// One colour of the kit: an opaque sRGB value 0xRRGGBB (bits above 24 are never read) and an
// opacity. Views turn it into a QColor; the plain C++ side compares it exactly.
#include <cstdint>

namespace corvane {

struct KitColor {
    std::uint32_t rgb = 0;
    double alpha = 1.0;

    // The low 24 bits of `value` at `opacity`.
    static constexpr KitColor hex(std::uint32_t value, double opacity = 1.0) { return {value & 0xFFFFFFu, opacity}; }
    constexpr KitColor withAlpha(double opacity) const { return {rgb, opacity}; }
    constexpr int red() const { return int((rgb >> 16) & 0xFF); }
    constexpr int green() const { return int((rgb >> 8) & 0xFF); }
    constexpr int blue() const { return int(rgb & 0xFF); }

    friend constexpr bool operator==(const KitColor&, const KitColor&) = default;
};

inline constexpr KitColor kitWhite = KitColor::hex(0xFFFFFF);
inline constexpr KitColor kitBlack = KitColor::hex(0x000000);

}  // namespace corvane
