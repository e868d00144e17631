/*
 * Checks the settings preferences against a defaults file in a temporary folder and, for tab
 * corrections, against a real mail store. Values are written through one side and read through the
 * other, which shows both what is stored and what the settings display. The first fixture passes
 * no store, while the store tests hand the preferences a function that returns one.
 */
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/DefaultsDomain.h"
#include "Settings/qt/SettingsPreferences.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

struct SettingsPreferencesTest : ::testing::Test {
    // The random part gives each test its own folder, so parallel runs do not share a file and the
    // destructor removes only its own.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("settings-prefs-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    SettingsPreferences preferences{defaults, nullptr};
    SettingsPreferencesTest() { std::filesystem::create_directories(folder); }
    ~SettingsPreferencesTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(SettingsPreferencesTest, FreshInstallShowsEachKeysDefaultWithoutWritingIt) {
    EXPECT_TRUE(preferences.flag("dockBadgeEnabled"));
    EXPECT_TRUE(preferences.flag("threadSummaries"));
    EXPECT_FALSE(preferences.flag("aiWritingHelp"));
    EXPECT_FALSE(preferences.flag("readerNativeThreadRows"));
    EXPECT_EQ(preferences.text("readerDarkMailMode"), "adapt");
    EXPECT_EQ(preferences.text("readerBodyFont"), "system");
    EXPECT_EQ(preferences.text("composeFormat"), "rich");
    EXPECT_EQ(preferences.undoIndex(), 2);  // 10 seconds
    // Checked after the reads above: asking for a default must not create the file.
    EXPECT_FALSE(std::filesystem::exists(defaults->fileURL()));

    preferences.setFlag("aiWritingHelp", true);
    // The preference is an index into a list of delays, not a number of seconds: index 2 stands
    // for 10 seconds and index 0 for "Off".
    preferences.setUndoIndex(0);
    EXPECT_EQ(defaults->boolean("aiWritingHelp"), true);
    EXPECT_EQ(defaults->integer("undoSendSeconds"), 0);  // "Off" stores 0, not nothing
}

TEST_F(SettingsPreferencesTest, TextRulesFollowTheStoredValues) {
    struct Case {
        const char* mode;
        const char* footer;
    };
    const Case cases[] = {
        {"alwaysDark", "Designed mail is shown with inverted colours; photos keep theirs."},
        {"alwaysLight", "Every message is shown on a white page."},
        {"adapt", "Simple mail follows the dark page; newsletters and receipts stay on a light card."},
        {"unknown", "Simple mail follows the dark page; newsletters and receipts stay on a light card."},
    };
    // An unknown stored mode gets the same footer as "adapt", so an unexpected value still shows a
    // sensible text.
    for (const auto& c : cases) {
        preferences.setText("readerDarkMailMode", c.mode);
        EXPECT_EQ(preferences.darkMailFooter(), c.footer) << c.mode;
    }
    EXPECT_EQ(SettingsPreferences::templatesCountText(0), "None yet");
    EXPECT_EQ(SettingsPreferences::templatesCountText(1), "1 template");
    EXPECT_EQ(SettingsPreferences::templatesCountText(12), "12 templates");
}

class SettingsPreferencesStoreTest : public testing::StoreHarness {};

// "Your tab corrections" shows while any sender or domain is corrected, and Forget empties both;
// an image sender's Remove stores the rest of the list.
TEST_F(SettingsPreferencesStoreTest, ForgetEmptiesTheTabCorrectionsAndRemoveDropsAnImageSender) {
    auto& store = startSignedIn({testing::makeAccount("ann@example.test")});
    // Built with the aliasing constructor from an empty pointer, this shared_ptr points at the
    // store but owns nothing. The harness keeps ownership, and the store is not deleted when
    // `object` goes.
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    // The function hands out the address of `object`, which is declared first and so outlives the
    // preferences.
    SettingsPreferences preferences(defaults, [&object] { return &object; });
    EXPECT_FALSE(preferences.hasTabCorrections());
    store.changeTabOverrides([](TabOverrides& corrections) {
        // Only a domain is corrected, so the sender list stays empty and the flag must turn true
        // from the domains alone.
        corrections.set(InboxTab::promotions, "news@shop.example", true);  // a whole domain only
    });
    EXPECT_TRUE(preferences.hasTabCorrections());
    preferences.forgetTabCorrections();
    EXPECT_FALSE(preferences.hasTabCorrections());
    EXPECT_TRUE(store.books().tabOverrides.senders.empty());
    EXPECT_TRUE(store.books().tabOverrides.domains.empty());

    defaults->set("readerImageSenders", std::vector<std::string>{"zoe@example.test", "ann@example.test"});
    ASSERT_EQ(preferences.imageSenderRows().size(), 2);
    // The rows are not in stored order: "ann" is stored second and shown first.
    EXPECT_EQ(preferences.imageSenderRows()[0].toMap().value("address").toString(),
              QStringLiteral("ann@example.test"));
    preferences.removeImageSender(QStringLiteral("Ann@Example.test"));
    EXPECT_EQ(defaults->texts("readerImageSenders"), std::vector<std::string>{"zoe@example.test"});
}

}  // namespace
}  // namespace corvane
