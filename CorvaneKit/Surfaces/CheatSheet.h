#pragma once
// The content of the keyboard-shortcuts overlay: per section, one row for each action that has
// keys or a fixed menu key, then the menu-only shortcuts no keymap can change.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Surfaces/Keymap.h"
#include "Surfaces/ShortcutGroup.h"

namespace corvane::CheatSheet {

struct Row {
    std::string title;  // the row's identity
    std::string symbol;
    std::vector<std::string> keys;    // display texts of the bound sequences, in binding order
    std::optional<std::string> menu;  // the fixed menu key, as this platform writes it
    std::string spoken;               // every key of the row in words
    friend bool operator==(const Row&, const Row&) = default;
};

struct Section {
    ShortcutGroup group;  // identified by the group's raw value
    std::vector<Row> rows;
    friend bool operator==(const Section&, const Section&) = default;
};

// A shortcut that lives only in the menus.
struct MenuRow {
    ShortcutGroup group;
    std::string_view title;
    std::string_view symbol;
    std::string_view menu;  // glyphs as the product writes them, "⌘1…⌘9" for a range
};
std::span<const MenuRow> menuRows();

// The sections list, reader and compose in that order, each left out when it has no rows.
std::vector<Section> sections(const Keymap& keymap);
Section section(ShortcutGroup group, const Keymap& keymap);

}  // namespace corvane::CheatSheet
