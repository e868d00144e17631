/*
 * Turns packed sRGB colours into linear light and derives luminance, contrast, L*a*b* and colour
 * distance from it. Each public function goes through linear() first, since the weighted sums hold
 * only for linear components.
 */
#include "MessageList/InkMath.h"

#include <algorithm>
#include <cmath>

namespace corvane::InkMath {

namespace {

struct Linear {
    double r, g, b;
};

// The sRGB transfer function, undone.
double linearized(std::uint32_t byte) {
    // The mask lets callers pass a shifted colour with higher bytes still in it: 0x123456 >> 8 is
    // 0x1234, and 0x34 is used.
    const double c = static_cast<double>(byte & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Linear linear(std::uint32_t color) {
    return Linear{linearized(color >> 16), linearized(color >> 8), linearized(color)};
}

double luminance(const Linear& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

double f(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

}  // namespace

double relativeLuminance(std::uint32_t color) { return luminance(linear(color)); }

double contrastRatio(std::uint32_t first, std::uint32_t second) {
    const double y1 = relativeLuminance(first);
    const double y2 = relativeLuminance(second);
    // The 0.05 keeps the divisor above zero for black; black against white gives 1.05 / 0.05 = 21.
    return (std::max(y1, y2) + 0.05) / (std::min(y1, y2) + 0.05);
}

Lab lab(std::uint32_t color) {
    const Linear c = linear(color);
    // Dividing by the white point brings white to about 1 on each axis, so its a and b come out
    // near 0.
    const double x = (0.4124 * c.r + 0.3576 * c.g + 0.1805 * c.b) / 0.95047;
    const double y = luminance(c);
    const double z = (0.0193 * c.r + 0.1192 * c.g + 0.9505 * c.b) / 1.08883;
    return Lab{116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double distance(std::uint32_t first, std::uint32_t second) {
    const Lab p = lab(first);
    const Lab q = lab(second);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace corvane::InkMath
