/*
 * Pins down how the code settings load from stored JSON, encode back and label themselves. Loading
 * yields settings even for absent text or broken JSON, and a value of the wrong type costs only
 * its own field. Encoding writes all nine keys, and the result must load back equal. The defaults
 * spelled out in the encoding test are the ones the load test falls back to, so a changed default
 * shows up there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Triage/CodeSettings.h"

namespace corvane {
namespace {

// Each field falls back to its own default; a damaged field never spoils the others.
TEST(CodeSettings, LoadReadsEachFieldOnItsOwn) {
    const CodeSettings defaults;
    // Starts from the defaults and changes only the named fields, so each row also checks that the
    // other fields kept theirs.
    const auto with = [](auto change) {
        CodeSettings settings;
        change(settings);
        return settings;
    };
    // For clearClipboardAfter, a negative number is raised to 0, whereas a fraction, a string or a
    // number far too big gives the default of 90. An unknown key such as future is skipped.
    const struct {
        std::optional<std::string> stored;
        CodeSettings expected;
    } cases[] = {
        {std::nullopt, defaults},
        {"", defaults},
        {"{not json", defaults},
        {R"(["card"])", defaults},
        {"{}", defaults},
        {R"({"surface":"pellory"})", with([](CodeSettings& s) { s.surface = CodeSettings::Surface::pellory; })},
        {R"({"surface":"cardd","checkJunk":true,"links":"never"})", with([](CodeSettings& s) {
             // The misspelt surface falls back to its default, while the two good fields beside it
             // are kept.
             s.checkJunk = true;
             s.links = CodeSettings::Links::never;
         })},
        {R"({"surface":null,"fromScreenedSenders":"no","duringQuietHours":0,"markReadOnCopy":false})",
         with([](CodeSettings& s) { s.markReadOnCopy = false; })},
        {R"({"clearClipboardAfter":-5})", with([](CodeSettings& s) { s.clearClipboardAfter = 0; })},
        {R"({"clearClipboardAfter":45})", with([](CodeSettings& s) { s.clearClipboardAfter = 45; })},
        {R"({"clearClipboardAfter":90.5})", defaults},
        {R"({"clearClipboardAfter":"30"})", defaults},
        {R"({"clearClipboardAfter":1e30})", defaults},
        {R"({"surface":"off","forAccountsWithNotificationsOff":false,"digitsInNotifications":true,"future":[1]})",
         with([](CodeSettings& s) {
             s.surface = CodeSettings::Surface::off;
             s.forAccountsWithNotificationsOff = false;
             s.digitsInNotifications = true;
         })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeSettings::load(c.stored), c.expected) << c.stored.value_or("(absent)");
}

TEST(CodeSettings, EncodesAllNineKeysAndLoadsBackEqual) {
    const auto defaults = CodeSettings().encoded();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(
        *defaults,
        R"({"checkJunk":false,"clearClipboardAfter":90,"digitsInNotifications":false,"duringQuietHours":true,)"
        R"("forAccountsWithNotificationsOff":true,"fromScreenedSenders":true,"links":"verified",)"
        R"("markReadOnCopy":true,"surface":"card"})");
    // Filled by position, so the values must follow the order in which the struct declares its
    // fields.
    const CodeSettings changed{CodeSettings::Surface::notification, false, false, false, true, 300,
                               CodeSettings::Links::never,          false, true};
    EXPECT_EQ(CodeSettings::load(*changed.encoded()), changed);

    CodeSettings junk;
    junk.checkJunk = true;
    EXPECT_NE(junk, CodeSettings{});
    // Unequal values may share a hash in general; that this pair differs shows that checkJunk goes
    // into the hash.
    EXPECT_NE(std::hash<CodeSettings>{}(junk), std::hash<CodeSettings>{}(CodeSettings{}));
}

TEST(CodeSettings, TitlesChoicesAndCaptions) {
    EXPECT_EQ(CodeSettings::Surface::allCases().size(), 4u);
    EXPECT_EQ(CodeSettings::Surface(CodeSettings::Surface::pellory).title(), "In Pellory When It's Running");
    EXPECT_EQ(CodeSettings::Surface(CodeSettings::Surface::card).title(), "Corvane Code Card");
    EXPECT_EQ(CodeSettings::Surface(CodeSettings::Surface::notification).title(), "Notification Only");
    EXPECT_EQ(CodeSettings::Links(CodeSettings::Links::verified).title(),
              "Offer When the Sender Is Verified");
    EXPECT_EQ(CodeSettings::Links::fromRawValue("never"), CodeSettings::Links::never);
    // Raw values are case-sensitive: the stored form is card.
    EXPECT_FALSE(CodeSettings::Surface::fromRawValue("Card"));

    // One joined string checks the labels, their number and their order together.
    std::string captions;
    for (const std::int64_t seconds : CodeSettings::clearChoices())
        captions += CodeSettings::clearAfterLabel(seconds) + "|";
    EXPECT_EQ(captions, "30 Seconds|90 Seconds|5 Minutes|Never|");
    // Whole minutes are shown as minutes, 120 / 60 = 2, but 61 leaves a remainder of 1 and stays
    // in seconds.
    EXPECT_EQ(CodeSettings::clearAfterLabel(120), "2 Minutes");
    EXPECT_EQ(CodeSettings::clearAfterLabel(61), "61 Seconds");
    EXPECT_EQ(CodeSettings::clearAfterLabel(59), "59 Seconds");
}

}  // namespace
}  // namespace corvane
