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
    static constexpr double readerMinimum = 440;
    static constexpr double divider = 1;

    // How wide each column may be in a window `total` wide whose sidebar is `sidebar` wide (0
    // while hidden), so that the columns never reach past the window's edge: the middle column
    // gives way first, then the sidebar, each down to its minimum; what is still too wide comes
    // off the reader's minimum, whose header then makes do with less.
    struct Limits {
        double sidebarMaximum = ColumnWidths::sidebarMaximum;
        double middleMaximum = ColumnWidths::middleMaximum;
        double readerMinimum = ColumnWidths::readerMinimum;
        friend bool operator==(const Limits&, const Limits&) = default;
    };
    static Limits limits(double total, double sidebar);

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
