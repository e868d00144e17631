// Shortcut settings as a person uses them: choosing Custom, recording a key on an action's key
// cap, and the main window's shortcut sheet showing the new key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewTestSession;

bool showsText(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& item : session.itemsNamed(objectName)) {
        if (item.text == text) return true;
    }
    return false;
}

TEST(ShortcutSettings, AKeyRecordedOnAnActionBecomesItsKeyInTheMainWindow) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "shortcut-settings"));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) << session.logFile();
    const int main = windowIndex(session, "Corvane");
    // No account yet: the add-account sheet is up; this person closes it first.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardEmail").empty(); })) << session.logFile();
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); }));

    ASSERT_TRUE(session.key("Ctrl+,", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("paneRow_shortcuts").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_shortcuts")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("shortcutPreset").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("shortcutPreset")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "presetChoice", "Custom"); }));
    for (const auto& choice : session.itemsNamed("presetChoice")) {
        if (choice.text == "Custom") {
            ASSERT_TRUE(session.click(choice));
        }
    }
    const int settings = windowIndex(session, "Shortcuts");  // the settings window is titled by its pane
    ASSERT_GE(settings, 0);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("keyCap_next").empty(); }))
        << session.grab("shortcut-settings-custom", settings);

    // Two keys in a row make a two-key sequence at once; the cap shows it.
    ASSERT_TRUE(session.click(session.itemsNamed("keyCap_next")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "keyCapText", "Type a Key"); }));
    ASSERT_TRUE(session.type("yx", settings));
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "keyCapText", "Y X"); }))
        << session.itemsNamed("keyCapText")[0].text.value_or("") << " " << session.grab("typed", settings);
    EXPECT_FALSE(session.grab("shortcut-settings", settings).empty());

    // A key another action has is refused under the row, and the old key stays.
    ASSERT_TRUE(session.click(session.itemsNamed("keyCap_next")[0]));
    ASSERT_TRUE(session.type("e", settings));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("keyRefusal").empty(); })) << session.logFile();
    EXPECT_TRUE(showsText(session, "keyCapText", "Y X"));

    // The main window's sheet lists the new key under the Custom preset.
    ASSERT_TRUE(session.type("?", main));
    ASSERT_TRUE(session.waitUntil([&] { return showsText(session, "sheetPreset", "Custom keys"); })) << session.logFile();
    EXPECT_TRUE(showsText(session, "sheetKey", "Y X"));
    EXPECT_FALSE(session.grab("shortcut-sheet-custom", main).empty());
}

}  // namespace
}  // namespace corvane::testing
