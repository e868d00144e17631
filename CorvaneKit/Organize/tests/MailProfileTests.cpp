/*
 * Tests what a mail profile shows and when it is quiet, how profiles and account badges treat odd
 * input, and when profiles are suggested. The moment and the calendar are passed in, so the quiet
 * checks give the same answer whenever they run. Two policies for bad JSON meet here: a profile
 * falls back key by key and needs only its id, while a badge fails on a wrong type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Organize/AccountBadge.h"
#include "Organize/MailProfile.h"
#include "Organize/ProfileSuggestion.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;
using testing::calendarIn;

// A fresh id and the name; the other fields keep their defaults, which the tests build on.
MailProfile named(std::string name) {
    MailProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    return profile;
}

TEST(MailProfile, DisplayNameAndInitials) {
    // Initials take the first letter or digit of at most two words, split at spaces, hyphens and
    // underscores: my-home_lab gives MH and drops lab, and école 2 trois gives É2. A word with no
    // letter or digit is passed over, as with the family emoji, unless nothing else is left. A
    // blank name gets its initial from Untitled.
    const struct {
        const char* name;
        const char* display;
        const char* initials;
    } cases[] = {
        {"   ", "Untitled", "U"},
        {" Side projects ", "Side projects", "SP"},
        {"my-home_lab", "my-home_lab", "MH"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 Family",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467 Family", "F"},
        {"\U0001F3E0", "\U0001F3E0", "\U0001F3E0"},
        {"\u00e9cole 2 trois", "\u00e9cole 2 trois", "\u00c92"},
        {"stra\u00dfe", "stra\u00dfe", "S"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(named(c.name).displayName(), c.display) << c.name;
        EXPECT_EQ(named(c.name).initials(), c.initials) << c.name;
    }
}

TEST(MailProfile, QuietAndCaption) {
    const auto berlin = calendarIn("Europe/Berlin");
    const Date now = at("2026-06-10T06:00:00+02:00");  // a Wednesday
    MailProfile profile = named("Work");
    EXPECT_FALSE(profile.isQuiet(now, *berlin));
    EXPECT_EQ(profile.notificationStatus(now, *berlin), "On");

    profile.quietUntil = at("2026-06-11T07:30:00+02:00");  // another day: only the time shows
    // Minutes since midnight: 1320 is 22:00 and 420 is 07:00. The end comes before the start, so
    // the span runs over midnight; 06:00, minute 360, falls inside it and 12:00, minute 720, does
    // not.
    profile.quietHours = QuietHours(1320, 420, true);
    EXPECT_TRUE(profile.isQuiet(now, *berlin));
    EXPECT_EQ(profile.notificationStatus(now, *berlin),
              "Quiet until 07:30 \u00b7 Quiet 22:00\u201307:00, weekends");

    profile.quietUntil = now;  // not later than the moment: no longer counts
    EXPECT_EQ(profile.notificationStatus(now, *berlin), "Quiet 22:00\u201307:00, weekends");
    EXPECT_TRUE(profile.isQuiet(now, *berlin));  // through the quiet hours
    EXPECT_FALSE(profile.isQuiet(at("2026-06-10T12:00:00+02:00"), *berlin));

    // Equal ends make an empty span, not a whole day, so even 10:00 itself isn't quiet.
    profile.quietHours = QuietHours(600, 600, false);  // never quiet, still shown
    EXPECT_FALSE(profile.isQuiet(at("2026-06-10T10:00:00+02:00"), *berlin));
    EXPECT_EQ(profile.notificationStatus(now, *berlin), "Quiet 10:00\u201310:00");

    // Switching notifications off wins over the hours: noon, which was not quiet before, now is,
    // and the caption drops the quiet times.
    profile.notificationsEnabled = false;
    EXPECT_TRUE(profile.isQuiet(at("2026-06-10T12:00:00+02:00"), *berlin));
    EXPECT_EQ(profile.notificationStatus(now, *berlin), "Off");
}

TEST(MailProfile, JsonReadsKeyByKeyWithDefaults) {
    const Uuid id = Uuid::random();
    const Uuid account = Uuid::random();
    MailProfile full = named("Work");
    full.id = id;
    full.symbol = "briefcase";
    full.colorIndex = 3;
    full.accountIDs = {account};
    full.notificationsEnabled = false;
    full.quietUntil = at("2026-06-10T06:00:00Z");
    full.includeInAll = false;
    full.quietHours = QuietHours(1320, 420, false);
    const auto coded = encodeJson(full);
    ASSERT_TRUE(coded);
    // The text is compared exactly, so the sorted keys and the UTC form of the time are part of
    // what must not change.
    EXPECT_EQ(*coded, R"({"accountIDs":[")" + account.string() + R"("],"colorIndex":3,"id":")" + id.string() +
                          R"(","includeInAll":false,"name":"Work","notificationsEnabled":false,)"
                          R"("quietHours":{"allWeekend":false,"end":420,"start":1320},)"
                          R"("quietUntil":"2026-06-10T06:00:00Z","symbol":"briefcase"})");
    EXPECT_EQ(decodeJson<MailProfile>(*coded), full);

    // The id alone is required; the rest take defaults, including Profile as the name.
    const auto onlyID = decodeJson<MailProfile>(R"({"id":")" + id.string() + R"("})");
    ASSERT_TRUE(onlyID);
    EXPECT_EQ(onlyID->name, "Profile");
    EXPECT_EQ(onlyID->colorIndex, 0);
    EXPECT_TRUE(onlyID->accountIDs.empty());
    EXPECT_TRUE(onlyID->notificationsEnabled);
    EXPECT_TRUE(onlyID->includeInAll);
    EXPECT_FALSE(onlyID->symbol || onlyID->quietUntil || onlyID->quietHours);

    // Three kinds of damage: a color of the wrong type falls back to 0, the account list loses
    // just its bad entry, and quiet hours without an end are dropped whole.
    const auto damaged = decodeJson<MailProfile>(R"({"id":")" + id.string() +
                                                 R"(","name":"Home","colorIndex":"red","accountIDs":[")" +
                                                 account.string() + R"(","nope"],"quietHours":{"start":1}})");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->name, "Home");
    EXPECT_EQ(damaged->colorIndex, 0);
    EXPECT_EQ(damaged->accountIDs, std::vector<Uuid>{account});  // the bad entry alone is dropped
    EXPECT_FALSE(damaged->quietHours);

    // No id, an unreadable id, and no object at all: none of these can be filled by a default.
    for (const char* broken : {R"({"name":"x"})", R"({"id":"not-a-uuid"})", "[]"})
        EXPECT_FALSE(decodeJson<MailProfile>(broken)) << broken;
}

TEST(AccountBadge, EmojiNormaliser) {
    // Input is trimmed and cut to its first visible character, which may span several code points,
    // so the skin tone stays with the thumb. That character is kept only if it passes as an emoji.
    const struct {
        const char* typed;
        std::optional<std::string> kept;
    } cases[] = {
        {"  \U0001F680  ", "\U0001F680"},
        {"\U0001F680\U0001F3E0", "\U0001F680"},  // only the first
        {"\u2764\uFE0F", "\u2764\uFE0F"},        // heart with the emoji selector
        {"\u2764", std::nullopt},                // text-style heart
        {"\u00A9\uFE0F", std::nullopt},          // its emoji scalar is below U+0100
        {"7", std::nullopt},
        {"a", std::nullopt},
        {"\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD"},  // with a skin tone, one character
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AccountBadge::normalizedEmoji(c.typed), c.kept) << c.typed;
}

TEST(AccountBadge, ShortLabelNormaliserAndConstruction) {
    // The cut to four counts characters as a reader sees them, not code points, so an accent
    // stored separately doesn't use up a place.
    const struct {
        const char* typed;
        std::optional<std::string> kept;
    } cases[] = {
        {"ABCDE", "ABCD"},
        {"Wo\nrk!", "Work"},  // the line break goes before the cut
        {" \t ", std::nullopt},
        {"  hi  ", "hi"},
        {"e\u0301t\u00e9s", "e\u0301t\u00e9s"},  // four characters, five scalars
    };
    for (const auto& c : cases) EXPECT_EQ(AccountBadge::normalizedShortLabel(c.typed), c.kept) << c.typed;

    // The constructor normalises what it is given: x is no emoji and vanishes, and Home office is
    // cut to Home.
    const AccountBadge badge("star", "x", "Home office");
    EXPECT_EQ(badge.symbol, "star");
    EXPECT_FALSE(badge.emoji);
    EXPECT_EQ(badge.shortLabel, "Home");
    EXPECT_TRUE(AccountBadge(std::nullopt, "1", "  ").isEmpty());

    // Stored values are read as they stand; a wrong type fails the badge.
    const auto stored = decodeJson<AccountBadge>(R"({"shortLabel":"LONGER"})");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->shortLabel, "LONGER");
    EXPECT_FALSE(decodeJson<AccountBadge>(R"({"emoji":1})"));
    EXPECT_EQ(encodeJson(AccountBadge("bolt", std::nullopt, std::nullopt)).value_or(""),
              R"({"symbol":"bolt"})");
}

TEST(ProfileSuggestion, PersonalAddresses) {
    // For a listed brand the first label after the at sign decides, whatever follows it, so
    // yahoo.co.jp counts and mail.yahoo.example doesn't. Case and surrounding white space are
    // ignored.
    const struct {
        const char* address;
        bool personal;
    } cases[] = {
        {"ann@gmail.com", true},
        {" \tAnn@GMAIL.com\n", true},
        {"ann@yahoo.co.jp", true},  // a national domain of a listed brand
        {"ann@outlook.example", true},
        {"ann@mail.yahoo.example", false},  // the brand must be the first label
        {"ann@acme.com", false},
        {"ann@", false},
        {"no-at-sign", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileSuggestion::isPersonalAddress(c.address), c.personal) << c.address;
    // The preset domains join the fixed list.
    EXPECT_GE(ProfileSuggestion::personalDomains().size(), 60u);
}

TEST(ProfileSuggestion, WorkAndHomeOnlyForMixedAccountsWithoutProfiles) {
    const Uuid company = Uuid::random();
    const Uuid webmail = Uuid::random();
    // One address that isn't personal and one that is: the mix that brings both suggestions.
    const std::vector<std::pair<Uuid, std::string>> mixed = {{company, "ann@acme.com"},
                                                             {webmail, "ann@gmx.de"}};
    const auto made = ProfileSuggestion::suggestions(mixed, {}, 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "Work");
    EXPECT_EQ(made[0].symbol, "briefcase");
    EXPECT_EQ(made[0].colorIndex, 0);
    EXPECT_EQ(made[0].accountIDs, std::vector<Uuid>{company});
    EXPECT_EQ(made[1].name, "Home");
    EXPECT_EQ(made[1].symbol, "house");
    EXPECT_EQ(made[1].colorIndex, 2);
    EXPECT_EQ(made[1].accountIDs, std::vector<Uuid>{webmail});
    EXPECT_NE(made[0].id, made[1].id);
    EXPECT_TRUE(made[1].notificationsEnabled && made[1].includeInAll && !made[1].quietHours);

    // Nothing is suggested for a single account, for two accounts of the same kind, or once a
    // profile exists.
    EXPECT_TRUE(ProfileSuggestion::suggestions({mixed[0]}, {}, 2).empty());
    EXPECT_TRUE(ProfileSuggestion::suggestions({mixed[0], {Uuid::random(), "bob@acme.com"}}, {}, 2).empty());
    EXPECT_TRUE(ProfileSuggestion::suggestions(mixed, {named("Existing")}, 2).empty());
}

}  // namespace
}  // namespace corvane
