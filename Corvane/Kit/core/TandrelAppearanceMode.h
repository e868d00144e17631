#pragma once
// The person's appearance choice: follow the desktop, always light or always dark. A theme with
// a single palette overrides it.
#include <array>
#include <optional>
#include <string_view>

namespace corvane {

enum class TandrelAppearanceMode { system, light, dark };

inline constexpr std::array<TandrelAppearanceMode, 3> allAppearanceModes = {
    TandrelAppearanceMode::system, TandrelAppearanceMode::light, TandrelAppearanceMode::dark};

// "system", "light", "dark": the stored form.
constexpr std::string_view rawValue(TandrelAppearanceMode mode) {
    switch (mode) {
        case TandrelAppearanceMode::light: return "light";
        case TandrelAppearanceMode::dark: return "dark";
        case TandrelAppearanceMode::system: break;
    }
    return "system";
}

// "System", "Light", "Dark": shown as they are.
constexpr std::string_view title(TandrelAppearanceMode mode) {
    switch (mode) {
        case TandrelAppearanceMode::light: return "Light";
        case TandrelAppearanceMode::dark: return "Dark";
        case TandrelAppearanceMode::system: break;
    }
    return "System";
}

// Exactly the three raw values, case-sensitive.
constexpr std::optional<TandrelAppearanceMode> appearanceModeFromRaw(std::string_view raw) {
    for (auto mode : allAppearanceModes) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

}  // namespace corvane
