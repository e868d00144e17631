#pragma once
// A separator one device pixel thick on any screen.
namespace corvane {

struct HairlineRule {
    // The thickness in points at the display's `scale` (device pixels per point): 1 ÷ scale, and
    // 1 point on screens reported below 1×.
    static constexpr double thickness(double scale) { return 1.0 / (scale > 1 ? scale : 1.0); }
};

}  // namespace corvane
