#include <gtest/gtest.h>

#include "Settings/core/AccountAppearanceSection.h"

namespace corvane {
namespace {

TEST(AccountAppearanceSection, TypedShortLabelsAreCutOnlyPastFourCharacters) {
    const struct {
        std::string typed;
        std::optional<std::string> stored;
        std::string field;
    } cases[] = {
        {"WORKS", "WORK", "WORK"},     // the fifth character rewrites the field
        {"works", "work", "work"},     // letter case stays
        {" a ", "a", " a "},           // short text stays as typed, blanks and all
        {"A\nB", "AB", "A\nB"},        // a pasted line break is dropped from the label only
        {"  \t  ", std::nullopt, ""},  // five blanks: nothing left, the field empties
        {"", std::nullopt, ""},
        {"\xC3\xA9t\xC3\xA9s!", "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9s"},  // characters, not bytes
    };
    for (const auto& c : cases) {
        AccountAppearanceSection section;
        AccountBadge badge("star", std::nullopt, std::nullopt);
        section.typeLabel(badge, c.typed);
        EXPECT_EQ(badge.shortLabel, c.stored) << c.typed;
        EXPECT_EQ(section.labelText, c.field) << c.typed;
        EXPECT_EQ(badge.symbol, "star") << "the symbol stays";
    }
}

TEST(AccountAppearanceSection, TypedEmojiKeepsOnlyTheEmoji) {
    const std::string house = "\xF0\x9F\x8F\xA0";
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";    // two regional indicators
    const std::string thumbs = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // with a skin tone
    const std::string heartText = "\xE2\x9D\xA4";                   // text-style, no selector
    const std::string heartEmoji = "\xE2\x9D\xA4\xEF\xB8\x8F";      // with the emoji selector
    const struct {
        std::string typed;
        std::optional<std::string> stored;
        std::string field;
    } cases[] = {
        {house + " home", house, house},
        {flag, flag, flag},
        {thumbs, thumbs, thumbs},
        {heartEmoji, heartEmoji, heartEmoji},
        {heartText, std::nullopt, heartText},
        {"W", std::nullopt, "W"},  // a letter is no emoji and stays in the field
        {"7", std::nullopt, "7"},
    };
    for (const auto& c : cases) {
        AccountAppearanceSection section;
        AccountBadge badge(std::nullopt, std::nullopt, "WRK");
        section.typeEmoji(badge, c.typed);
        EXPECT_EQ(badge.emoji, c.stored) << c.typed;
        EXPECT_EQ(section.emojiText, c.field) << c.typed;
        EXPECT_EQ(badge.shortLabel, "WRK");
    }
}

TEST(AccountAppearanceSection, SymbolAndInitialsButtons) {
    AccountAppearanceSection section;
    AccountBadge badge;
    section.show(AccountBadge(std::nullopt, "\xF0\x9F\x8F\xA0", "WRK"));
    EXPECT_EQ(section.emojiText, "\xF0\x9F\x8F\xA0");
    EXPECT_EQ(section.labelText, "WRK");
    badge = AccountBadge(std::nullopt, "\xF0\x9F\x8F\xA0", "WRK");

    // Picking a symbol keeps the emoji; its button shows as the chosen one.
    section.pickSymbol(badge, "heart");
    EXPECT_EQ(badge, AccountBadge("heart", "\xF0\x9F\x8F\xA0", "WRK"));
    const auto buttons = AccountAppearanceSection::symbolButtons(badge);
    ASSERT_EQ(buttons.size(), 12u);
    for (const auto& button : buttons) EXPECT_EQ(button.selected, button.symbol == "heart") << button.symbol;
    EXPECT_FALSE(AccountAppearanceSection::initialsSelected(badge));

    // Initials clear the symbol, the emoji and the Emoji field, and keep the short label; they
    // show as chosen even with a label.
    section.pickInitials(badge);
    EXPECT_EQ(badge, AccountBadge(std::nullopt, std::nullopt, "WRK"));
    EXPECT_EQ(section.emojiText, "");
    EXPECT_EQ(section.labelText, "WRK");
    EXPECT_TRUE(AccountAppearanceSection::initialsSelected(badge));
}

TEST(AccountAppearanceSection, SymbolButtonsAreTitledByTheirSymbols) {
    const auto buttons = AccountAppearanceSection::symbolButtons(AccountBadge());
    EXPECT_EQ(buttons.front().symbol, "briefcase");
    EXPECT_EQ(buttons.front().title, "Briefcase");
    EXPECT_EQ(buttons.back().title, "Bolt");
}

}  // namespace
}  // namespace corvane
