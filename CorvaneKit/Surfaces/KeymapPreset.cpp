/*
 * Gives the built-in presets their stored names, their wording and their key tables. Names and
 * summaries come from kEntries, indexed by the enum value, while keymap() builds a new Keymap from
 * literal texts on every call. Those texts follow the rules of KeySequence, so "R" is Shift-R and
 * "gi" is G then I. Several summaries quote keys from the tables, so a changed binding can call
 * for a changed summary.
 */
#include "Surfaces/KeymapPreset.h"

#include <array>

#include <fmt/format.h>

#include "Support/LinuxWording.h"

namespace corvane {

namespace {

// The views refer to string literals, which last as long as the program, so rawValue() and
// displayName() can hand them out without copying.
struct Entry {
    KeymapPreset preset;
    std::string_view raw;
    std::string_view name;
    std::string_view summary;
};

// The rows must stand in enum order, because value_ is used directly as the index: outlook has the
// value 4 and reads the fifth row. A preset put in the middle of the enum needs its row at the
// same place, or the presets after it take on their neighbours' names.
constexpr std::array<Entry, 6> kEntries{{
    {KeymapPreset::corvane, "corvane", "Corvane",
     "Single keys for fast triage: E archives, H snoozes, L is Reply Later, V moves."},
    {KeymapPreset::gmail, "gmail", "Gmail",
     "Gmail\u2019s keys: E archives, # deletes, G then I goes to the inbox."},
    {KeymapPreset::superhuman, "superhuman", "Superhuman",
     "Superhuman\u2019s keys: E marks done, H reminds you, Z undoes."},
    {KeymapPreset::appleMail, "appleMail", "Apple Mail", ""},  // names a menu key: see summary()
    {KeymapPreset::outlook, "outlook", "Outlook",
     "Outlook\u2019s keys: N writes, Q marks read, \u21E7F forwards."},
    {KeymapPreset::custom, "custom", "Custom", "Choose your own keys below."},
}};

// allCases() exposes this array and not kEntries, so a new preset has to be entered in both.
constexpr std::array<KeymapPreset, 6> kKeymapPresetCases{KeymapPreset::corvane,    KeymapPreset::gmail,
                                             KeymapPreset::superhuman, KeymapPreset::appleMail,
                                             KeymapPreset::outlook,    KeymapPreset::custom};

}  // namespace

std::string_view KeymapPreset::rawValue() const { return kEntries[value_].raw; }

std::optional<KeymapPreset> KeymapPreset::fromRawValue(std::string_view text) {
    // The match is exact and case-sensitive: "appleMail" is found, "applemail" gives nullopt.
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.preset;
    return std::nullopt;
}

std::span<const KeymapPreset> KeymapPreset::allCases() { return kKeymapPresetCases; }

std::string_view KeymapPreset::displayName() const { return kEntries[value_].name; }

std::string KeymapPreset::summary() const {
    // This text is put together at run time because its menu key goes through
    // LinuxWording::menuKeys first. The summary in the preset's row is empty, so without this
    // branch the line would be blank.
    if (value_ == appleMail)
        return fmt::format("No single keys. Use the menu shortcuts, like {} to reply.",
                           LinuxWording::menuKeys("\u2318R"));
    return std::string(kEntries[value_].summary);
}

// An empty keymap and nullopt are different answers: appleMail has a table that binds nothing,
// custom has no table at all. Callers must test the optional before they use it.
std::optional<Keymap> KeymapPreset::keymap() const {
    switch (value_) {
        case corvane:
            // validating() drops a bad text silently and looks for no clashes, so a slip such as
            // "gii" would just leave goToInbox unbound. No action takes "g" alone, since that
            // would be a proper prefix of "gi", "gs", "gd", "gt" and "gf". In a list with two keys
            // the first is the one displayed: snooze shows "H", not "B".
            return Keymap::validating({
                {ShortcutAction::next, {"j"}},         {ShortcutAction::previous, {"k"}},
                {ShortcutAction::goToInbox, {"gi"}},   {ShortcutAction::search, {"/"}},
                {ShortcutAction::undo, {"z"}},         {ShortcutAction::cheatSheet, {"?"}},
                {ShortcutAction::archive, {"e"}},      {ShortcutAction::delete_, {"#"}},
                {ShortcutAction::star, {"s"}},         {ShortcutAction::toggleRead, {"u"}},
                {ShortcutAction::snooze, {"h", "b"}},  {ShortcutAction::replyLater, {"l"}},
                {ShortcutAction::setAside, {"a"}},     {ShortcutAction::reply, {"r"}},
                {ShortcutAction::replyAll, {"R"}},     {ShortcutAction::forward, {"f"}},
                {ShortcutAction::compose, {"c"}},      {ShortcutAction::moveToFolder, {"v"}},
                {ShortcutAction::junk, {"!"}},         {ShortcutAction::pin, {"p"}},
                {ShortcutAction::mute, {"m"}},         {ShortcutAction::extendDown, {"J"}},
                {ShortcutAction::extendUp, {"K"}},     {ShortcutAction::noReplyNeeded, {"n"}},
                {ShortcutAction::goToSnoozed, {"gs"}}, {ShortcutAction::goToDrafts, {"gd"}},
                {ShortcutAction::goToToReply, {"gt"}}, {ShortcutAction::goToFlagged, {"gf"}},
                {ShortcutAction::toggleQuoted, {"q"}}, {ShortcutAction::toggleMessage, {"o"}},
                {ShortcutAction::expandAll, {";"}},    {ShortcutAction::collapseAll, {":"}},
                {ShortcutAction::unreadOnly, {"U"}},
            });
        case gmail:
            // Case matters when comparing tables: toggleRead is "U" (Shift-U) here but "u" in the
            // corvane table, where "U" is unreadOnly.
            return Keymap::validating({
                {ShortcutAction::next, {"j"}},        {ShortcutAction::previous, {"k"}},
                {ShortcutAction::goToInbox, {"gi"}},  {ShortcutAction::search, {"/"}},
                {ShortcutAction::undo, {"z"}},        {ShortcutAction::cheatSheet, {"?"}},
                {ShortcutAction::archive, {"e"}},     {ShortcutAction::delete_, {"#"}},
                {ShortcutAction::star, {"s"}},        {ShortcutAction::toggleRead, {"U"}},
                {ShortcutAction::snooze, {"b"}},      {ShortcutAction::reply, {"r"}},
                {ShortcutAction::replyAll, {"a"}},    {ShortcutAction::forward, {"f"}},
                {ShortcutAction::compose, {"c"}},     {ShortcutAction::moveToFolder, {"v"}},
                {ShortcutAction::junk, {"!"}},        {ShortcutAction::mute, {"m"}},
                {ShortcutAction::goToDrafts, {"gd"}}, {ShortcutAction::toggleMessage, {"o"}},
                {ShortcutAction::expandAll, {";"}},   {ShortcutAction::collapseAll, {":"}},
            });
        case superhuman:
            // The same chord can mean different things in two presets: "gs" goes to flagged here,
            // but to snoozed in the corvane table.
            return Keymap::validating({
                {ShortcutAction::next, {"j"}},         {ShortcutAction::previous, {"k"}},
                {ShortcutAction::goToInbox, {"gi"}},   {ShortcutAction::search, {"/"}},
                {ShortcutAction::undo, {"z"}},         {ShortcutAction::cheatSheet, {"?"}},
                {ShortcutAction::archive, {"e"}},      {ShortcutAction::delete_, {"#"}},
                {ShortcutAction::star, {"s"}},         {ShortcutAction::toggleRead, {"u"}},
                {ShortcutAction::snooze, {"h"}},       {ShortcutAction::reply, {"r"}},
                {ShortcutAction::replyAll, {"a"}},     {ShortcutAction::forward, {"f"}},
                {ShortcutAction::compose, {"c"}},      {ShortcutAction::moveToFolder, {"v"}},
                {ShortcutAction::junk, {"!"}},         {ShortcutAction::mute, {"m"}},
                {ShortcutAction::goToSnoozed, {"gh"}}, {ShortcutAction::goToDrafts, {"gd"}},
                {ShortcutAction::goToFlagged, {"gs"}},
            });
        case outlook:
            // Actions not listed, such as next and previous, stay unbound, and primary() returns
            // nullopt for them. "q" stands before "u" so that displayKey() gives "Q", the key the
            // summary names.
            return Keymap::validating({
                {ShortcutAction::search, {"/"}},
                {ShortcutAction::cheatSheet, {"?"}},
                {ShortcutAction::archive, {"e"}},
                {ShortcutAction::toggleRead, {"q", "u"}},
                {ShortcutAction::reply, {"r"}},
                {ShortcutAction::replyAll, {"R"}},
                {ShortcutAction::forward, {"F"}},
                {ShortcutAction::compose, {"n"}},
            });
        case appleMail:
            return Keymap::nonEmptyBindings({});
        case custom:
            return std::nullopt;
    }
    // Reached only if value_ holds none of the enumerators handled above.
    return std::nullopt;
}

}  // namespace corvane
