#pragma once
// Which of several overlapping loads may still hand in its result: each load takes a number when
// it starts, and only the newest number counts. An older load that finishes late would otherwise
// put back what a newer one has already replaced.
#include <cstdint>

namespace corvane {

class LatestLoad {
public:
    // A new load starts: every earlier one is superseded.
    std::uint64_t begin() { return ++generation_; }
    // Whether the load with this number is still the newest.
    bool isLatest(std::uint64_t load) const { return load == generation_; }

private:
    std::uint64_t generation_ = 0;
};

}  // namespace corvane
