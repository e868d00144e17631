// The Verification Codes section: the defaults on a fresh install, one choice written as the whole
// record, Off folding the rest away and bringing it back unchanged, and unreadable data replaced
// by a full record on the first change.
#include "Settings/qt/CodeSettingsSection.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

struct CodeSettingsSectionTest : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("code-settings-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    CodeSettingsSection section{defaults};
    CodeSettingsSectionTest() { std::filesystem::create_directories(folder); }
    ~CodeSettingsSectionTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(CodeSettingsSectionTest, AFreshInstallShowsTheCardAndEachChangeWritesTheWholeRecord) {
    EXPECT_EQ(section.surfaceChoices(), (QStringList{"Corvane Code Card", "Notification Only", "Off"}));
    EXPECT_EQ(section.surfaceIndex(), 0);
    EXPECT_TRUE(section.detailsShown());
    EXPECT_EQ(section.clearChoices(), (QStringList{"30 Seconds", "90 Seconds", "5 Minutes", "Never"}));
    EXPECT_EQ(section.clearIndex(), 1);
    EXPECT_EQ(section.linksIndex(), 0);
    EXPECT_TRUE(section.flag("fromScreenedSenders"));
    EXPECT_FALSE(section.flag("digitsInNotifications"));
    EXPECT_TRUE(section.flag("markReadOnCopy"));
    EXPECT_FALSE(section.footer().contains("screenshot"));

    section.chooseClear(2);
    section.setFlag("digitsInNotifications", true);
    CodeSettings expected;
    expected.clearClipboardAfter = 300;
    expected.digitsInNotifications = true;
    EXPECT_EQ(CodeSettings::stored(*defaults), expected);

    // Off folds the rest away; the values come back unchanged with another surface.
    section.chooseSurface(2);
    EXPECT_FALSE(section.detailsShown());
    section.chooseSurface(1);
    EXPECT_TRUE(section.detailsShown());
    EXPECT_EQ(section.clearIndex(), 2);
    EXPECT_TRUE(section.flag("digitsInNotifications"));
    EXPECT_EQ(CodeSettings::stored(*defaults).surface, CodeSettings::Surface::notification);
}

TEST_F(CodeSettingsSectionTest, AStoredNotchChoiceReadsAsTheCardAndUnreadableDataAsTheDefaults) {
    ASSERT_TRUE(
        defaults->set(CodeSettings::defaultsKey, std::string(R"({"surface":"pellory","links":"never"})")));
    EXPECT_EQ(section.surfaceIndex(), 0);
    EXPECT_EQ(section.linksIndex(), 1);

    // A delay set elsewhere still shows, after the offered ones.
    ASSERT_TRUE(defaults->set(CodeSettings::defaultsKey, std::string(R"({"clearClipboardAfter":2})")));
    EXPECT_EQ(section.clearChoices(),
              (QStringList{"30 Seconds", "90 Seconds", "5 Minutes", "Never", "2 Seconds"}));
    EXPECT_EQ(section.clearIndex(), 4);

    ASSERT_TRUE(defaults->set(CodeSettings::defaultsKey, std::string("{not json")));
    EXPECT_EQ(section.linksIndex(), 0);
    EXPECT_TRUE(section.flag("markReadOnCopy"));
    section.setFlag("markReadOnCopy", false);
    CodeSettings expected;
    expected.markReadOnCopy = false;
    EXPECT_EQ(CodeSettings::stored(*defaults), expected);
}

}  // namespace
}  // namespace corvane
