#include "Kit/core/KeycapHint.h"

#include <array>
#include <utility>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> spokenKeys = {{
    {"\u2318", "Command"},
    {"\u21E7", "Shift"},
    {"\u2325", "Option"},
    {"\u2303", "Control"},
    {"\u21A9", "Return"},
    {"\u23CE", "Return"},
    {"\u232B", "Delete"},
    {"\u238B", "Escape"},
    {"\u21E5", "Tab"},
    {"\u2191", "Up Arrow"},
    {"\u2193", "Down Arrow"},
    {"\u2190", "Left Arrow"},
    {"\u2192", "Right Arrow"},
    {" ", "Space"},
    {"\u2423", "Space"},
}};

}  // namespace

std::string KeycapHint::spokenName(std::string_view key) {
    for (const auto& [text, spoken] : spokenKeys) {
        if (text == key) return std::string(spoken);
    }
    return text::uppercased(key);
}

std::string KeycapHint::accessibilityLabel(std::span<const std::string> keys, bool isSequence) {
    std::string label;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) label += isSequence ? " then " : " ";
        label += spokenName(keys[i]);
    }
    return label;
}

std::vector<std::string> KeycapHint::keysFromText(std::string_view text) {
    std::vector<std::string> keys;
    forEachCharacter(text, [&](std::string_view character) { keys.emplace_back(character); });
    return keys;
}

double KeycapHint::horizontalPadding(std::string_view key) {
    int characters = 0;
    forEachCharacter(key, [&](std::string_view) { ++characters; });
    return characters > 1 ? 4 : 0;
}

}  // namespace corvane
