#pragma once
// The widths the person gave the sidebar and the middle column, kept between launches. Each is
// held to its column's limits, so a width saved on a larger screen or by hand still fits.
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct ColumnWidths {
    static constexpr double sidebarMinimum = 200, sidebarIdeal = 232, sidebarMaximum = 320;
    static constexpr double middleMinimum = 288, middleIdeal = 368, middleMaximum = 540;

    double sidebar = sidebarIdeal;
    double middle = middleIdeal;

    // Both widths held to their limits; a value that is not a number gives the ideal width.
    ColumnWidths clamped() const;
    // The saved form: the two widths in whole points.
    std::vector<std::string> encoded() const;
    // Nothing saved, or not two numbers: the ideal widths.
    static ColumnWidths decoded(const std::optional<std::vector<std::string>>& saved);

    friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};

}  // namespace corvane
