/*
 * Checks the rows a cheat sheet builds from a keymap: which actions get a row, in what order, and
 * with what key text. Each test loads a preset keymap, hands it to CheatSheet and finds rows by
 * title, so the titles act as lookup keys as well as expected values. Together the tests pin the
 * rule that a row needs a key of its own or a menu key, and that the spoken text joins the two
 * when both exist.
 */
#include "Surfaces/CheatSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Surfaces/KeymapPreset.h"

namespace corvane {
namespace {

// The title must be in the section. The result refers into section.rows, so callers keep the
// section in a named variable while they read the row.
const CheatSheet::Row& rowTitled(const CheatSheet::Section& section, std::string_view title) {
    const auto found = std::find_if(section.rows.begin(), section.rows.end(),
                                    [&](const CheatSheet::Row& r) { return r.title == title; });
    EXPECT_NE(found, section.rows.end()) << title;
    return *found;
}

std::vector<std::string> titles(const CheatSheet::Section& section) {
    std::vector<std::string> out;
    for (const auto& row : section.rows) out.push_back(row.title);
    return out;
}

TEST(CheatSheet, RowsOfTheAppsOwnPreset) {
    const auto sections = CheatSheet::sections(*KeymapPreset(KeymapPreset::corvane).keymap());
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].group, ShortcutGroup::list);
    EXPECT_EQ(sections[2].group, ShortcutGroup::compose);

    using Row = CheatSheet::Row;
    EXPECT_EQ(rowTitled(sections[2], "Reply"),
              (Row{"Reply", "arrowshape.turn.up.left", {"R"}, "Ctrl+R", "R, or Ctrl+R"}));
    EXPECT_EQ(rowTitled(sections[1], "Snooze"),
              (Row{"Snooze", "moon.zzz", {"H", "B"}, std::nullopt, "H, or B"}));
    EXPECT_EQ(rowTitled(sections[0], "Go to Inbox").spoken, "G then I");
    EXPECT_EQ(rowTitled(sections[0], "Go to Inbox").keys, std::vector<std::string>{"G I"});
    EXPECT_EQ(rowTitled(sections[1], "Open in New Window"),
              (Row{"Open in New Window", "macwindow.badge.plus", {}, "Ctrl+O", "Ctrl+O"}));
    // A range row has no keys of its own and speaks its menu keys in words, "Control 1 to Control
    // 9", while the spoken text for Reply keeps "Ctrl+R" as written.
    EXPECT_EQ(
        rowTitled(sections[0], "Favourites 1\u20139"),
        (Row{"Favourites 1\u20139", "star.square", {}, "Ctrl+1\u2026Ctrl+9", "Control 1 to Control 9"}));
    EXPECT_EQ(rowTitled(sections[0], "Profile 1\u20139").spoken, "Alt 1 to Alt 9");
    EXPECT_EQ(rowTitled(sections[2], "Send & Archive").spoken, "Control Shift Return");

    // Declaration order, not keymap order; menu-only actions, then the menu rows, last.
    const std::vector<std::string> list = titles(sections[0]);
    const std::vector<std::string> tail(list.end() - 8, list.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Go to Flagged", "Unread Only", "All Profiles",
                                              "Show / Hide Profiles", "Command Bar", "Get New Mail",
                                              "Favourites 1\u20139", "Profile 1\u20139"}));
}

TEST(CheatSheet, RowsWithoutKeys) {
    Keymap keymap = *KeymapPreset(KeymapPreset::corvane).keymap();
    // Clearing the key leaves the row in place, because Reply still has its menu key. Only the key
    // list empties, and the spoken text shrinks from "R, or Ctrl+R" to "Ctrl+R".
    keymap.set(std::nullopt, ShortcutAction::reply);
    const auto compose = CheatSheet::section(ShortcutGroup::compose, keymap);
    EXPECT_EQ(rowTitled(compose, "Reply").keys, std::vector<std::string>{});
    EXPECT_EQ(rowTitled(compose, "Reply").spoken, "Ctrl+R");

    // pin has no key under gmail and no menu key: no row.
    const auto reader =
        CheatSheet::section(ShortcutGroup::reader, *KeymapPreset(KeymapPreset::gmail).keymap());
    const std::vector<std::string> readerTitles = titles(reader);
    EXPECT_EQ(std::count(readerTitles.begin(), readerTitles.end(), "Pin"), 0);

    // With no single keys only menu keys remain, and every section ends with its menu rows.
    const auto bare = CheatSheet::sections(*KeymapPreset(KeymapPreset::appleMail).keymap());
    // Stops the test on a wrong count, since the lines below index bare[1] and bare[2].
    ASSERT_EQ(bare.size(), 3u);
    for (const auto& section : bare)
        for (const auto& row : section.rows) EXPECT_TRUE(row.keys.empty() && row.menu) << row.title;
    EXPECT_EQ(titles(bare[1]).back(), "Copy Code");
    EXPECT_EQ(titles(bare[2]).back(), "Attach Files");
}

}  // namespace
}  // namespace corvane
