#pragma once
// The kit's three springs (response in seconds, damping fraction, blend 0). Qt Quick's
// SpringAnimation takes a spring constant and a damping; springAnimation() converts.
#include <numbers>

namespace corvane {

struct TandrelSpring {
    double response;
    double dampingFraction;
    double blendDuration = 0;

    // For a unit mass: stiffness (2 pi / response)^2, damping 2 x fraction x sqrt(stiffness).
    constexpr double stiffness() const {
        double omega = 2 * std::numbers::pi / response;
        return omega * omega;
    }
    constexpr double damping() const { return 2 * dampingFraction * 2 * std::numbers::pi / response; }

    friend constexpr bool operator==(const TandrelSpring&, const TandrelSpring&) = default;
};

struct TandrelMotion {
    static constexpr TandrelSpring snappy{0.28, 0.72};  // button press, card lift
    static constexpr TandrelSpring smooth{0.42, 0.9};   // appearing, rolling numbers, hiding a check
    static constexpr TandrelSpring bouncy{0.5, 0.58};   // showing a check
    // Spring response and damping of list changes that remove or restore rows.
    static constexpr TandrelSpring listChange{0.38, 0.82};
};

}  // namespace corvane
