#pragma once
// The colours of one appearance of a theme. An absent colour stands for the token's system colour.
#include <cstdint>
#include <optional>

namespace corvane {

struct TandrelPalette {
    bool isDark = false;
    std::optional<std::uint32_t> background;
    std::optional<std::uint32_t> sidebar;
    std::optional<std::uint32_t> surface;
    std::optional<std::uint32_t> elevated;
    std::optional<std::uint32_t> text;  // also the base of the separator colour
    std::optional<std::uint32_t> textSecondary;
    std::optional<std::uint32_t> textTertiary;
    std::optional<std::uint32_t> accent;
    double separatorOpacity = 0.1;

    friend bool operator==(const TandrelPalette&, const TandrelPalette&) = default;
};

}  // namespace corvane
