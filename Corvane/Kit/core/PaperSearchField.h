#pragma once
// A complete search box: magnifying glass, borderless field and clear button in the search chrome.
#include <string_view>

namespace corvane {

struct PaperSearchField {
    // Any text, spaces only included, can be cleared.
    static constexpr bool showsClearButton(std::string_view text) { return !text.empty(); }
};

}  // namespace corvane
