// The settings window's list sections against the harness's servers, as a person meets them: a
// conversation muted from its row's menu shows in Settings › Inbox with the day it was muted and leaves it
// with Unmute; a density chosen in Settings › Reading reaches the open list at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;

std::optional<ViewItem> rowShowing(viewtest::ViewTestSession& session, const std::string& subject) {
    for (const auto& item : session.itemsNamed("rowSubject"))
        if (item.text == subject) return item;
    return std::nullopt;
}

TEST(SettingsPanesServer, AMutedConversationIsListedInInboxSettingsAndUnmuteTakesItOut) {
    SignedInApp app("stella", "settings-panes-muted", R"({"corvane.onboardingShown": true})");
    const std::string subject = "Quiet please " + Uuid::random().string().substr(0, 8);
    sendThroughPostfix(app.env, "stella", app.options.outputDirectory, subject, "A thread to mute.");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    auto& session = app.session;
    ASSERT_TRUE(session.waitUntil([&] { return rowShowing(session, subject).has_value(); })) << session.logFile();
    // Mute from the row's menu.
    ASSERT_TRUE(session.rightClick(rowShowing(session, subject)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("menu_mute").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("menu_mute").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("menu_mute").empty(); }));

    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_inbox").at(0)));
    // The muted conversations end the pane: the wheel brings them up.
    const auto mutedShown = [&] {
        for (const auto& item : session.itemsNamed("mutedSubject"))
            if (item.text == subject) return true;
        return false;
    };
    for (int turn = 0; turn < 12 && !mutedShown(); ++turn) {
        for (const auto& item : session.items())
            if (item.window == settings && item.objectName.starts_with("settingAnchor_")) {
                session.wheel(item, 5);
                break;
            }
        session.waitUntil(mutedShown, std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(session.waitUntil(mutedShown)) << session.logFile();
    EXPECT_TRUE(session.itemsNamed("mutedHint").empty());
    EXPECT_FALSE(session.itemsShowing("Unmute").empty());
    EXPECT_FALSE(session.grab("inbox-muted", windowIndex(session, "Inbox")).empty());

    // Unmute on its row: the conversation leaves the list of muted ones.
    const auto rows = session.itemsNamed("mutedSubject");
    const auto unmutes = session.itemsNamed("unmute");
    ASSERT_EQ(rows.size(), unmutes.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].text == subject) {
            ASSERT_TRUE(session.click(unmutes[i]));
        }
    }
    EXPECT_TRUE(session.waitUntil([&] {
        for (const auto& item : session.itemsNamed("mutedSubject"))
            if (item.text == subject) return false;
        return true;
    }));
}

TEST(SettingsPanesServer, ADensityChosenInReadingSettingsReachesTheOpenList) {
    SignedInApp app("sascha", "settings-panes-density", R"({"corvane.onboardingShown": true})");
    const std::string subject = "Dense rows " + Uuid::random().string().substr(0, 8);
    sendThroughPostfix(app.env, "sascha", app.options.outputDirectory, subject, "Rows to look at.");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    auto& session = app.session;
    ASSERT_TRUE(session.waitUntil([&] { return rowShowing(session, subject).has_value(); })) << session.logFile();
    ASSERT_FALSE(session.itemsNamed("rowAvatar").empty());  // comfortable rows show the sender's avatar

    ASSERT_GE(openSettingsWindow(session), 0) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("listDensityPicker").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("listDensityPicker").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Compact").has_value(); }));
    ASSERT_TRUE(session.click(itemWithText(session, "Compact")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "listDensityPicker").empty() ||
                                               session.itemsNamed("rowAvatar").empty(); }));
    // Compact rows put the sender and subject on one line, without avatars.
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("rowAvatar").empty(); })) << session.logFile();
    EXPECT_TRUE(rowShowing(session, subject).has_value());
}

}  // namespace
}  // namespace corvane::testing
