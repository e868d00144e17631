#include "MainWindow/core/ColumnWidths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane {

namespace {

double heldWidth(double value, double minimum, double ideal, double maximum) {
    return std::isfinite(value) ? std::clamp(std::round(value), minimum, maximum) : ideal;
}

std::optional<double> savedWidth(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return double(value);
}

}  // namespace

ColumnWidths ColumnWidths::clamped() const {
    return {heldWidth(sidebar, sidebarMinimum, sidebarIdeal, sidebarMaximum),
            heldWidth(middle, middleMinimum, middleIdeal, middleMaximum)};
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
