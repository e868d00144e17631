// The settings window's panes in the real app, as a person goes through them: the settings search
// finds the list's sections and the General pane's rows and lands on them; the default-mail-app row follows the desktop's mailto:
// handler, and a mailto: link the desktop opens reaches the running app; the open-at-login switch
// writes and removes the app's autostart entry.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::AppDesktop;
using testing::mainWindowIndex;
using testing::openSettingsWindow;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::unique_ptr<ViewTestSession> startPanesApp(const std::string& name, const std::string& appearance,
                                               ViewTestSession::Display display = ViewTestSession::Display::offscreen) {
    auto o = AppDesktop::options(display, "settings-panes-" + name + "-" + appearance);
    auto session = std::make_unique<ViewTestSession>(o);
    std::filesystem::create_directories(session->configHome() / "Corvane");
    std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", appearance}}.dump();
    return session;
}

// Runs `arguments` in the session's private home, folders, bus and display (never the real
// user's), with no desktop named, so the xdg tools take their generic path; its exit status.
int runInSession(ViewTestSession& session, const std::vector<std::string>& arguments) {
    std::string bus;
    std::ifstream(session.home() / "bus") >> bus;
    const pid_t child = ::fork();
    if (child == 0) {
        ::clearenv();
        ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
        ::setenv("HOME", session.home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", session.configHome().c_str(), 1);
        ::setenv("XDG_DATA_HOME", session.dataHome().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", session.runtimeDirectory().c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The tools open links only where a display is named: the session's own.
        if (!session.displayName().empty()) ::setenv("DISPLAY", session.displayName().c_str(), 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = -1;
    for (int i = 0; i < 600; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -2;
}

// The settings the search offers for the list's sections and the General pane's rows: each title
// typed finds the setting, and Return opens its pane with its row lit.
TEST(SettingsPaneList, TheSearchFindsTheNewRowsAndLandsOnThem) {
    auto session = startPanesApp("search", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindowIndex(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    struct Found {
        const char* query;
        const char* setting;
        const char* pane;
    };
    const Found cases[] = {
        {"Default email app", "defaultApp", "General"},
        {"Open Corvane at login", "openAtLogin", "General"},
        {"List density", "listDensity", "Reading"},
        {"Preview lines", "previewLines", "Reading"},
        {"Text size", "listTextSize", "Reading"},
        {"Show sender address on hover", "senderAddressHover", "Reading"},
        {"Swipe actions", "swipes", "Reading"},
        {"Muted conversations", "mutedConversations", "Inbox"},
        // Rows of the organiser's, notification, privacy and storage sections.
        {"Mail rules", "rules", "Rules"},
        {"Keep downloaded", "storageLimit", "Storage"},
        {"Verification codes", "verificationCodes", "Privacy"},
        {"Notify for", "notifyScope", "Notifications"},
        {"Your inbox tabs", "customTabs", "Inbox"},
        {"Show To Reply", "toReply", "Inbox"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(session->click(session->itemsNamed("settingsSearch").at(0)));
        const int window = session->itemsNamed("settingsSearch").at(0).window;
        session->key("Ctrl+A", window);
        session->type(c.query, window);
        ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed(std::string("resultRow_") + c.setting).empty(); }))
            << c.query;
        session->key("Return", window);
        ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, c.pane) >= 0; })) << c.query;
        EXPECT_TRUE(session->waitUntil([&] { return !session->itemsNamed(std::string("settingAnchor_") + c.setting).empty(); }))
            << c.query;
        EXPECT_TRUE(session->waitUntil([&] { return !session->itemsNamed("settingHighlight").empty(); })) << c.query;
        ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("settingHighlight").empty(); }));
    }
}

// The app's desktop entry in the session's own data folder, and another mail app the default.
void installDesktopEntries(ViewTestSession& session) {
    const auto applications = session.dataHome() / "applications";
    std::filesystem::create_directories(applications);
    std::ofstream(applications / "app.tandrel.corvane.desktop")
        << "[Desktop Entry]\nType=Application\nName=Corvane\nExec=" << CORVANE_APP_PROGRAM
        << " %U\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(applications / "other-mail.desktop")
        << "[Desktop Entry]\nType=Application\nName=Other Mail\nExec=/bin/true %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(session.configHome() / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=other-mail.desktop\n";
}

