// The welcome window walked as a new person walks it, from an empty profile to an account on the
// harness's Dovecot: every page in turn, the address handed to the add-account sheet, the account
// row counting the account once it is saved, and what the last pages say about this desktop;
// grabbed in light and dark for review.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using fixtures::MailServerEnv;
using testing::itemWithText;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

constexpr const char* kWelcome = "Welcome to Corvane";

void clickOnly(ViewTestSession& session, const std::string& objectName) {
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed(objectName).size() == 1; })) << objectName;
    ASSERT_TRUE(session.click(session.itemsNamed(objectName)[0])) << objectName;
}

// Replaces the text of the named field as a person would: click, select all, type.
void retypeField(ViewTestSession& session, int window, const std::string& objectName, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, objectName));
    ASSERT_TRUE(session.key("Ctrl+A", window));
    ASSERT_TRUE(session.type(text, window));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, objectName) == Texts{text}; })) << objectName;
}

bool showing(ViewTestSession& session, const std::string& text) { return itemWithText(session, text).has_value(); }

// The welcome window's Continue, waiting for the next page's title.
void continueTo(ViewTestSession& session, const std::string& title) {
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "forwardButton"));
    // Only the new page's title shows, once it has slid in to its place inside the margin.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto titles = session.itemsNamed("pageTitle");
        return titles.size() == 1 && titles[0].text == title && titles[0].x == 40;
    })) << title << " " << ::testing::PrintToString(texts(session, "pageTitle"));
}

class OnboardingToAnAccount : public ::testing::TestWithParam<std::string> {};

TEST_P(OnboardingToAnAccount, EveryPageInTurnAndTheAccountAddedThroughTheSheet) {
    const std::string appearance = GetParam();
    MailServerEnv env = MailServerEnv::load();
    const auto& user = env.user("bruno");
    testing::AppDesktop::Launch launch;
    launch.notices = true;  // a notice server answers on the bus
    launch.password = {Uuid::random().string(), "unused"};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::offscreen, "onboarding-" + appearance, launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"tandrel.appearance", appearance}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;

    // Welcome: the app's promise and its three lines.
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, kWelcome) >= 0; })) << session.logFile();
    const int welcome = windowIndex(session, kWelcome);
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "pageTitle") == Texts{"Welcome to Corvane"}; }));
    for (const char* line : {"All your accounts", "Profiles", "Private by default"}) EXPECT_TRUE(showing(session, line)) << line;
    EXPECT_TRUE(showing(session, "Remote images wait until you load them. Passwords stay in your keyring."));
    EXPECT_FALSE(session.grab("welcome-" + appearance, welcome).empty());

    // Accounts: nothing added yet; the typed address gets its provider's guide.
    ASSERT_NO_FATAL_FAILURE(continueTo(session, "Add your first account"));
    EXPECT_TRUE(session.itemsNamed("addAnotherButton").empty());
    EXPECT_EQ(texts(session, "statusText"), Texts{"None yet"});
    ASSERT_TRUE(session.click(session.itemsNamed("emailField").at(0)));
    ASSERT_TRUE(session.type(user.address, welcome));
    const std::string domain = user.address.substr(user.address.find('@') + 1);
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "guideTitle") == Texts{domain + ": Corvane checks the domain next"};
    })) << ::testing::PrintToString(texts(session, "guideTitle"));
    EXPECT_EQ(texts(session, "guideStep").size(), 2u);
    EXPECT_EQ(texts(session, "setUpButton"), Texts{"Set Up\u2026"});
    EXPECT_FALSE(session.grab("accounts-" + appearance, welcome).empty());

    // Set Up hands the address to the main window's add-account sheet, walked to the end.
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "setUpButton"));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "wizardEmail") == Texts{user.address}; }))
        << session.logFile();
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardName", "Bruno Example"));
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "wizardContinue"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardPassword").size() == 1; },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardPassword", user.password));
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "wizardContinue"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardImapHost").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardUsername", user.name));
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardImapHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardImapPort", std::to_string(env.imapsPort())));
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardSmtpHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retypeField(session, main, "wizardSmtpPort", std::to_string(env.smtpsPort())));
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "testConnection"));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "testSuccess") == Texts{"Signed in to IMAP and SMTP."}; },
                                  std::chrono::seconds(60)))
        << session.logFile() << ::testing::PrintToString(texts(session, "testFailure"));
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "wizardAdd"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); }));

    // Back in the welcome window, the account is counted and the page offers the next one.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "pageTitle") == Texts{"Add another account"}; },
                                  std::chrono::seconds(30)));
    EXPECT_EQ(texts(session, "statusText"), Texts{"1 added"});
    EXPECT_TRUE(showing(session, user.address));
    EXPECT_EQ(texts(session, "addAnotherButton"), Texts{"Add Another"});
    EXPECT_FALSE(session.grab("accounts-added-" + appearance, welcome).empty());

    // Profiles: one account leaves nothing to suggest.
    ASSERT_NO_FATAL_FAILURE(continueTo(session, "Profiles (optional)"));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("profilesClosingText").empty(); }));
    EXPECT_TRUE(session.itemsNamed("createProfilesButton").empty());
    EXPECT_FALSE(session.grab("profiles-" + appearance, welcome).empty());

    // Codes: the notice server answered, so notices are allowed, with nothing to press.
    ASSERT_NO_FATAL_FAILURE(continueTo(session, "Verification codes"));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "statusText") == Texts{"Allowed"}; }))
        << ::testing::PrintToString(texts(session, "statusText"));
    EXPECT_EQ(texts(session, "codesDetail"), Texts{"In a small Corvane card at the top of the screen."});
    EXPECT_TRUE(showing(session, "Kept on this computer"));
    EXPECT_FALSE(session.grab("codes-" + appearance, welcome).empty());

    // Privacy: the five facts and the default-app row, then Get Started closes the window.
    ASSERT_NO_FATAL_FAILURE(continueTo(session, "Your privacy"));
    EXPECT_EQ(texts(session, "privacyFact").size(), 4u);
    EXPECT_EQ(texts(session, "writingHelpText").size(), 1u);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("defaultAppRow").empty(); }));
    EXPECT_TRUE(showing(session, "Default email app"));
    EXPECT_FALSE(session.grab("privacy-" + appearance, welcome).empty());
    EXPECT_EQ(texts(session, "forwardButton"), Texts{"Get Started"});
    ASSERT_NO_FATAL_FAILURE(clickOnly(session, "forwardButton"));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, kWelcome) < 0; }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, OnboardingToAnAccount, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
