#pragma once
// An account's round badge: its colour as a faint disc with a ring, its initials or a symbol
// inside, and an optional status glyph overhanging the lower right corner. Every measure scales
// with the diameter.
#include <cmath>
#include <string>
#include <string_view>

#include "Kit/core/AccountStatusMark.h"

namespace corvane {

struct AccountAvatar {
    static constexpr double discOpacity = 0.12;

    // Initials are a little larger on small avatars so they stay legible.
    static constexpr double initialsSize(double size) { return size < 24 ? 0.42 * size : 0.38 * size; }
    static constexpr double symbolSize(double size) { return 0.46 * size; }
    // size × 0.07 rounded to whole points, at least 1.5.
    static double ringWidth(double size) {
        double rounded = std::round(0.07 * size);
        return rounded > 1.5 ? rounded : 1.5;
    }
    static constexpr double statusSize(double size) { return 0.36 * size > 8 ? 0.36 * size : 8; }
    // How far the status glyph is pushed right and down past the corner.
    static constexpr double statusOffset(double size) { return 0.12 * size; }

    // Up to two initials of an account's title, as a profile's monogram takes them; "?" for none.
    static std::string initials(const std::string& title);
    // "Work, Terracotta, needs attention": the name, the colour's name, the status when there is one.
    static std::string accessibilityLabel(std::string_view name, long long colorIndex, AccountStatusMark status);
};

}  // namespace corvane
