// The kit's three-page onboarding as a person goes through it, light and dark: the welcome page,
// the permissions page where allowing a permission turns its row to granted, the last page, and
// Escape leaving. Grabs go to <build>/viewtest-output/kit-onboarding/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KitViewTest.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewTestSession;

class KitOnboarding : public ::testing::TestWithParam<const char*> {};

TEST_P(KitOnboarding, WelcomePermissionsLastPageAndEscape) {
    const std::string appearance = GetParam();
    ViewTestSession session(test::galleryOptions({"Onboarding"}, "kit-onboarding"));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"tandrel.appearance":")" << appearance << R"("})";
    auto texts = [&](const std::string& name) { return test::itemTexts(session, name); };

    ASSERT_FALSE(session.start());
    ASSERT_TRUE(session.waitUntil([&] { return texts("highlightText").size() == 3; }));
    EXPECT_EQ(texts("onboardingTitle"), std::vector<std::string>{"Welcome to Corvane"});
    EXPECT_TRUE(session.itemsNamed("iconTile").empty());  // the kit's look: bare icons
    session.grab("welcome-" + appearance);

    ASSERT_TRUE(session.key("Right"));
    // The welcome page fades out as the permissions page comes in.
    ASSERT_TRUE(session.waitUntil(
        [&] { return texts("onboardingTitle") == std::vector<std::string>{"Permissions"}; }));
    EXPECT_EQ(texts("permissionTitle"), (std::vector<std::string>{"Notifications", "Files"}));
    EXPECT_EQ(texts("permissionState"), (std::vector<std::string>{"Not yet", "Asked on first use"}));
    EXPECT_EQ(texts("permissionsTip"),
              std::vector<std::string>{"You can change any of these later in Settings."});
    ASSERT_EQ(session.itemsNamed("permissionAction").size(), 1u);
    session.grab("permissions-" + appearance);

    // Allowing turns the row granted and its button goes.
    ASSERT_TRUE(session.click(session.itemsNamed("permissionAction")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return texts("permissionState")[0] == "Granted"; }));
    EXPECT_TRUE(session.itemsNamed("permissionAction").empty());
    session.grab("permissions-granted-" + appearance);

    ASSERT_TRUE(session.key("Right"));
    ASSERT_TRUE(session.waitUntil(
        [&] { return texts("onboardingTitle") == std::vector<std::string>{"You\u2019re All Set"}; }));
    EXPECT_EQ(texts("forwardButton"), std::vector<std::string>{"Start Using Corvane"});
    session.grab("last-" + appearance);

    ASSERT_TRUE(session.key("Escape"));
    EXPECT_TRUE(session.waitUntil([&] { return texts("finishCount") == std::vector<std::string>{"1"}; }));
}

// An app's own theme: icons on tiles, its colour for the current page's dot, thicker separators.
TEST(KitOnboardingTheme, TilesDotsAndSeparatorsFollowTheAppsTheme) {
    ViewTestSession session(test::galleryOptions({"Onboarding", "tiled"}, "kit-onboarding"));
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("iconTile").size() == 3; }));
    session.grab("welcome-tiled");
    ASSERT_TRUE(session.key("Right"));
    // Once the welcome page has faded: the two permission rows' tiles and one separator between them.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("iconTile").size() == 2; }));
    ASSERT_EQ(session.itemsNamed("onboardingSeparator").size(), 1u);
    EXPECT_EQ(session.itemsNamed("onboardingSeparator")[0].height, 2);
    session.grab("permissions-tiled");
}

INSTANTIATE_TEST_SUITE_P(Appearances, KitOnboarding, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
