#pragma once
// One entry of a list menu: a command, a divider, a section heading, or a submenu.
#include <string>
#include <vector>

namespace corvane {

struct ListMenuEntry {
    std::string action{};  // empty: a divider, a heading or a submenu
    std::string title{};
    bool enabled = true;
    bool destructive = false;
    bool heading = false;                // a section's title: shown, never chosen
    std::vector<ListMenuEntry> submenu{};  // not empty: the entry opens these
    friend bool operator==(const ListMenuEntry&, const ListMenuEntry&) = default;
};

}  // namespace corvane
