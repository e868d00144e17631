#pragma once
// The first few attachment names of a message as compact chips, then a count of the rest.
#include <cstddef>
#include <string>

namespace corvane {

struct AttachmentChipRow {
    static constexpr double spacing = 4;

    // How many chips show: the first `limit` names (a negative limit shows none).
    static constexpr std::size_t shownCount(std::size_t names, long long limit) {
        if (limit <= 0) return 0;
        return std::size_t(limit) < names ? std::size_t(limit) : names;
    }
    // How many names are left out; the "+N" text shows only when this is above 0.
    static constexpr std::size_t hiddenCount(std::size_t names, long long limit) {
        return names - shownCount(names, limit);
    }
    static std::string moreText(std::size_t hidden) { return "+" + std::to_string(hidden); }
    static std::string moreLabel(std::size_t hidden) { return "and " + std::to_string(hidden) + " more"; }
};

}  // namespace corvane
