/*
 * Checks the app's registered defaults and its launch migrations against a settings file of each
 * test's own. Values are set through one DefaultsDomain, the migration runs on it, and most
 * results are read through a second one opened on the same file, which shows what was really
 * saved. The theme migration and the writing help seed must both leave a choice already made
 * alone.
 */
#include "Kit/core/AppDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/DefaultsDomain.h"
#include "TempDefaults.h"

namespace corvane {
namespace {

using test::TempDefaults;

// Registered values answer reads of keys nobody has set, and must not be saved as if the person
// had chosen them.
TEST(AppDefaults, FreshInstallReadsTheRegisteredTablesAndWritesNothing) {
    TempDefaults temp;
    DefaultsDomain defaults(temp.file);
    AppDefaults::registerStoreDefaults(defaults);
    AppDefaults::registerPreferenceDefaults(defaults);
    // The first entry spells out std::pair to give the list its element type; the braces after it
    // convert to that.
    for (auto [key, value] : {std::pair{"conversationView", true}, {"notificationsEnabled", true},
                              {"dockBadgeEnabled", true}, {"splitInbox", true}, {"bubbleConversation", false},
                              {"showMenuBarExtra", true}, {"threadSummaries", true},
                              {"followUpNotifications", true}, {"widgetHideSubjects", false},
                              {"spotlightIndexing", false}, {"backgroundHelperEnabled", false}}) {
        EXPECT_EQ(defaults.boolean(key), value) << key;
    }
    EXPECT_EQ(defaults.integer("undoSendSeconds"), 10);
    // Registering and reading must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(temp.file));
}

TEST(AppDefaults, ThemeMigrationRemovesOnlyPaperAndOnlyOnce) {
    struct Case {
        std::optional<std::string> theme;
        bool alreadyMigrated;
        std::optional<std::string> after;
    };
    // Only the exact text "paper" is removed: "Paper" and "slate" stay. Once the flag is set even
    // "paper" stays, since it was then picked after the migration.
    const Case cases[] = {
        {"paper", false, std::nullopt},
        {"Paper", false, "Paper"},
        {"slate", false, "slate"},
        {std::nullopt, false, std::nullopt},
        {"paper", true, "paper"},  // chosen again after the migration ran
    };
    for (const auto& c : cases) {
        // A new file for each case, or the flag set by the first would make the migration skip the
        // rest.
        TempDefaults temp;
        DefaultsDomain defaults(temp.file);
        if (c.theme) { ASSERT_TRUE(defaults.set(AppDefaults::themeKey, *c.theme)); }
        if (c.alreadyMigrated) { ASSERT_TRUE(defaults.set(AppDefaults::themeMigratedKey, true)); }
        AppDefaults::migrateTheme(defaults);
        DefaultsDomain reread(temp.file);
        EXPECT_EQ(reread.text(AppDefaults::themeKey), c.after) << c.theme.value_or("(none)");
        // The flag is expected in every case, also where there was no theme to remove.
        EXPECT_EQ(reread.boolean(AppDefaults::themeMigratedKey), true);
    }
}

// A number under the theme key is neither removed nor converted, and the migration still counts as
// done, so it does not look at the value again.
TEST(AppDefaults, ThemeMigrationSetsItsFlagWhenTheThemeIsNotText) {
    TempDefaults temp;
    DefaultsDomain defaults(temp.file);
    ASSERT_TRUE(defaults.set(AppDefaults::themeKey, std::int64_t{3}));
    AppDefaults::migrateTheme(defaults);
    EXPECT_EQ(defaults.integer(AppDefaults::themeKey), 3);
    EXPECT_EQ(defaults.boolean(AppDefaults::themeMigratedKey), true);
}

TEST(AppDefaults, WritingHelpIsSeededFromTheWelcomeWindowOnlyWhenUnset) {
    struct Case {
        std::optional<bool> onboardingShown;
        std::optional<bool> stored;
        bool expected;
    };
    // With nothing stored, writing help follows the welcome window's flag, and a missing flag
    // counts as false. A stored value wins both ways: shown with a stored false stays false, not
    // shown with a stored true stays true.
    for (const auto& c : {Case{std::nullopt, std::nullopt, false}, Case{true, std::nullopt, true},
                          Case{false, std::nullopt, false}, Case{true, false, false}, Case{false, true, true}}) {
        TempDefaults temp;
        DefaultsDomain defaults(temp.file);
        // An empty optional leaves its key out of the file altogether, which is a different case
        // from a stored false.
        if (c.onboardingShown) { ASSERT_TRUE(defaults.set(AppDefaults::onboardingShownKey, *c.onboardingShown)); }
        if (c.stored) { ASSERT_TRUE(defaults.set(AppDefaults::aiWritingHelpKey, *c.stored)); }
        AppDefaults::migrateLaunchDefaults(defaults);
        EXPECT_EQ(DefaultsDomain(temp.file).boolean(AppDefaults::aiWritingHelpKey), c.expected);
    }
}

}  // namespace
}  // namespace corvane
