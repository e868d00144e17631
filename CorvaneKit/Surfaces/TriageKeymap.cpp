/*
 * Turns one typed character into a triage action, first matching the two delete spellings as
 * typed, then folding case and switching on the resulting ASCII letter.
 */
#include "Surfaces/TriageKeymap.h"

#include <string>

#include "Support/Text.h"

namespace corvane::TriageKeymap {

std::optional<TriageAction> action(std::string_view typed, bool shift) {
    if (text::characterCount(typed) != 1) return std::nullopt;
    if (typed == "#") return TriageAction::delete_;
    // A "3" without Shift falls through to the switch's default and gives nothing.
    if (typed == "3" && shift) return TriageAction::delete_;
    // Unicode lower-casing: the Kelvin sign lower-cases to "k".
    const std::string lower = text::lowercased(typed);
    if (lower.size() != 1) return std::nullopt;  // every key of the map is ASCII
    switch (lower.front()) {
        case 'e':
            return TriageAction::archive;
        case 'h':
        case 'b':
            return TriageAction::snooze;
        case 'r':
            // Testing the typed text as well as the flag covers a capital that arrives without
            // Shift, such as with Caps Lock: "R" with shift false still gives replyAll.
            return shift || typed == "R" ? TriageAction::replyAll : TriageAction::reply;
        case 's':
            return TriageAction::star;
        case 'j':
            return TriageAction::next;
        case 'k':
            return TriageAction::previous;
        case 'l':
            return TriageAction::replyLater;
        case 'a':
            return TriageAction::setAside;
        case 'u':
            return TriageAction::toggleRead;
        case 'z':
            return TriageAction::undo;
        default:
            return std::nullopt;
    }
}

}  // namespace corvane::TriageKeymap
