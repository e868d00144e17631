#pragma once
// Colour arithmetic on 24-bit sRGB values (0xRRGGBB; the top byte is ignored): WCAG 2 relative
// luminance and contrast ratio, CIE L*a*b* (D65 white, no chromatic adaptation) and the CIE76
// distance.
#include <cstdint>

namespace corvane::InkMath {

struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
    friend bool operator==(const Lab&, const Lab&) = default;
};

// 0...1.
double relativeLuminance(std::uint32_t color);
// 1...21, the same in either order.
double contrastRatio(std::uint32_t first, std::uint32_t second);
Lab lab(std::uint32_t color);
// The Euclidean distance of the two L*a*b* values.
double distance(std::uint32_t first, std::uint32_t second);

}  // namespace corvane::InkMath
