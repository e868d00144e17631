/*
 * Ties each list action to its raw name, title and key label through one table. The text getters
 * index that table by the enum value, while parsing a raw name searches it, so a new action needs
 * an enum value, a table row and a place in the case list.
 */
#include "MessageList/ListAction.h"

#include <array>

namespace corvane {

namespace {

struct Entry {
    ListAction action;
    std::string_view raw;
    std::string_view title;
    std::string_view key;
};

// Rows must stand in the order of ListAction::Value: entry() uses the value as an index and never
// looks at the `action` field, so a swapped row would show another action's texts.
constexpr std::array<Entry, 6> kEntries{{
    {ListAction::moveToFolder, "moveToFolder", "Move to Folder\u2026", "V"},
    {ListAction::junk, "junk", "Move to Junk", "!"},
    {ListAction::pin, "pin", "Pin", "P"},
    {ListAction::mute, "mute", "Mute", "M"},
    {ListAction::extendDown, "extendDown", "Extend Selection Down", "\u21E7J"},
    {ListAction::extendUp, "extendUp", "Extend Selection Up", "\u21E7K"},
}};

constexpr std::array<ListAction, 6> kListActionCases{ListAction::moveToFolder, ListAction::junk,
                                           ListAction::pin,          ListAction::mute,
                                           ListAction::extendDown,   ListAction::extendUp};

const Entry& entry(ListAction action) { return kEntries[static_cast<std::size_t>(action)]; }

}  // namespace

std::string_view ListAction::rawValue() const { return entry(*this).raw; }
std::string_view ListAction::title() const { return entry(*this).title; }
std::string_view ListAction::keyLabel() const { return entry(*this).key; }

std::optional<ListAction> ListAction::fromRawValue(std::string_view text) {
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.action;
    return std::nullopt;
}

std::span<const ListAction> ListAction::allCases() { return kListActionCases; }

}  // namespace corvane
