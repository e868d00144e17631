/*
 * Checks keyboard work on a list of rows: growing or shrinking a selection from the focused row,
 * choosing the focus after rows are removed, and turning a key with its shift state into an
 * action. Rows are plain id strings in visible order, and a focus of nullopt means that no row has
 * it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MessageList/ListKeymap.h"
#include "MessageList/ListSelection.h"

namespace corvane {
namespace {

using Ids = std::set<std::string>;
using Focus = std::optional<std::string>;

const std::vector<std::string> kRows{"1", "2", "3", "4", "5", "6"};

TEST(ListSelection, ExtendStepByStep) {
    struct Case {
        Ids selected;
        Focus focus;
        std::vector<std::string> rows;
        std::int64_t step;
        Ids expectedSelected;
        Focus expectedFocus;
    };
    // A step selects the row it lands on and not those it jumps: 100 from row 2 gives 2 and 6,
    // without 3 to 5. When the focus is not among the rows, the old selection is dropped and the
    // step enters from one end, at the first row for 1 and the last for -1.
    const std::vector<Case> cases = {
        {{"3"}, "3", kRows, 1, {"3", "4"}, "4"},
        {{"3", "4"}, "4", kRows, 1, {"3", "4", "5"}, "5"},
        {{"3", "4", "5"}, "5", kRows, -1, {"3", "4"}, "4"},  // back over a selected row shrinks
        {{}, "3", kRows, 1, {"3", "4"}, "4"},                // an empty selection starts from the focus
        {{"6"}, "6", kRows, 1, {"6"}, "6"},                  // at the end only the focus row stays
        {{"1", "2"}, "1", kRows, -1, {"1", "2"}, "1"},
        {{"2"}, "2", kRows, 100, {"2", "6"}, "6"},  // clamped
        {{"2"}, "2", kRows, INT64_MIN, {"1", "2"}, "1"},
        {{"x"}, "gone", kRows, -1, {"6"}, "6"},  // focus scrolled away
        {{"x"}, std::nullopt, kRows, 1, {"1"}, "1"},
        {{"x"}, "x", {}, 1, {"x"}, "x"},  // no rows: unchanged
        // Across a section boundary the row ids simply follow the visible order.
        {{"pinned:9"}, "pinned:9", {"pinned:9", "group:a", "row:3"}, 1, {"pinned:9", "group:a"}, "group:a"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto result = ListSelection::extend(c.selected, c.focus, c.rows, c.step);
        EXPECT_EQ(result.selected, c.expectedSelected) << "case " << i;
        EXPECT_EQ(result.focus, c.expectedFocus) << "case " << i;
    }
}

TEST(ListSelection, FocusAfterRemoving) {
    struct Case {
        Ids removed;
        Focus focus;
    };
    // The focus moves to the row after the last removed one, or, if none follows, to the nearest
    // row left above it. Removing 2 and 4 gives 5; removing 6 and 1 also gives 5. If no row is
    // left, or no removed id is among the rows, there is no focus.
    const std::vector<Case> cases = {
        {{"2", "4"}, "5"},          {{"5", "6"}, "4"}, {{"1", "2", "3", "4", "5", "6"}, std::nullopt},
        {{"x", "y"}, std::nullopt}, {{"6", "1"}, "5"}, {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ListSelection::focusAfterRemoving(c.removed, kRows), c.focus);
}

TEST(ListKeymap, KeysToActions) {
    struct Case {
        std::string key;
        bool shifted;
        std::optional<ListAction> action;
    };
    // For j and k a capital counts as shift, so J without the flag extends down just as a shifted
    // j does, while a plain j does nothing.
    const std::vector<Case> cases = {
        {"", false, std::nullopt},
        {"vv", false, std::nullopt},
        {"!", false, ListAction::junk},
        {"!", true, ListAction::junk},
        {"1", true, ListAction::junk},
        {"1", false, std::nullopt},
        {"v", false, ListAction::moveToFolder},
        {"V", true, ListAction::moveToFolder},
        {"P", false, ListAction::pin},
        {"m", true, ListAction::mute},
        {"j", false, std::nullopt},
        {"j", true, ListAction::extendDown},
        {"J", false, ListAction::extendDown},
        {"k", false, std::nullopt},
        {"K", false, ListAction::extendUp},
        {"k", true, ListAction::extendUp},
        {"x", true, std::nullopt},
        {"\xC3\xA9", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListKeymap::action(c.key, c.shifted), c.action) << c.key << c.shifted;

    std::vector<std::string> raw;
    for (const ListAction action : ListAction::allCases()) {
        raw.emplace_back(action.rawValue());
        EXPECT_EQ(ListAction::fromRawValue(action.rawValue()), action);
    }
    // The order of allCases() is compared too, so adding, moving or renaming an action changes
    // this list.
    EXPECT_EQ(raw,
              (std::vector<std::string>{"moveToFolder", "junk", "pin", "mute", "extendDown", "extendUp"}));
    EXPECT_EQ(ListAction::fromRawValue("Junk"), std::nullopt);
    EXPECT_EQ(ListAction(ListAction::extendUp).keyLabel(), "\u21E7K");
    EXPECT_EQ(ListAction(ListAction::moveToFolder).title(), "Move to Folder\u2026");
}

}  // namespace
}  // namespace corvane
