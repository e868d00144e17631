/*
 * Supplies the id, title and key label of each triage action from one constant table, read by enum
 * value and scanned by id for the way back. The titles are separate from those in ShortcutAction:
 * here snooze and delete_ end in an ellipsis.
 */
#include "Surfaces/TriageAction.h"

#include <array>

#include "Support/LinuxWording.h"

namespace corvane {

namespace {

struct Entry {
    TriageAction action;
    std::string_view raw;
    std::string_view title;
    std::string_view key;  // glyphs for the command bar, which has a menu key only
};

// Each row must sit at the index equal to its action's numeric value, because entry() does not
// compare the action field. A misplaced row would give one action another's title and key.
constexpr std::array<Entry, 13> kEntries{{
    {TriageAction::archive, "archive", "Archive", "E"},
    {TriageAction::snooze, "snooze", "Snooze\u2026", "H"},
    {TriageAction::reply, "reply", "Reply", "R"},
    {TriageAction::replyAll, "replyAll", "Reply All", "\u21E7R"},
    {TriageAction::star, "star", "Star", "S"},
    {TriageAction::next, "next", "Next Message", "J"},
    {TriageAction::previous, "previous", "Previous Message", "K"},
    {TriageAction::delete_, "delete", "Move to Trash\u2026", "#"},
    {TriageAction::replyLater, "replyLater", "Reply Later", "L"},
    {TriageAction::setAside, "setAside", "Set Aside", "A"},
    {TriageAction::toggleRead, "toggleRead", "Mark Read / Unread", "U"},
    {TriageAction::undo, "undo", "Undo", "Z"},
    {TriageAction::commandBar, "commandBar", "Command Bar", "\u2318K"},
}};

constexpr std::array<TriageAction, 13> kTriageActionCases{
    TriageAction::archive,    TriageAction::snooze,   TriageAction::reply,      TriageAction::replyAll,
    TriageAction::star,       TriageAction::next,     TriageAction::previous,   TriageAction::delete_,
    TriageAction::replyLater, TriageAction::setAside, TriageAction::toggleRead, TriageAction::undo,
    TriageAction::commandBar};

const Entry& entry(TriageAction action) { return kEntries[static_cast<std::size_t>(action)]; }

}  // namespace

std::string_view TriageAction::rawValue() const { return entry(*this).raw; }
std::string_view TriageAction::title() const { return entry(*this).title; }

std::string TriageAction::keyLabel() const {
    // Only the command bar's glyphs are converted to this platform's wording. The other labels are
    // returned as written, so replyAll keeps its shift glyph in front of the R.
    if (value_ == commandBar) return LinuxWording::menuKeys(entry(*this).key);
    return std::string(entry(*this).key);
}

// Takes the id, not the enumerator's spelling: "delete" gives delete_, and text that equals no id
// gives nullopt.
std::optional<TriageAction> TriageAction::fromRawValue(std::string_view text) {
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.action;
    return std::nullopt;
}

std::span<const TriageAction> TriageAction::allCases() { return kTriageActionCases; }

}  // namespace corvane
