#pragma once
// One command of the command bar, as the app's catalogue describes it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct CommandItem {
    std::string id;                       // stable identifier; the record's identity
    std::string title;                    // shown, and searched first
    std::optional<std::string> subtitle;  // searched
    std::vector<std::string> keywords;    // searched
    std::optional<std::string> shortcut;  // key hint; not searched
    std::string symbol;                   // not searched
    std::string section;                  // heading the item is grouped under; not searched
    friend bool operator==(const CommandItem&, const CommandItem&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CommandItem> {
    std::size_t operator()(const corvane::CommandItem& item) const noexcept;
};