std::string storedMailtoHandler(ViewTestSession& session) {
    std::ifstream file(session.configHome() / "mimeapps.list");
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("x-scheme-handler/mailto=")) return line.substr(24);
    return {};
}

class DefaultMailAppRow : public ::testing::TestWithParam<std::string> {};

TEST_P(DefaultMailAppRow, MakeDefaultSetsTheMailtoHandlerAndTheRowFollowsTheDesktop) {
    auto session = startPanesApp("default-app", GetParam(), ViewTestSession::Display::xvfb);
    installDesktopEntries(*session);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindowIndex(*session) >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();

    // Another app opens mailto: links: the row offers to change that.
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("makeDefaultMailApp").empty(); })) << session->logFile();
    EXPECT_EQ(texts(*session, "defaultAppDetail"), std::vector<std::string>{"Open mailto: links in Corvane."});
    EXPECT_TRUE(session->itemsNamed("defaultAppIsDefault").empty());
    EXPECT_FALSE(session->grab("general-not-default", settings).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("makeDefaultMailApp").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("defaultAppIsDefault").empty(); })) << session->logFile();
    EXPECT_EQ(storedMailtoHandler(*session), "app.tandrel.corvane.desktop");
    EXPECT_TRUE(session->itemsNamed("makeDefaultMailApp").empty());
    EXPECT_TRUE(session->itemsNamed("defaultAppDetail").empty());
    EXPECT_FALSE(session->grab("general-default", settings).empty());

    // Another program makes the other app the default again: the row says so when it shows next.
    ASSERT_EQ(runInSession(*session, {"xdg-mime", "default", "other-mail.desktop", "x-scheme-handler/mailto"}), 0);
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Reading") >= 0; }));
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_general").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("makeDefaultMailApp").empty(); })) << session->logFile();

    // Made the default again, a mailto: link the desktop opens reaches the running app as a new
    // message.
    ASSERT_TRUE(session->click(session->itemsNamed("makeDefaultMailApp").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("defaultAppIsDefault").empty(); }));
    EXPECT_EQ(runInSession(*session, {"xdg-open", "mailto:ann@example.com?subject=From%20the%20desktop"}), 0);
    ASSERT_TRUE(session->waitUntil([&] { return texts(*session, "subjectField") == std::vector<std::string>{"From the desktop"}; }))
        << session->logFile();
    EXPECT_EQ(texts(*session, "toField"), std::vector<std::string>{"ann@example.com"});
}

INSTANTIATE_TEST_SUITE_P(Appearances, DefaultMailAppRow, ::testing::Values("light", "dark"));

// A build run from its folder has no desktop entry the desktop could name: "Make Default"
// says so, where xdg-mime would succeed and change nothing, and the row still offers it.
TEST(DefaultMailAppRow, WithoutAnInstalledDesktopEntryMakeDefaultSaysWhatIsMissing) {
    auto session = startPanesApp("default-app-missing", "light", ViewTestSession::Display::xvfb);
    const auto applications = session->dataHome() / "applications";
    std::filesystem::create_directories(applications);
    std::ofstream(applications / "other-mail.desktop")
        << "[Desktop Entry]\nType=Application\nName=Other Mail\nExec=/bin/true %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(session->configHome() / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=other-mail.desktop\n";
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindowIndex(*session) >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("makeDefaultMailApp").empty(); })) << session->logFile();
    ASSERT_TRUE(session->click(session->itemsNamed("makeDefaultMailApp").at(0)));
    ASSERT_TRUE(session->waitUntil([&] {
        const auto shown = texts(*session, "defaultAppDetail");
        return shown.size() == 1 && shown[0].find("desktop entry is installed") != std::string::npos &&
               shown[0].find("make links") != std::string::npos;
    })) << session->logFile();
    EXPECT_EQ(storedMailtoHandler(*session), "other-mail.desktop");
    EXPECT_FALSE(session->itemsNamed("makeDefaultMailApp").empty());
    EXPECT_FALSE(session->grab("general-default-missing-entry", settings).empty());
}

