/*
 * Pins which triage action a typed character stands for, and the names and labels of those
 * actions. The keymap takes the typed text together with the Shift state and answers with an
 * action or nothing, and handledCharacters has to agree with it: each character listed there must
 * yield an action.
 */
#include "Surfaces/TriageKeymap.h"

#include <gtest/gtest.h>

#include <set>

namespace corvane {
namespace {

TEST(TriageKeymap, MapsOneTypedKeyToItsAction) {
    struct Case {
        std::string_view typed;
        bool shift;
        std::optional<TriageAction> expected;
    };
    // Shift may show in the letter's case or in the flag, and either one turns r into replyAll.
    // For e it makes no difference. "3" counts only with Shift, where it stands for "#". Empty
    // text and text of more than one character map to nothing.
    const Case cases[] = {
        {"", false, std::nullopt},           {"ee", false, std::nullopt},
        {"3", false, std::nullopt},          {"3", true, TriageAction::delete_},
        {"#", false, TriageAction::delete_}, {"#", true, TriageAction::delete_},
        {"r", false, TriageAction::reply},   {"R", false, TriageAction::replyAll},
        {"R", true, TriageAction::replyAll}, {"r", true, TriageAction::replyAll},
        {"E", false, TriageAction::archive}, {"E", true, TriageAction::archive},
        {"B", false, TriageAction::snooze},  {"x", false, std::nullopt},
        {"1", false, std::nullopt},          {" ", false, std::nullopt},
        {"e\xCC\x81", false, std::nullopt},  // é as e and a combining accent: one character, not "e"
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriageKeymap::action(c.typed, c.shift), c.expected) << c.typed << c.shift;
}

TEST(TriageKeymap, HandledCharactersReachEveryActionButTheCommandBar) {
    // The 23 characters share 12 actions, so several actions are reached by more than one, as
    // archive is by e and E.
    EXPECT_EQ(TriageKeymap::handledCharacters.size(), 23u);
    std::set<TriageAction::Value> reached;
    for (const char c : TriageKeymap::handledCharacters) {
        // The view needs its explicit length of 1, because a lone char has no terminator after it.
        const auto action = TriageKeymap::action(std::string_view(&c, 1), false);
        ASSERT_TRUE(action) << c;
        reached.insert(*action);
    }
    EXPECT_EQ(reached.size(), 12u);
    EXPECT_FALSE(reached.contains(TriageAction::commandBar));
}

TEST(TriageAction, NamesTitlesAndLabels) {
    // These 13 are the 12 reached through the keymap plus the command bar.
    ASSERT_EQ(TriageAction::allCases().size(), 13u);
    EXPECT_EQ(TriageAction::fromRawValue("replyAll"), TriageAction::replyAll);
    EXPECT_EQ(TriageAction::fromRawValue("delete"), TriageAction::delete_);
    for (const std::string_view text : {"ReplyAll", "reply All", "delete_"})
        EXPECT_FALSE(TriageAction::fromRawValue(text));
    EXPECT_EQ(TriageAction(TriageAction::snooze).title(), "Snooze\u2026");
    EXPECT_EQ(TriageAction(TriageAction::replyAll).keyLabel(), "\u21E7R");
    EXPECT_EQ(TriageAction(TriageAction::commandBar).keyLabel(), "Ctrl+K");
}

}  // namespace
}  // namespace corvane
