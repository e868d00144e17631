/*
 * Checks preferences read from and written to a DefaultsDomain, with a new temporary file for each
 * test. The accessors hold no state here: they are given the domain on every call, so a test can
 * also write a raw value under a key and see how it is read. Values that are absent, unknown or of
 * the wrong shape fall back to a default or are replaced. The account list and the bounded
 * dictionary also keep rules when written: sorted without duplicates, and at most 500 entries.
 */
#include <gtest/gtest.h>

#include "Kit/core/PreferenceAccessors.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"
#include "Triage/NotificationSettings.h"
#include "TempDefaults.h"

namespace corvane {
namespace {

namespace P = PreferenceAccessors;

// The order matters: defaults is built from the folder's file, so the folder must come first, and
// it is then also destroyed last.
struct PreferenceAccessorsTest : ::testing::Test {
    test::TempDefaults folder;
    DefaultsDomain defaults{folder.file};
};

TEST_F(PreferenceAccessorsTest, TextSettingsMatchOnlyTheirExactValues) {
    struct Case {
        std::optional<std::string> stored;
        ComposeFormat format;
        bool serif;
    };
    // Each stored text is written under both keys, so one row tests two readers: "serif" is
    // unknown as a compose format and falls back to rich, yet turns the serif font on. Matching is
    // case-sensitive, so "Markdown" and "Serif" count as unknown.
    const Case cases[] = {
        {std::nullopt, ComposeFormat::rich, false}, {"rich", ComposeFormat::rich, false},
        {"plain", ComposeFormat::plain, false},     {"markdown", ComposeFormat::markdown, false},
        {"Markdown", ComposeFormat::rich, false},   {"serif", ComposeFormat::rich, true},
        {"Serif", ComposeFormat::rich, false},
    };
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(defaults.set(P::composeFormatKey, *c.stored));
            ASSERT_TRUE(defaults.set(P::readerBodyFontKey, *c.stored));
        } else {
            // In the first row neither key has been stored, so removing a missing key must also
            // report success.
            ASSERT_TRUE(defaults.remove(P::composeFormatKey));
            ASSERT_TRUE(defaults.remove(P::readerBodyFontKey));
        }
        EXPECT_EQ(P::preferredComposeFormat(defaults), c.format) << c.stored.value_or("absent");
        EXPECT_EQ(P::readerBodyFontPreference(defaults), c.serif) << c.stored.value_or("absent");
    }
    P::setPreferredComposeFormat(defaults, ComposeFormat::markdown);
    // The setter has to write the exact lower-case word that the reader matches.
    EXPECT_EQ(defaults.text(P::composeFormatKey), "markdown");
}

