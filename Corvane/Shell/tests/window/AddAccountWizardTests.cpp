// The add-account wizard as a person reaches it from the welcome window: the address handed over,
// the provider known, the app-password page, the servers with their test, and the finish page,
// grabbed for review in light and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::tabTo;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

// The app in this appearance with the welcome window up; the address typed on its account page
// and handed to the wizard. Fails the test when any step does not happen.
void openWizardFromWelcome(ViewTestSession& session, const std::string& appearance,
                           const std::string& address) {
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"tandrel.appearance", appearance}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") >= 0; })) << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");
    ASSERT_TRUE(session.key("Right", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("emailField").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("emailField")[0]));
    ASSERT_TRUE(session.type(address, welcome));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("setUpButton").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("setUpButton")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "wizardEmail") == Texts{address}; }))
        << session.logFile();
}

class AddAccountWizardView : public ::testing::TestWithParam<std::string> {};

TEST_P(AddAccountWizardView, WelcomeHandsTheAddressToTheWizardWhichWalksToFinish) {
    const std::string appearance = GetParam();
    ViewTestSession session(
        AppDesktop::options(ViewTestSession::Display::offscreen, "add-account-" + appearance));
    ASSERT_NO_FATAL_FAILURE(openWizardFromWelcome(session, appearance, "ann@fastmail.com"));
    // The wizard opens over the main window with the address and the provider it knows.
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    EXPECT_EQ(texts(session, "domainStatus"), Texts{"Corvane knows Fastmail's servers. You'll need an app password next."});
    EXPECT_TRUE(session.itemsNamed("wizardBack").empty());
    EXPECT_FALSE(session.grab("wizard-you-" + appearance, main).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "appPasswordHeading") == Texts{"Create an app password for Fastmail"};
    }));
    EXPECT_EQ(texts(session, "wizardBack"), Texts{"Back"});
    ASSERT_TRUE(session.click(session.itemsNamed("wizardPassword")[0]));
    ASSERT_TRUE(session.type("not-the-password", main));
    EXPECT_FALSE(session.grab("wizard-password-" + appearance, main).empty());

    // Entering the servers step tests the connection at once; whatever it says, the test ends.
    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("incomingSummary").empty(); }));
    EXPECT_EQ(texts(session, "incomingSummary"), Texts{"imap.fastmail.com:993 \u00b7 SSL/TLS"});
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("testFailure").empty() || !session.itemsNamed("testSuccess").empty();
    }, std::chrono::seconds(60)));
    EXPECT_FALSE(session.grab("wizard-servers-" + appearance, main).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardAdd").empty(); }));
    EXPECT_EQ(texts(session, "previewName"), Texts{"ann@fastmail.com"});
    EXPECT_EQ(texts(session, "notVerified").size(), 1U);
    EXPECT_FALSE(session.grab("wizard-finish-" + appearance, main).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("wizardCancel")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, AddAccountWizardView, ::testing::Values("light", "dark"));

// At 1x and at one and a half times on a 1400 by 900 screen, light and dark: the servers step's
// Edit… with its focus ring lies wholly inside its page, and the finish step's buttons inside the
// sheet and the window.
class AddAccountWizardRoom : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(AddAccountWizardRoom, TheStepsButtonsAndTheirRingsLieInsideTheSheet) {
    const auto& [scale, appearance] = GetParam();
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "add-account-room-" + scale + "-" + appearance);
    options.screen = "1400x900x24";
    options.environment.push_back({"QT_SCALE_FACTOR", scale});
    ViewTestSession session(options);
    ASSERT_NO_FATAL_FAILURE(openWizardFromWelcome(session, appearance, "ann@fastmail.com"));
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    const auto one = [&](const std::string& name) -> std::optional<viewtest::ViewItem> {
        const auto found = session.itemsNamed(name);
        return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
    };
    const auto inside = [](const viewtest::ViewItem& outer, const viewtest::ViewItem& inner) {
        return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5 &&
               inner.y + inner.height <= outer.y + outer.height + 0.5;
    };
    const auto shownAt = [](const std::optional<viewtest::ViewItem>& item) {
        return item ? std::to_string(item->x) + "," + std::to_string(item->y) + " " + std::to_string(item->width) + "x" +
                          std::to_string(item->height)
                    : std::string("(none)");
    };

    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardPassword").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("wizardPassword")[0]));
    ASSERT_TRUE(session.type("not-the-password", main));
    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("testFailure").empty() || !session.itemsNamed("testSuccess").empty();
    }, std::chrono::seconds(60)));

    // Edit…, reached by Tab so that its ring shows.
    ASSERT_TRUE(tabTo(session, main, "serversToggle"));
    const auto toggle = one("serversToggle");
    std::optional<viewtest::ViewItem> ring;
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& found : session.itemsNamed("focusRing"))
            if (toggle && found.contains(*toggle)) ring = found;
        return ring.has_value();
    })) << "no ring around Edit\u2026 at " << shownAt(toggle);
    const auto page = one("wizardServersPage");
    ASSERT_TRUE(page);
    EXPECT_TRUE(inside(*page, *ring)) << "the ring " << shownAt(ring) << " in the page " << shownAt(page);
    EXPECT_FALSE(session.grab("wizard-room-servers-" + scale + "-" + appearance, main).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardAdd").empty(); }));
    // As the window opens, and at its least size (the room a large scale leaves on a small screen).
    for (const bool least : {false, true}) {
        SCOPED_TRACE(least ? "the window at its least size" : "the window as it opens");
        if (least) {
            // Asked for in the X server's pixels, taken in the app's own units.
            const double pixels = std::stod(scale);
            session.resize(main, int(760 * pixels), int(480 * pixels));
            ASSERT_TRUE(session.waitUntil([&] {
                for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
                    if (w.value("index", -1) == main) return w.value("height", 0.0) < 481;
                return false;
            }));
            session.waitUntil([&] { return one("wizardSheet") && one("wizardSheet")->height < 480; });
        }
        viewtest::ViewItem window{};
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("index", -1) == main) {
                window.width = w.value("width", 0.0);
                window.height = w.value("height", 0.0);
            }
        const auto sheet = one("wizardSheet");
        ASSERT_TRUE(sheet);
        for (const std::string name : {"wizardCancel", "wizardBack", "wizardAddAnother", "wizardAdd"}) {
            const auto button = one(name);
            ASSERT_TRUE(button) << name;
            EXPECT_TRUE(inside(*sheet, *button)) << name << " " << shownAt(button) << " in the sheet " << shownAt(sheet);
            EXPECT_TRUE(inside(window, *button)) << name << " " << shownAt(button) << " in the window " << shownAt(window);
        }
        EXPECT_FALSE(session.grab("wizard-room-finish-" + std::string(least ? "least-" : "") + scale + "-" + appearance, main).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndAppearances, AddAccountWizardRoom,
                         ::testing::Combine(::testing::Values("1", "1.5"), ::testing::Values("light", "dark")));

// Gmail's App Password page leads to the Google account's own pages for the typed address, and
// says why an app password may not be offered there yet.
TEST_P(AddAccountWizardView, GmailsAppPasswordPageOpensGooglesPagesForTheAddress) {
    const std::string appearance = GetParam();
    ViewTestSession session(
        AppDesktop::options(ViewTestSession::Display::offscreen, "add-gmail-" + appearance));
    ASSERT_NO_FATAL_FAILURE(openWizardFromWelcome(session, appearance, "ann@gmail.com"));
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    ASSERT_TRUE(session.click(session.itemsNamed("wizardContinue")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("googleAppPasswordPage").empty(); }));
    EXPECT_EQ(texts(session, "googleAppPasswordPage"), Texts{"Open Google's App-Password Page"});
    EXPECT_EQ(texts(session, "googleTwoStepPage"), Texts{"2-Step Verification"});
    EXPECT_TRUE(session.itemsNamed("appPasswordLink").empty());  // the Google links stand in for it
    const auto links = session.itemsNamed("googleAccountLinks");
    ASSERT_EQ(links.size(), 1U);
    const auto notes = session.textsInside(links[0]);
    EXPECT_NE(
        std::find(notes.begin(), notes.end(), "App passwords only appear once 2-Step Verification is on."),
        notes.end());
    EXPECT_FALSE(session.grab("wizard-gmail-" + appearance, main).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("googleAppPasswordPage")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.openedUrls().empty(); }));
    EXPECT_EQ(session.openedUrls(),
              Texts{"https://myaccount.google.com/apppasswords?authuser=ann@gmail.com"});

    // Four letters are not an app password: the Gmail check says so under the field.
    ASSERT_TRUE(session.click(session.itemsNamed("wizardPassword")[0]));
    ASSERT_TRUE(session.type("abcd", main));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "passwordHelp") == Texts{"That's 4 letters. Google app passwords have 16."};
    }));
}

