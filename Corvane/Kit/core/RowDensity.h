#pragma once
// The three list-row densities of the list settings.
#include <optional>
#include <string_view>

namespace corvane {

enum class RowDensity { compact, standard, comfortable };

constexpr std::string_view rawValue(RowDensity density) {
    switch (density) {
        case RowDensity::compact: return "compact";
        case RowDensity::standard: return "standard";
        case RowDensity::comfortable: break;
    }
    return "comfortable";
}

// Exactly one of the three raw values.
constexpr std::optional<RowDensity> rowDensityFromRaw(std::string_view raw) {
    for (auto density : {RowDensity::compact, RowDensity::standard, RowDensity::comfortable}) {
        if (rawValue(density) == raw) return density;
    }
    return std::nullopt;
}

// From the list settings: the compact switch wins; otherwise "standard" is standard and anything
// else, no level included, is comfortable.
constexpr RowDensity rowDensity(std::optional<std::string_view> level, bool compact) {
    if (compact) return RowDensity::compact;
    if (level && *level == "standard") return RowDensity::standard;
    return RowDensity::comfortable;
}

}  // namespace corvane
