/*
 * Gives each shortcut section its stored name and its heading from one table, found by enum value,
 * and turns a name back into a section by scanning it.
 */
#include "Surfaces/ShortcutGroup.h"

#include <array>

namespace corvane {

namespace {

struct Entry {
    ShortcutGroup value;
    std::string_view raw;
    std::string_view title;
};

// Rows follow the enum, since the value is the index: compose is 2 and reads the third row.
constexpr std::array<Entry, 3> kEntries{{
    {ShortcutGroup::list, "list", "List"},
    {ShortcutGroup::reader, "reader", "Reader"},
    {ShortcutGroup::compose, "compose", "Compose"},
}};

constexpr std::array<ShortcutGroup, 3> kShortcutGroupCases{ShortcutGroup::list, ShortcutGroup::reader,
                                              ShortcutGroup::compose};

}  // namespace

std::string_view ShortcutGroup::rawValue() const { return kEntries[value_].raw; }

// Matches the raw name, not the heading, so "list" is found and "List" gives nullopt.
std::optional<ShortcutGroup> ShortcutGroup::fromRawValue(std::string_view text) {
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.value;
    return std::nullopt;
}

std::span<const ShortcutGroup> ShortcutGroup::allCases() { return kShortcutGroupCases; }

std::string_view ShortcutGroup::title() const { return kEntries[value_].title; }

}  // namespace corvane
