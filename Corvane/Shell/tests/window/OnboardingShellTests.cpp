// The welcome window on the kit's onboarding shell, as a person pages through it with the mouse
// and the keyboard, grabbed for review in light and dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;



class OnboardingShellView : public ::testing::TestWithParam<std::string> {};

TEST_P(OnboardingShellView, ArrowsPageButAFocusedFieldKeepsThemAndEscapeLeaves) {
    const std::string appearance = GetParam();
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "onboarding-" + appearance));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"tandrel.appearance", appearance}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") >= 0; })) << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "forwardButton") == Texts{"Continue"}; }));
    EXPECT_TRUE(session.itemsNamed("backButton").empty());
    EXPECT_FALSE(session.grab("welcome-" + appearance, welcome).empty());

    // The left arrow does nothing on the first page; the right arrow goes on.
    ASSERT_TRUE(session.key("Left", welcome));
    ASSERT_TRUE(session.key("Right", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("emailField").empty(); }));
    EXPECT_EQ(texts(session, "backButton"), Texts{"Back"});

    // In the address field the arrows move the cursor, not the page.
    ASSERT_TRUE(session.click(session.itemsNamed("emailField")[0]));
    ASSERT_TRUE(session.type("ab", welcome));
    ASSERT_TRUE(session.key("Left", welcome));
    ASSERT_TRUE(session.type("X", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "emailField") == Texts{"aXb"}; }));

    // On to the codes page and its notifications row.
    for (int i = 0; i < 2; ++i) {
        const auto before = session.itemsNamed("forwardButton");
        ASSERT_EQ(before.size(), 1u);
        ASSERT_TRUE(session.click(before[0]));
    }
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("codesSwitch").empty(); }));
    // No notice server runs on this desktop: the row says so, with nothing to press.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "statusText") == Texts{"Off"}; }));
    EXPECT_TRUE(session.itemsNamed("notificationsButton").empty());
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("emailField").empty(); }));
    // The page has slid in from the right to its place inside the 40-point margin.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto page = session.itemsNamed("codesDetail");
        return !page.empty() && page[0].x == 40;
    }));
    EXPECT_FALSE(session.grab("codes-" + appearance, welcome).empty());

    ASSERT_TRUE(session.key("Escape", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") < 0; }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, OnboardingShellView, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
