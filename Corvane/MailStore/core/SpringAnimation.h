#pragma once
// A spring animation the views run a list change in: response and blend duration in seconds, and
// the damping fraction (1: no bounce).
namespace corvane {

struct SpringAnimation {
    double response = 0;
    double dampingFraction = 0;
    double blendDuration = 0;

    friend bool operator==(const SpringAnimation&, const SpringAnimation&) = default;
};

}  // namespace corvane
