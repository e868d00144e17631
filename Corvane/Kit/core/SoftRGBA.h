#pragma once
// A colour of the soft-glass family: sRGB channels and opacity, each 0...1.
#include <cstdint>

namespace corvane {

struct SoftRGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    // The low 24 bits of `hex` as 0xRRGGBB; higher bits are ignored.
    static constexpr SoftRGBA hex(std::uint32_t hex, double opacity = 1) {
        return {double((hex >> 16) & 0xFF) / 255.0, double((hex >> 8) & 0xFF) / 255.0,
                double(hex & 0xFF) / 255.0, opacity};
    }
    static constexpr SoftRGBA black(double opacity) { return {0, 0, 0, opacity}; }
    static constexpr SoftRGBA white(double opacity) { return {1, 1, 1, opacity}; }

    friend constexpr bool operator==(const SoftRGBA&, const SoftRGBA&) = default;
};

}  // namespace corvane
