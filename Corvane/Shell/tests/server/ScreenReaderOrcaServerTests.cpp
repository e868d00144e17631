// The real app with a screen reader listening, against the harness's Dovecot: the settings
// window's panes, each after every other one, and a quit with one open, with the desktop's
// screen-reader flag on; and what
// Orca itself says as a person moves through the main window from the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "SignedInApp.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::OrcaSpeech;
using viewtest::ViewTestSession;

// The settings panes in the sidebar's order.
const std::vector<std::string> kSettingsPanes{"general", "accounts", "profiles", "inbox", "reading",
                                              "writing", "notifications", "rules", "shortcuts", "privacy",
                                              "security", "ai", "storage", "updates"};

// A walk through the panes in which each follows every other one: a, b, a, c, … a, z, then b, c,
// b, d, …
std::vector<std::string> everyPaneAfterEveryOther() {
    std::vector<std::string> walk;
    for (std::size_t i = 0; i < kSettingsPanes.size(); ++i)
        for (std::size_t j = i + 1; j < kSettingsPanes.size(); ++j) {
            walk.push_back(kSettingsPanes[i]);
            walk.push_back(kSettingsPanes[j]);
        }
    walk.push_back(kSettingsPanes.front());
    return walk;
}

TEST(ScreenReader, EveryPaneOpensAfterEveryOtherAndTheAppQuitsWithOneOpen) {
    SignedInApp app("otto", "screen-reader-pane-walk", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Sent").empty(); })) << session.logFile();
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    const AppDesktop desktop(session);
    // The settings window's title, which names its pane; none once the app has gone.
    const auto title = [&]() -> std::optional<std::string> {
        try {
            for (const auto& window : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
                if (window.value("index", -1) == settings) return window.value("title", "");
        } catch (const std::exception&) {
        }
        return std::nullopt;
    };

    std::string from = "general";
    for (const auto& pane : everyPaneAfterEveryOther()) {
        if (pane == from) continue;
        SCOPED_TRACE(from + " then " + pane);
        const auto before = title();
        ASSERT_TRUE(before) << session.logFile();
        const auto row = session.itemsNamed("paneRow_" + pane);
        ASSERT_FALSE(row.empty()) << session.logFile();
        ASSERT_TRUE(session.click(row.front()));
        // The old pane is deleted once the new one shows.
        ASSERT_TRUE(session.waitUntil([&] {
            const auto now = title();
            return !now || *now != *before;
        })) << session.logFile();
        from = pane;
    }
    ASSERT_TRUE(title()) << session.logFile();
    ASSERT_FALSE(desktop.exitStatus()) << "(128 + n: ended by signal n) " << session.logFile();

    // Quit with a pane open that holds a dialog: the windows go, and the app ends by itself.
    const auto before = title();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_security").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return title() != before; })) << session.logFile();
    ASSERT_TRUE(session.key("Ctrl+Q", mainWindowIndex(session)));
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(30)))
        << "the app still runs 30 s after Ctrl+Q: " << session.logFile();
    EXPECT_EQ(*desktop.exitStatus(), 0) << "(128 + n: ended by signal n) " << session.logFile();
}

}  // namespace
}  // namespace corvane::testing
