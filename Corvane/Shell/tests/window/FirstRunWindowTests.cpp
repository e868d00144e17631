// The main window's first appearance: the welcome window for a new person, the add-account sheet
// once the welcome pages were seen, nothing for a person with accounts. The sheet leaves the app's
// keys working and closes with Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::mainWindowIndex;
using testing::openSettingsWindow;
using testing::windowIndex;
using viewtest::ViewTestSession;

nlohmann::json firstRunDefaults(ViewTestSession& session) {
    std::ifstream file(session.configHome() / "Corvane" / "Defaults.json");
    return nlohmann::json::parse(file, nullptr, false);
}

struct FirstRun {
    const char* name;
    bool hasAccount;
    std::optional<bool> onboardingShown;  // none: never written
    bool welcomeWindow;
    bool accountSheet;
};

void PrintTo(const FirstRun& run, std::ostream* out) { *out << run.name; }

class FirstRunRouting : public ::testing::TestWithParam<FirstRun> {};

TEST_P(FirstRunRouting, TheMainWindowLeadsWhereThePersonIs) {
    const auto& c = GetParam();
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, std::string("first-run-") + c.name));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    nlohmann::json defaults = nlohmann::json::object();
    if (c.onboardingShown) defaults["corvane.onboardingShown"] = *c.onboardingShown;
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << defaults.dump();
    if (c.hasAccount) {
        // Never reached: the account only has to exist.
        const nlohmann::json server = {{"host", "imap.example.test"}, {"port", 993}, {"security", "tls"}};
        std::filesystem::create_directories(session.dataHome() / "Corvane");
        std::ofstream(session.dataHome() / "Corvane" / "accounts.json")
            << nlohmann::json::array({{{"id", Uuid::random().string()},
                                       {"email", "ana@example.test"},
                                       {"name", "Work"},
                                       {"username", "ana@example.test"},
                                       {"imap", server},
                                       {"smtp", server},
                                       {"smtpSavesSentCopy", false}}})
                   .dump();
    }
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return mainWindowIndex(session) >= 0; })) << session.logFile();
    const int main = mainWindowIndex(session);

    if (c.welcomeWindow) {
        ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") >= 0; }))
            << session.logFile();
    }
    if (c.accountSheet) {
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardEmail").empty(); }))
            << session.logFile();
    }
    // Whatever was shown, the launch recorded that the welcome window is no longer needed.
    ASSERT_TRUE(session.waitUntil([&] { return firstRunDefaults(session).value("corvane.onboardingShown", false); }));
    // What wasn't asked for never shows: the other window, or the sheet.
    EXPECT_EQ(windowIndex(session, "Welcome to Corvane") >= 0, c.welcomeWindow);
    EXPECT_EQ(!session.itemsNamed("wizardEmail").empty(), c.accountSheet);

    if (c.accountSheet) {
        EXPECT_FALSE(session.grab(std::string("sheet-") + c.name, main).empty());
        // With the sheet open the app's keys still work: Settings opens, and the sheet stays.
        ASSERT_GE(openSettingsWindow(session), 0) << session.logFile();
        EXPECT_FALSE(session.itemsNamed("wizardEmail").empty());
        // Escape in the sheet closes it, as Cancel does.
        ASSERT_TRUE(session.key("Escape", main));
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunRouting,
    ::testing::Values(FirstRun{"new-person", false, std::nullopt, true, false},
                      FirstRun{"welcome-seen", false, true, false, true},
                      FirstRun{"accounts-unseen", true, std::nullopt, false, false},
                      FirstRun{"accounts-seen", true, true, false, false},
                      FirstRun{"accounts-flag-false", true, false, false, false}),
    [](const ::testing::TestParamInfo<FirstRun>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace corvane
