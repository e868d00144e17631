/*
 * Builds the rows of the shortcuts overlay from two sources: the keymap passed in and a fixed
 * table of menu shortcuts. For one group, section walks the actions in allCases order and then
 * appends the table's rows for that group. sections does this for each group and keeps the results
 * that have rows. Results are not cached, so a changed keymap shows once the caller builds the
 * sections again.
 */
#include "Surfaces/CheatSheet.h"

#include <array>

#include "Support/LinuxWording.h"

namespace corvane::CheatSheet {

namespace {

// The spoken column comes from the glyphs through LinuxWording::spokenKeys.
constexpr std::array<MenuRow, 8> kMenuRows{{
    {ShortcutGroup::list, "Command Bar", "command", "\u2318K"},
    {ShortcutGroup::list, "Get New Mail", "arrow.clockwise", "\u21E7\u2318N"},
    {ShortcutGroup::list, "Favourites 1\u20139", "star.square", "\u23181\u2026\u23189"},
    {ShortcutGroup::list, "Profile 1\u20139", "square.grid.2x2", "\u23031\u2026\u23039"},
    {ShortcutGroup::reader, "Copy Code", "number.square", "\u21E7\u2318C"},
    {ShortcutGroup::compose, "Send", "paperplane", "\u2318\u21A9"},
    {ShortcutGroup::compose, "Send & Archive", "paperplane.circle", "\u21E7\u2318\u21A9"},
    {ShortcutGroup::compose, "Attach Files", "paperclip", "\u21E7\u2318A"},
}};

}  // namespace

std::span<const MenuRow> menuRows() { return kMenuRows; }

Section section(ShortcutGroup group, const Keymap& keymap) {
    Section out{group, {}};
    for (const ShortcutAction action : ShortcutAction::allCases()) {
        if (action.group() != group) continue;
        const std::vector<KeySequence> bound = keymap.sequences(action);
        std::optional<std::string> menu = action.menuShortcutText();
        // An unbound action still gets a row when it has a menu key; with neither there is nothing
        // to show.
        if (bound.empty() && !menu) continue;
        // menu is copied here, not moved, because its text is added to spoken below.
        Row row{std::string(action.title()), std::string(action.symbolName()), {}, menu, {}};
        for (const KeySequence& s : bound) {
            row.keys.push_back(s.displayText());
            // The separator goes in only once spoken has text, so two sequences and a menu key
            // read as "first, or second, or menu".
            if (!row.spoken.empty()) row.spoken += ", or ";
            row.spoken += s.spokenText();
        }
        if (menu) {
            if (!row.spoken.empty()) row.spoken += ", or ";
            row.spoken += *menu;
        }
        out.rows.push_back(std::move(row));
    }
    for (const MenuRow& m : kMenuRows) {
        if (m.group != group) continue;
        // keys stays empty because no keymap binding stands behind these rows.
        out.rows.push_back(Row{std::string(m.title),
                               std::string(m.symbol),
                               {},
                               LinuxWording::menuKeys(m.menu),
                               LinuxWording::spokenKeys(m.menu)});
    }
    return out;
}

std::vector<Section> sections(const Keymap& keymap) {
    std::vector<Section> out;
    for (const ShortcutGroup group : ShortcutGroup::allCases()) {
        Section s = section(group, keymap);
        if (!s.rows.empty()) out.push_back(std::move(s));
    }
    return out;
}

}  // namespace corvane::CheatSheet
