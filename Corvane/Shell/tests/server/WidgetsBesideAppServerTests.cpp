// The widgets program started beside the real app, both in one person's home: the app signs in to
// the harness's servers and writes the widget snapshot, and the widgets show its unread count and
// the newest conversations, following new mail as it arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;
using viewtest::ViewTestSession;

const char* kWidgetsUser = "zora";

// The widgets program in the app's home, on its own display and session bus.
ViewTestSession::Options widgetsBeside(const ViewTestSession& app) {
    ViewTestSession::Options o;
    o.program = CORVANE_WIDGETS_PROGRAM;
    o.display = ViewTestSession::Display::xvfb;
    o.recordedSchemes = {"corvane"};
    o.environment = {{"LC_ALL", "en_US.UTF-8"},
                     {"LANG", "en_US.UTF-8"},
                     {"TZ", "UTC"},
                     {"HOME", app.home().string()},
                     {"XDG_DATA_HOME", app.dataHome().string()},
                     {"XDG_CONFIG_HOME", app.configHome().string()}};
    o.outputDirectory =
        std::filesystem::path(CORVANE_VIEWTEST_OUTPUT) / "app" / "widgets-beside-app" / "widgets";
    return o;
}

TEST(WidgetsBesideTheApp, ShowTheAppsUnreadCountAndNewestConversationsAndFollowNewMail) {
    SignedInApp app(kWidgetsUser, "widgets-beside-app", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::vector<std::string> subjects{"Harvest festival " + tag, "Bike repair " + tag};
    // The widgets count every unread message: an earlier round's would count too.
    ImapFolder{app.env, kWidgetsUser, "INBOX"}.clear();
    for (const auto& subject : subjects)
        sendThroughPostfix(app.env, kWidgetsUser, session.home(), subject, "About " + subject + ".");

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return shows(session, "rowSubject", subjects[0]) && shows(session, "rowSubject", subjects[1]);
        },
        60s))
        << session.logFile();

    ViewTestSession widgets(widgetsBeside(session));
    const auto widgetsFailed = widgets.start();
    ASSERT_FALSE(widgetsFailed) << *widgetsFailed;
    // The unread and the inbox widgets each read the snapshot on their own: wait for both.
    ASSERT_TRUE(widgets.waitUntil(
        [&] {
            return texts(widgets, "unreadCount") == std::vector<std::string>{"2"} &&
                   texts(widgets, "rowSubject").size() == 2;
        },
        60s))
        << widgets.logFile();
    EXPECT_TRUE(widgets.itemsNamed("noticeText").empty());
    EXPECT_EQ(texts(widgets, "inboxUnread"), std::vector<std::string>{"2 unread"});
    // Newest first.
    EXPECT_EQ(texts(widgets, "rowSubject"), (std::vector<std::string>{subjects[1], subjects[0]}));
    EXPECT_FALSE(widgets.grab("two-unread").empty());

    // Mail that reaches the app later reaches the widgets too, within the snapshot's interval.
    const std::string later = "Choir rehearsal " + tag;
    sendThroughPostfix(app.env, kWidgetsUser, session.home(), later, "About " + later + ".");
    ASSERT_TRUE(widgets.waitUntil(
        [&] {
            return texts(widgets, "unreadCount") == std::vector<std::string>{"3"} &&
                   texts(widgets, "rowSubject").size() == 3;
        },
        90s))
        << session.logFile();
    EXPECT_EQ(texts(widgets, "rowSubject"), (std::vector<std::string>{later, subjects[1], subjects[0]}));
}

}  // namespace
}  // namespace corvane::testing
