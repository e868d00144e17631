// The Verification Codes section: the defaults on a fresh install, one choice written as the whole
// record, Off folding the rest away and bringing it back unchanged, unreadable data replaced by a
// full record on the first change, and the notch app's row.
#include "Settings/qt/CodeSettingsSection.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/NotchBridge.h"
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
    EXPECT_TRUE(section.notchShown());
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
    EXPECT_FALSE(section.notchShown());
    section.chooseSurface(1);
    EXPECT_TRUE(section.detailsShown());
    EXPECT_EQ(section.clearIndex(), 2);
    EXPECT_TRUE(section.flag("digitsInNotifications"));
    EXPECT_EQ(CodeSettings::stored(*defaults).surface, CodeSettings::Surface::notification);
}

TEST_F(CodeSettingsSectionTest, AStoredNotchChoiceShowsWithItsRowAndUnreadableDataAsTheDefaults) {
    ASSERT_TRUE(
        defaults->set(CodeSettings::defaultsKey, std::string(R"({"surface":"pellory","links":"never"})")));
    EXPECT_EQ(section.surfaceIndex(), 0);
    EXPECT_TRUE(section.notchShown());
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

// The row reads whether the notch app runs (a process of this user running the pinned program),
// whether the two apps were ever paired, and the state the link had half a second after the
// section showed.
TEST_F(CodeSettingsSectionTest, TheNotchRowSaysWhetherPelloryRunsAndWhatTheLinkKnows) {
    test::qtApp();
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    struct Case {
        bool running;
        bool pairedOnce;
        std::optional<BridgeState> state;
        QString text;
    };
    const Case cases[] = {
        {false, false, std::nullopt, "Not running"},
        {false, true, BridgeState::paired, QStringLiteral("Not running \u00B7 Corvane's card is used")},
        {true, false, std::nullopt, "Not connected yet"},
        {true, true, std::nullopt, "Connected when a code arrives"},
        {true, false, BridgeState::paired, "Connected"},
        {true, true, BridgeState::pending, "Waiting for you to allow it in Pellory"},
        {true, true, BridgeState::off, "Turned off in Pellory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        asio::io_context main;
        NotchBridge bridge(main.get_executor(), defaults,
                           {.socket = std::nullopt,
                            .peerExecutable = c.running ? self : std::filesystem::path("/nonexistent/pellory"),
                            .appVersion = std::nullopt});
        ASSERT_TRUE(defaults->set(NotchBridge::pairedOnceKey, c.pairedOnce));
        bridge.setState(c.state);
        CodeSettingsSection row(defaults, &bridge);
        bool read = false;
        QObject::connect(&row, &CodeSettingsSection::changed, [&] { read = true; });
        row.sectionShown();
        ASSERT_TRUE(test::runUntil([&] { return read; }));
        EXPECT_EQ(row.notchStatus(), c.text);
        // Where the notch app doesn't run, the state it had is forgotten.
        if (!c.running) {
            EXPECT_EQ(bridge.state(), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace corvane