// Return presses the button that has the focus, as Space does, and runs the sheet's main action
// only from a field: from the address field it goes on, on Back it goes back, on Cancel it
// cancels (before, each of them went on or added the account).
TEST(AddAccountWizardKeys, ReturnPressesTheFocusedButtonAndGoesOnFromAField) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "add-account-return"));
    ASSERT_NO_FATAL_FAILURE(openWizardFromWelcome(session, "light", "ann@fastmail.com"));
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    auto onPasswordPage = [&] { return texts(session, "appPasswordHeading") == Texts{"Create an app password for Fastmail"}; };

    ASSERT_TRUE(tabTo(session, main, "wizardEmail"));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil(onPasswordPage)) << "Return in the address field did not go on";

    ASSERT_TRUE(tabTo(session, main, "wizardBack"));
    EXPECT_FALSE(session.grab("wizard-back-focused", main).empty());
    ASSERT_TRUE(session.key("Return", main));
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardBack").empty(); })) << "Return on Back did not go back";
    EXPECT_FALSE(onPasswordPage());
    EXPECT_EQ(texts(session, "wizardEmail").size(), 1U);

    ASSERT_TRUE(tabTo(session, main, "wizardCancel"));
    ASSERT_TRUE(session.key("Return", main));
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); })) << "Return on Cancel did not cancel";
    EXPECT_FALSE(onPasswordPage());
}

}  // namespace
}  // namespace corvane
