#pragma once
// A spring of the soft-glass motion: response in seconds and damping fraction.
namespace corvane {

struct SoftSpring {
    double response = 0;
    double dampingFraction = 1;

    // When the spring counts as at rest: the first 0.01 s step from the response on at which the
    // envelope has fallen to 0.002, and never later than the first step at or past 3 s (3 s for a
    // response that is not a number or is minus infinity). At most a few hundred steps for any
    // response.
    double settleDuration() const;

    friend constexpr bool operator==(const SoftSpring&, const SoftSpring&) = default;
};

}  // namespace corvane
