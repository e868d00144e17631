// The main window against the harness's servers, driven by single keys the way a person triages:
// moving down the list, archiving, replying, and the shortcut sheet; and the tray panel's counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;


const char* kTriageUser = "hugo";

int windowTitled(ViewTestSession& session, const std::string& suffix) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        const auto title = w.value("title", "");
        if (w.value("visible", false) && title.size() >= suffix.size() &&
            title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0)
            return w.value("index", -1);
    }
    return -1;
}

// The list's subjects from top to bottom.
std::vector<std::string> rowsInOrder(ViewTestSession& session) {
    auto rows = session.itemsNamed("rowSubject");
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.text.value_or(""));
    return out;
}

TEST(MainWindowKeys, SingleKeysMoveArchiveAndReplyAndTheSheetListsTheActivePreset) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kTriageUser);
    const auto account = serverAccount(env, user);

    AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    launch.tray = true;
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "main-window-keys", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto tag = Uuid::random().string().substr(0, 6);
    // Three of the four get read below; the one left unread shows in the tray panel's count.
    const std::vector<std::string> subjects{"Budget review " + tag, "Quarterly plan " + tag, "Lunch on Friday " + tag,
                                            "Trip photos " + tag};
    for (const auto& subject : subjects) sendThroughPostfix(env, kTriageUser, session.home(), subject, "About " + subject + ".");

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return std::all_of(subjects.begin(), subjects.end(), [&](const auto& s) { return shows(session, "rowSubject", s); });
        },
        std::chrono::seconds(60)))
        << session.logFile();
    const int main = windowTitled(session, "Corvane");
    ASSERT_GE(main, 0);
    EXPECT_FALSE(session.itemsNamed("searchField").empty());
    EXPECT_FALSE(session.itemsNamed("toolbar_archive").empty());

    // Open the top message, then J moves the selection to the next row.
    auto rows = rowsInOrder(session);
    ASSERT_GE(rows.size(), 3u);
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == rows[0]) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", rows[0]); }));
    ASSERT_TRUE(session.type("j", main));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", rows[1]); })) << session.logFile();

    // E archives it: the row leaves the list.
    const auto archived = rows[1];
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("readerBody").empty(); }));
    ASSERT_TRUE(session.type("e", main));
    ASSERT_TRUE(session.waitUntil([&] { return !shows(session, "rowSubject", archived); })) << session.logFile();

    // ? shows the sheet of the preset in force; Escape closes it.
    ASSERT_TRUE(session.type("?", main));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "sheetPreset", "Corvane keys"); }));
    EXPECT_TRUE(shows(session, "sheetRowTitle", "Archive"));
    EXPECT_FALSE(session.grab("shortcut-sheet", main).empty());
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("shortcutSheet").empty(); }));

    const auto shots = session.request(
        {{"cmd", "snapshot"}, {"window", main}, {"name", "MainWindow"}, {"folder", o.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();

    // R answers the open message in the reply box under it: what is typed next lands there, and
    // no compose window opens.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto body = texts(session, "readerBody");
        return !body.empty() && body.front().find("About") != std::string::npos;
    }));
    ASSERT_TRUE(session.type("r", main));
    ASSERT_TRUE(session.type("Thanks", main));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto typed = texts(session, "composeBody");
        return std::any_of(typed.begin(), typed.end(), [](const std::string& t) { return t.find("Thanks") != std::string::npos; });
    })) << session.logFile();
    EXPECT_TRUE(texts(session, "subjectField").empty());

    // The tray icon's panel shows the unread count.
    const AppDesktop desktop(session);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto items = desktop.tray("Items");
        return items && items->find("/StatusNotifierItem") != std::string::npos;
    }));
    ASSERT_TRUE(desktop.tray("Activate").has_value());
    ASSERT_TRUE(session.waitUntil([&] {
        const auto count = texts(session, "trayUnreadCount");
        return !count.empty() && count.front().ends_with(" unread") && count.front() != "0 unread";
    })) << session.logFile();
    EXPECT_FALSE(session.itemsNamed("trayRecentRow").empty());
    const int panel = windowTitled(session, "Corvane Panel");
    ASSERT_GE(panel, 0);
    EXPECT_FALSE(session.request({{"cmd", "snapshot"}, {"window", panel}, {"name", "TrayPanel"},
                                  {"folder", o.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}})
                     .value("files", nlohmann::json::array())
                     .empty());
    // Escape puts the panel away.
    ASSERT_TRUE(session.key("Escape", panel));
    EXPECT_TRUE(session.waitUntil([&] { return windowTitled(session, "Corvane Panel") < 0; }));
}

// What reaches past the window's right edge, or starts left of it: buttons of every kind, and the
// texts a person reads (a greeting, a time), each named by its type and what it shows.
std::vector<std::string> cutOff(ViewTestSession& session, int window) {
    double width = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == window) width = w.value("width", 0.0);
    std::vector<std::string> out;
    for (const auto& item : session.items()) {
        if (item.window != window || item.width <= 0) continue;
        const bool button = item.type.find("Button") != std::string::npos || item.objectName.starts_with("toolbar_") ||
                            item.objectName.starts_with("header");
        const bool text = item.text && !item.text->empty() && (item.type == "Text" || item.type == "Label");
        if (!button && !text) continue;
        if (item.x < -0.5 || item.x + item.width > width + 0.5)
            out.push_back(item.type + " " + item.objectName + " \"" + item.text.value_or("") + "\" at " +
                          std::to_string(int(item.x)) + "+" + std::to_string(int(item.width)) + " of " + std::to_string(int(width)));
    }
    return out;
}

// From 900 points wide, where the sidebar stays, to a wide window, nothing of the toolbar, the
// list or the reader lies outside the window, with a message open and without, light and dark.
TEST(MainWindowWidths, NothingIsCutOffAtAnyWidthFromNineHundred) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kTriageUser);
    const auto account = serverAccount(env, user);
    AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "main-window-widths", launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Widths of the window and everything in it " + tag;
    sendThroughPostfix(env, kTriageUser, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", subject); }, std::chrono::seconds(60)))
        << session.logFile();
    const int main = windowTitled(session, "Corvane");
    ASSERT_GE(main, 0);

    // The front page is built after the window's first frame.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("frontPageGreeting").empty(); })) << session.logFile();
    for (const bool open : {false, true}) {
        if (open) {
            for (const auto& item : session.itemsNamed("rowSubject"))
                if (item.text == subject) {
                    ASSERT_TRUE(session.click(item));
                }
            ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", subject); }));
            ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("readerBody").empty(); }));
        }
        for (const int width : {900, 1000, 1100, 1400}) {
            ASSERT_TRUE(session.resize(main, width, 760)) << width;
            for (const std::string mode : {"light", "dark"}) {
                const auto name = std::string(open ? "reader-" : "front-page-") + std::to_string(width) + "-" + mode;
                SCOPED_TRACE(name);
                ASSERT_TRUE(session.request({{"cmd", "appearance"}, {"window", main}, {"theme", "Corvane.Kit/Theme"}, {"mode", mode}})
                                .value("ok", false));
                // The columns settle within a frame or two of the new size.
                std::vector<std::string> outside;
                EXPECT_TRUE(session.waitUntil([&] { return (outside = cutOff(session, main)).empty(); }, std::chrono::seconds(3)))
                    << ::testing::PrintToString(outside);
                EXPECT_FALSE(session.grab(name, main).empty());
            }
        }
    }
}

}  // namespace
}  // namespace corvane::testing