TEST_F(PreferenceAccessorsTest, CodeTidyListStaysSortedWithoutDuplicates) {
    const auto a = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000001");
    const auto b = *Uuid::parse("BBBBBBBB-0000-4000-8000-000000000002");
    // Added as B, A, B, the list must come out as A, B: it is sorted on writing, and the repeat
    // adds nothing.
    P::setCodeTidyEnabled(defaults, true, b);
    P::setCodeTidyEnabled(defaults, true, a);
    P::setCodeTidyEnabled(defaults, true, b);
    EXPECT_EQ(defaults.texts(P::codeTidyAccountsKey), (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_TRUE(P::isCodeTidyEnabled(defaults, a));
    // Turning off an account that was not listed leaves the others alone.
    P::setCodeTidyEnabled(defaults, false, *Uuid::parse("CCCCCCCC-0000-4000-8000-000000000003"));
    EXPECT_EQ(defaults.texts(P::codeTidyAccountsKey), (std::vector<std::string>{a.string(), b.string()}));
    P::setCodeTidyEnabled(defaults, false, a);
    EXPECT_FALSE(P::isCodeTidyEnabled(defaults, a));
}

TEST_F(PreferenceAccessorsTest, BoundedDictionaryNeverDropsTheEntryJustStored) {
    for (int i = 1; i <= 500; ++i) {
        auto number = std::to_string(i);
        // Padding to three digits makes text order follow number order: 7 becomes "k007", which
        // sorts before "k010", and "k001" is the lowest key.
        const auto key = "k" + std::string(3 - number.size(), '0') + number;
        P::setBoundedDefaultsEntry(defaults, "v", key, P::inviteEventsKey);
    }
    // The dictionary is now exactly at its limit; the steps below mean nothing unless this holds.
    ASSERT_EQ(P::boundedDefaultsEntries(defaults, P::inviteEventsKey).size(), 500u);

    // Setting an existing key again at the limit removes nothing.
    P::setBoundedDefaultsEntry(defaults, "again", "k250", P::inviteEventsKey);
    EXPECT_EQ(P::boundedDefaultsEntries(defaults, P::inviteEventsKey).size(), 500u);

    // A new key that sorts first stays; the lowest other key goes.
    P::setBoundedDefaultsEntry(defaults, "new", "a-first", P::inviteEventsKey);
    // The new key would make 501 entries. It sorts lowest itself but is spared as the one just
    // stored, so "k001" goes instead.
    auto entries = P::boundedDefaultsEntries(defaults, P::inviteEventsKey);
    EXPECT_EQ(entries.size(), 500u);
    EXPECT_EQ(entries.count("a-first"), 1u);
    EXPECT_EQ(entries.count("k001"), 0u);

    // A new key that sorts last: the lowest-sorting key goes.
    P::setBoundedDefaultsEntry(defaults, "new", "z-last", P::inviteEventsKey);
    // "a-first" was spared only during its own write. It is now the lowest of the other keys, so
    // it is the one to go.
    entries = P::boundedDefaultsEntries(defaults, P::inviteEventsKey);
    EXPECT_EQ(entries.size(), 500u);
    EXPECT_EQ(entries.count("z-last"), 1u);
    EXPECT_EQ(entries.count("a-first"), 0u);

    // Removing a key that isn't there keeps the rest.
    P::setBoundedDefaultsEntry(defaults, std::nullopt, "missing", P::inviteEventsKey);
    // A null value asks for removal, and with no such key the dictionary must equal the copy read
    // above.
    EXPECT_EQ(P::boundedDefaultsEntries(defaults, P::inviteEventsKey), entries);
}

TEST_F(PreferenceAccessorsTest, ADictionaryOfAnotherShapeIsReplaced) {
    // Plain text sits where a dictionary is expected. The next write must not fail on it or keep
    // it: only the new entry is left.
    ASSERT_TRUE(defaults.set(P::inviteResponsesKey, std::string("not a dictionary")));
    P::setBoundedDefaultsEntry(defaults, "accept", "invite-1", P::inviteResponsesKey);
    EXPECT_EQ(P::boundedDefaultsEntries(defaults, P::inviteResponsesKey),
              (std::map<std::string, std::string>{{"invite-1", "accept"}}));

    // Notification settings fall back to their defaults when absent or unreadable, and read back
    // what was stored.
    EXPECT_EQ(NotificationSettings::stored(defaults), NotificationSettings::load(std::nullopt));
    // A single byte is stored that cannot be read as settings, and the result must equal that for
    // no stored value.
    ASSERT_TRUE(defaults.set(NotificationSettings::defaultsKey, std::vector<std::byte>{std::byte{'x'}}));
    EXPECT_EQ(NotificationSettings::stored(defaults), NotificationSettings::load(std::nullopt));
    const NotificationSettings vips(NotifyScope::vips, {});
    ASSERT_TRUE(vips.store(defaults));
    // Read back through the same domain, the stored settings must replace the unreadable byte and
    // compare equal to the original.
    EXPECT_EQ(NotificationSettings::stored(defaults), vips);
}

}  // namespace
}  // namespace corvane
