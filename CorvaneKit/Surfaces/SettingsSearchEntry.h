#pragma once
// One searchable setting of the settings window.
#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

struct SettingsSearchEntry {
    std::string id;    // the setting's stable id; the record's identity
    std::string pane;  // the id of the pane that holds it
    std::string title;
    std::vector<std::string> keywords;  // further words it is found under, the pane's title among them
    friend bool operator==(const SettingsSearchEntry&, const SettingsSearchEntry&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SettingsSearchEntry> {
    std::size_t operator()(const corvane::SettingsSearchEntry& e) const noexcept;
};
