/*
 * Holds the sidebar and middle widths within fixed ranges and turns them into text and back.
 * Encoding and decoding both go through clamped(), so neither a written nor a restored width lies
 * outside its column's range. limits() stands apart: it works out tighter ranges for one window
 * size and leaves the stored widths alone.
 */
#include "MainWindow/core/ColumnWidths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane {

namespace {

double heldWidth(double value, double minimum, double ideal, double maximum) {
    // std::clamp hands a NaN back unchanged, so it is caught first; an infinity also gives the
    // ideal width, not the maximum.
    return std::isfinite(value) ? std::clamp(std::round(value), minimum, maximum) : ideal;
}

std::optional<double> savedWidth(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one integer: "300" is taken, "300px" and "280.5" are refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return double(value);
}

}  // namespace

ColumnWidths ColumnWidths::clamped() const {
    return {heldWidth(sidebar, sidebarMinimum, sidebarIdeal, sidebarMaximum),
            heldWidth(middle, middleMinimum, middleIdeal, middleMaximum)};
}

ColumnWidths::Limits ColumnWidths::limits(double total, double sidebar) {
    if (!std::isfinite(total) || !std::isfinite(sidebar)) return {};
    const double dividers = sidebar > 0 ? 2 * divider : divider;
    Limits limits;
    limits.sidebarMaximum = std::clamp(total - 2 * divider - middleMinimum - readerMinimum, sidebarMinimum, sidebarMaximum);
    limits.middleMaximum = std::clamp(total - dividers - sidebar - readerMinimum, middleMinimum, middleMaximum);
    // At 800 wide with a sidebar of 200, the middle column has 158 left and is raised to 288, so
    // the reader's minimum drops to 800 - 2 - 200 - 288 = 310.
    limits.readerMinimum = std::clamp(total - dividers - sidebar - middleMinimum, 0.0, readerMinimum);
    return limits;
}

std::vector<std::string> ColumnWidths::encoded() const {
    const auto held = clamped();
    return {std::to_string(long(held.sidebar)), std::to_string(long(held.middle))};
}

ColumnWidths ColumnWidths::decoded(const std::optional<std::vector<std::string>>& saved) {
    if (!saved || saved->size() != 2) return {};
    const auto sidebar = savedWidth((*saved)[0]);
    const auto middle = savedWidth((*saved)[1]);
    if (!sidebar || !middle) return {};
    return ColumnWidths{*sidebar, *middle}.clamped();
}

}  // namespace corvane
