#pragma once
// A person's round badge: initials on a deep disc, with an optional coloured ring.
#include <string>
#include <string_view>

namespace corvane {

struct Avatar {
    // Up to two initials, upper-cased, from the pieces of `name` split at spaces, full stops and
    // at-signs (double quotes dropped) that start with a letter of any script; "·" when none does.
    static std::string initials(std::string_view name);
    // The initials' font size for an avatar `size` points across.
    static constexpr double initialsSize(double size) { return 0.38 * size; }
    // The coloured ring's width; without a ring the outline is 1 pt of the rule colour.
    static constexpr double ringWidth(double size) { return 0.07 * size > 1.5 ? 0.07 * size : 1.5; }
};

}  // namespace corvane