TEST(OpenAtLoginRow, TheSwitchWritesAndRemovesTheAppsAutostartEntry) {
    auto session = startPanesApp("login", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindowIndex(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    const auto entry = session->configHome() / "autostart" / "app.tandrel.corvane.desktop";
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("openAtLoginSwitch").empty(); }));
    EXPECT_FALSE(std::filesystem::exists(entry));

    ASSERT_TRUE(session->click(session->itemsNamed("openAtLoginSwitch").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return std::filesystem::exists(entry); }));
    std::ifstream text(entry);
    const std::string written((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("Name=Corvane\n"), std::string::npos) << written;
    EXPECT_NE(written.find(std::string("Exec=") + CORVANE_APP_PROGRAM), std::string::npos) << written;
    EXPECT_TRUE(texts(*session, "openAtLoginStatus").empty());

    // The desktop's startup settings switch it off: the row says where to turn it on again.
    std::ofstream(entry, std::ios::app) << "Hidden=true\n";
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Reading") >= 0; }));
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_general").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return texts(*session, "openAtLoginStatus").size() == 1; }));
    EXPECT_NE(texts(*session, "openAtLoginStatus")[0].find("startup applications"), std::string::npos);

    // Switched on again there (the entry as the app wrote it): the note goes, and the switch
    // turns it off by removing the entry.
    std::ofstream(entry) << written;
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Reading") >= 0; }));
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_general").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("openAtLoginSwitch").empty() && texts(*session, "openAtLoginStatus").empty(); }));
    ASSERT_TRUE(session->click(session->itemsNamed("openAtLoginSwitch").at(0)));
    EXPECT_TRUE(session->waitUntil([&] { return !std::filesystem::exists(entry); }));
}

// The panes this work changed, in both appearances, for a person to look at.
class ChangedPanes : public ::testing::TestWithParam<std::string> {};

TEST_P(ChangedPanes, GeneralReadingAndInboxAsAPersonSeesThem) {
    auto session = startPanesApp("grabs", GetParam());
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindowIndex(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("settingAnchor_openAtLogin").empty(); }));
    EXPECT_FALSE(session->grab("general", windowIndex(*session, "General")).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("settingAnchor_listDensity").empty(); }));
    const int reading = windowIndex(*session, "Reading");
    // Tall enough for the whole pane, down to the swipe section's last row.
    ASSERT_TRUE(session->resize(reading, 780, 1500));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("vipsFirstSetting").empty(); }));
    EXPECT_FALSE(session->grab("reading", reading).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_inbox").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("mutedHint").empty() || !session->itemsNamed("settingAnchor_mutedConversations").empty(); }));
    const int inbox = windowIndex(*session, "Inbox");
    // Tall enough for the whole pane: Muted Conversations comes last, below the organiser's sections.
    ASSERT_TRUE(session->resize(inbox, 780, 1500));
    // The section headers from top to bottom.
    const auto headers = [&] {
        auto items = session->itemsNamed("sectionTitle");
        std::erase_if(items, [&](const ViewItem& item) { return item.window != inbox; });
        std::ranges::sort(items, {}, &ViewItem::y);
        std::vector<std::string> titles;
        for (const auto& item : items) titles.push_back(item.text.value_or(""));
        return titles;
    };
    ASSERT_TRUE(session->waitUntil([&] { return headers().size() >= 5; })) << ::testing::PrintToString(headers());
    EXPECT_EQ(headers(), (std::vector<std::string>{"SCREENER", "TABS", "YOUR TABS", "SIDEBAR", "MUTED CONVERSATIONS"}));
    EXPECT_FALSE(session->grab("inbox", inbox).empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, ChangedPanes, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
