#pragma once
// The small caption row above a group of rows; given an expanded state it is a disclosure control.
#include <optional>

namespace corvane {

struct SectionHeader {
    static constexpr double minimumHeight = 22;

    // What a click (or the default accessibility action) does.
    struct Toggle {
        enum Kind { nothing, setExpanded, toggleAll };
        Kind kind = nothing;
        bool newState = false;
    };
    // A plain caption does nothing; with Option held and an owner that expands every section it
    // asks the owner (with the inverse of this header's state), else it flips this section only.
    static constexpr Toggle toggle(std::optional<bool> isExpanded, bool optionDown, bool hasToggleAll) {
        if (!isExpanded) return {};
        bool next = !*isExpanded;
        return {optionDown && hasToggleAll ? Toggle::toggleAll : Toggle::setExpanded, next};
    }
    // "expanded", "collapsed", or empty for a plain caption.
    static constexpr const char* accessibilityValue(std::optional<bool> isExpanded) {
        if (!isExpanded) return "";
        return *isExpanded ? "expanded" : "collapsed";
    }
    // The chevron points right, and down (a quarter turn clockwise) while expanded.
    static constexpr double chevronRotation(bool expanded) { return expanded ? 90 : 0; }
};

}  // namespace corvane
