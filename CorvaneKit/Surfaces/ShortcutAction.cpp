/*
 * Answers every question about a shortcut action from one constant table. An action's numeric
 * value picks its row, and the row holds its id, texts, section, menu glyphs and a tagged link to
 * a narrower command. The four command getters read that link and give a value only when the tag
 * names their own enumeration. Reading an id back scans the same table, so both directions agree.
 * A second array lists the bare actions, and the enum, the table and that array must keep the same
 * order.
 */
#include "Surfaces/ShortcutAction.h"

#include <array>

#include "Support/LinuxWording.h"

namespace corvane {

namespace {

// Says which enumeration a row's targetCase belongs to. A row has one tag, so an action can never
// stand for two commands; none marks the actions without a narrower command.
enum class Target : std::uint8_t { none, triage, list, goTo, reader };

struct Entry {
    ShortcutAction action;
    // Text saved under an id is read back by exact match, so changing one here makes shortcuts
    // stored under the old id unreadable.
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    ShortcutGroup group;
    std::string_view menu;  // glyphs as the product writes them; empty when there is no menu key
    Target target;
    // Means nothing without the tag beside it. The zero in rows tagged none is filler, yet zero is
    // also a real case: in ReaderCommand it is toggleQuoted. The tag must therefore be checked
    // before this number is cast back.
    std::uint8_t targetCase;  // the case of the target enumeration
};

constexpr std::array<Entry, 36> kEntries{{
    {ShortcutAction::next, "next", "Next Message", "chevron.down", ShortcutGroup::list, "\u2193",
     Target::triage, static_cast<std::uint8_t>(TriageAction::next)},
    {ShortcutAction::previous, "previous", "Previous Message", "chevron.up", ShortcutGroup::list, "\u2191",
     Target::triage, static_cast<std::uint8_t>(TriageAction::previous)},
    {ShortcutAction::goToInbox, "goToInbox", "Go to Inbox", "tray", ShortcutGroup::list, "", Target::goTo,
     static_cast<std::uint8_t>(GoToDestination::inbox)},
    {ShortcutAction::search, "search", "Search", "magnifyingglass", ShortcutGroup::list, "\u2325\u2318F",
     Target::none, 0},
    {ShortcutAction::undo, "undo", "Undo", "arrow.uturn.backward", ShortcutGroup::list, "\u2318Z",
     Target::triage, static_cast<std::uint8_t>(TriageAction::undo)},
    {ShortcutAction::cheatSheet, "cheatSheet", "Keyboard Shortcuts", "keyboard", ShortcutGroup::list,
     "\u2318/", Target::none, 0},
    {ShortcutAction::archive, "archive", "Archive", "archivebox", ShortcutGroup::reader, "\u2303\u2318A",
     Target::triage, static_cast<std::uint8_t>(TriageAction::archive)},
    {ShortcutAction::delete_, "delete", "Move to Trash", "trash", ShortcutGroup::reader, "\u2318\u232B",
     Target::triage, static_cast<std::uint8_t>(TriageAction::delete_)},
    {ShortcutAction::star, "star", "Star", "star", ShortcutGroup::reader, "\u21E7\u2318L", Target::triage,
     static_cast<std::uint8_t>(TriageAction::star)},
    {ShortcutAction::toggleRead, "toggleRead", "Mark Read / Unread", "envelope.open", ShortcutGroup::reader,
     "\u21E7\u2318U", Target::triage, static_cast<std::uint8_t>(TriageAction::toggleRead)},
    {ShortcutAction::snooze, "snooze", "Snooze", "moon.zzz", ShortcutGroup::reader, "", Target::triage,
     static_cast<std::uint8_t>(TriageAction::snooze)},
    {ShortcutAction::replyLater, "replyLater", "Reply Later", "arrowshape.turn.up.left.circle",
     ShortcutGroup::reader, "", Target::triage, static_cast<std::uint8_t>(TriageAction::replyLater)},
    {ShortcutAction::setAside, "setAside", "Set Aside", "tray.and.arrow.down", ShortcutGroup::reader, "",
     Target::triage, static_cast<std::uint8_t>(TriageAction::setAside)},
    {ShortcutAction::reply, "reply", "Reply", "arrowshape.turn.up.left", ShortcutGroup::compose, "\u2318R",
     Target::triage, static_cast<std::uint8_t>(TriageAction::reply)},
    {ShortcutAction::replyAll, "replyAll", "Reply All", "arrowshape.turn.up.left.2", ShortcutGroup::compose,
     "\u21E7\u2318R", Target::triage, static_cast<std::uint8_t>(TriageAction::replyAll)},
    {ShortcutAction::forward, "forward", "Forward", "arrowshape.turn.up.right", ShortcutGroup::compose,
     "\u21E7\u2318F", Target::none, 0},
    {ShortcutAction::compose, "compose", "New Message", "square.and.pencil", ShortcutGroup::compose,
     "\u2318N", Target::none, 0},
    {ShortcutAction::moveToFolder, "moveToFolder", "Move to Folder", "folder", ShortcutGroup::reader,
     "\u21E7\u2318M", Target::list, static_cast<std::uint8_t>(ListAction::moveToFolder)},
    {ShortcutAction::junk, "junk", "Move to Junk", "xmark.bin", ShortcutGroup::reader, "\u21E7\u2318J",
     Target::list, static_cast<std::uint8_t>(ListAction::junk)},
    {ShortcutAction::pin, "pin", "Pin", "pin", ShortcutGroup::reader, "", Target::list,
     static_cast<std::uint8_t>(ListAction::pin)},
    {ShortcutAction::mute, "mute", "Mute", "bell.slash", ShortcutGroup::reader, "", Target::list,
     static_cast<std::uint8_t>(ListAction::mute)},
    {ShortcutAction::extendDown, "extendDown", "Extend Selection Down", "chevron.down.2", ShortcutGroup::list,
     "\u21E7\u2193", Target::list, static_cast<std::uint8_t>(ListAction::extendDown)},
    {ShortcutAction::extendUp, "extendUp", "Extend Selection Up", "chevron.up.2", ShortcutGroup::list,
     "\u21E7\u2191", Target::list, static_cast<std::uint8_t>(ListAction::extendUp)},
    {ShortcutAction::noReplyNeeded, "noReplyNeeded", "Doesn\u2019t Need a Reply", "checkmark.bubble",
     ShortcutGroup::reader, "", Target::none, 0},
    {ShortcutAction::goToSnoozed, "goToSnoozed", "Go to Snoozed", "moon.zzz", ShortcutGroup::list, "",
     Target::goTo, static_cast<std::uint8_t>(GoToDestination::snoozed)},
    {ShortcutAction::goToDrafts, "goToDrafts", "Go to Drafts", "doc", ShortcutGroup::list, "", Target::goTo,
     static_cast<std::uint8_t>(GoToDestination::drafts)},
    {ShortcutAction::goToToReply, "goToToReply", "Go to To Reply", "arrowshape.turn.up.left",
     ShortcutGroup::list, "", Target::goTo, static_cast<std::uint8_t>(GoToDestination::toReply)},
    {ShortcutAction::goToFlagged, "goToFlagged", "Go to Flagged", "flag", ShortcutGroup::list, "",
     Target::goTo, static_cast<std::uint8_t>(GoToDestination::flagged)},
    {ShortcutAction::toggleQuoted, "toggleQuoted", "Show / Hide Quoted Text", "text.quote",
     ShortcutGroup::reader, "", Target::reader, static_cast<std::uint8_t>(ReaderCommand::toggleQuoted)},
    {ShortcutAction::toggleMessage, "toggleMessage", "Expand / Collapse Message", "rectangle.expand.vertical",
     ShortcutGroup::reader, "", Target::reader, static_cast<std::uint8_t>(ReaderCommand::toggleMessage)},
    {ShortcutAction::expandAll, "expandAll", "Expand All Messages", "arrow.up.and.down.text.horizontal",
     ShortcutGroup::reader, "", Target::reader, static_cast<std::uint8_t>(ReaderCommand::expandAll)},
    {ShortcutAction::collapseAll, "collapseAll", "Collapse All Messages", "rectangle.compress.vertical",
     ShortcutGroup::reader, "", Target::reader, static_cast<std::uint8_t>(ReaderCommand::collapseAll)},
    {ShortcutAction::unreadOnly, "unreadOnly", "Unread Only", "envelope.badge", ShortcutGroup::list, "",
     Target::none, 0},
    {ShortcutAction::openInNewWindow, "openInNewWindow", "Open in New Window", "macwindow.badge.plus",
     ShortcutGroup::reader, "\u2318O", Target::none, 0},
    {ShortcutAction::allProfiles, "allProfiles", "All Profiles", "square.grid.2x2", ShortcutGroup::list,
     "\u23030", Target::none, 0},
    {ShortcutAction::toggleProfileStamps, "toggleProfileStamps", "Show / Hide Profiles", "rectangle.grid.2x2",
     ShortcutGroup::list, "\u2325\u23180", Target::none, 0},
}};

// Kept apart from the table so that allCases() can hand out a contiguous span of plain actions.
// Its order is what callers iterate in, so it must repeat the enum's order; the compiler checks
// the count but not the sequence.
constexpr std::array<ShortcutAction, 36> kShortcutActionCases{
    ShortcutAction::next,         ShortcutAction::previous,
    ShortcutAction::goToInbox,    ShortcutAction::search,
    ShortcutAction::undo,         ShortcutAction::cheatSheet,
    ShortcutAction::archive,      ShortcutAction::delete_,
    ShortcutAction::star,         ShortcutAction::toggleRead,
    ShortcutAction::snooze,       ShortcutAction::replyLater,
    ShortcutAction::setAside,     ShortcutAction::reply,
    ShortcutAction::replyAll,     ShortcutAction::forward,
    ShortcutAction::compose,      ShortcutAction::moveToFolder,
    ShortcutAction::junk,         ShortcutAction::pin,
    ShortcutAction::mute,         ShortcutAction::extendDown,
    ShortcutAction::extendUp,     ShortcutAction::noReplyNeeded,
    ShortcutAction::goToSnoozed,  ShortcutAction::goToDrafts,
    ShortcutAction::goToToReply,  ShortcutAction::goToFlagged,
    ShortcutAction::toggleQuoted, ShortcutAction::toggleMessage,
    ShortcutAction::expandAll,    ShortcutAction::collapseAll,
    ShortcutAction::unreadOnly,   ShortcutAction::openInNewWindow,
    ShortcutAction::allProfiles,  ShortcutAction::toggleProfileStamps};

// Looks the row up without searching and without a bounds check: undo has the value 4 and reads
// the fifth row. A value outside the 36 cases, made by a cast, would read past the table.
const Entry& entry(ShortcutAction action) { return kEntries[static_cast<std::size_t>(action)]; }

}  // namespace

std::string_view ShortcutAction::rawValue() const { return entry(*this).raw; }

// The comparison is exact and case-sensitive: "delete" gives delete_, while "Delete" and "delete_"
// give nullopt. The JSON codec reads through this method, so a nullopt here becomes its "unknown
// case" error.
std::optional<ShortcutAction> ShortcutAction::fromRawValue(std::string_view text) {
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.action;
    return std::nullopt;
}

// The span points at a constant array with static storage, so callers may keep it for the life of
// the program.
std::span<const ShortcutAction> ShortcutAction::allCases() { return kShortcutActionCases; }

// The views returned here refer to string literals and stay valid after the action itself is gone.
std::string_view ShortcutAction::title() const { return entry(*this).title; }
std::string_view ShortcutAction::symbolName() const { return entry(*this).symbol; }
ShortcutGroup ShortcutAction::group() const { return entry(*this).group; }

std::optional<std::string> ShortcutAction::menuShortcutText() const {
    const std::string_view glyphs = entry(*this).menu;
    // Leaves before the conversion, so that an action without a menu key gives nullopt and callers
    // need not test for empty text.
    if (glyphs.empty()) return std::nullopt;
    return LinuxWording::menuKeys(glyphs);
}

// Undoes the cast made in the table: the tag proves that the number came from a TriageAction case,
// so casting it back gives that same case. For archive this yields TriageAction::archive; for
// junk, tagged list, it yields nullopt.
std::optional<TriageAction> ShortcutAction::triageAction() const {
    const Entry& e = entry(*this);
    if (e.target != Target::triage) return std::nullopt;
    return static_cast<TriageAction::Value>(e.targetCase);
}

std::optional<ListAction> ShortcutAction::listAction() const {
    const Entry& e = entry(*this);
    if (e.target != Target::list) return std::nullopt;
    return static_cast<ListAction::Value>(e.targetCase);
}

// The names on the two sides can differ, since the table decides the pairing: goToToReply leads to
// GoToDestination::toReply.
std::optional<GoToDestination> ShortcutAction::goToDestination() const {
    const Entry& e = entry(*this);
    if (e.target != Target::goTo) return std::nullopt;
    return static_cast<GoToDestination::Value>(e.targetCase);
}

std::optional<ReaderCommand> ShortcutAction::readerCommand() const {
    const Entry& e = entry(*this);
    // Without this test, search, whose row holds a filler zero, would come out as toggleQuoted.
    // With it, expandAll passes, and its stored 2 turns back into ReaderCommand::expandAll.
    if (e.target != Target::reader) return std::nullopt;
    return static_cast<ReaderCommand::Value>(e.targetCase);
}

}  // namespace corvane
