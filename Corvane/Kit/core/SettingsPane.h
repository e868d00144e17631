#pragma once
// The panes of the settings window, in sidebar order, with their titles, symbols and subtitles.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvane {

enum class SettingsPane : std::uint8_t {
    general,
    accounts,
    profiles,
    inbox,
    reading,
    writing,
    notifications,
    rules,
    shortcuts,
    privacy,
    security,
    ai,
    storage,
    updates,
};

namespace SettingsPanes {

std::span<const SettingsPane> allCases();
// The raw value is the case name; fromRawValue is exact (letter case matters).
std::string_view rawValue(SettingsPane pane);
std::optional<SettingsPane> fromRawValue(std::string_view raw);
// The shown texts, already in this platform's wording.
std::string_view title(SettingsPane pane);
std::string_view symbol(SettingsPane pane);
std::string_view subtitle(SettingsPane pane);
// The sidebar's four groups, in order.
const std::vector<std::vector<SettingsPane>>& sidebarGroups();

}  // namespace SettingsPanes

}  // namespace corvane
