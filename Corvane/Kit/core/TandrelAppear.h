#pragma once
// The kit's staggered appearance: an item fades in while rising from 10 points lower, each
// position 0.04 s after the one before, the stagger growing no more after the thirteenth item.
#include <algorithm>

namespace corvane {

struct TandrelAppear {
    static constexpr double step = 0.04;
    static constexpr int lastStaggered = 12;
    static constexpr double rise = 10;

    static constexpr double delay(int index) { return std::min(std::max(index, 0), lastStaggered) * step; }
};

}  // namespace corvane
