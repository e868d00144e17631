/*
 * Builds the set's text in one pass over a sorted copy of the input; sorting first is what lets
 * std::unique find all duplicates.
 */
#include "Protocols/UIDSet.h"

#include <algorithm>
#include <vector>

namespace corvane {

UIDSet::UIDSet(std::span<const std::uint32_t> uids) {
    std::vector<std::uint32_t> sorted(uids.begin(), uids.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::size_t i = 0;
    while (i < sorted.size()) {
        // For 3 4 5 9, i = 0 runs to end = 2 and writes "3:5"; the next round starts at i = 3,
        // finds no successor and writes "9".
        std::size_t end = i;
        // Compared in 64 bits so that 4294967295 never wraps into a run with 0.
        while (end + 1 < sorted.size() &&
               static_cast<std::uint64_t>(sorted[end + 1]) == static_cast<std::uint64_t>(sorted[end]) + 1) {
            ++end;
        }
        if (!text_.empty()) text_ += ',';
        text_ += std::to_string(sorted[i]);
        if (end > i) {
            text_ += ':';
            text_ += std::to_string(sorted[end]);
        }
        i = end + 1;
    }
}

}  // namespace corvane
