// The real app in a real window through the view-test rig, with a private XDG tree and D-Bus
// session: what a person sees at first launch, and links handed over by a second launch.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

// The app runs behind a shell that first notes the session bus, so that a test can make a second
// launch on the same bus.
ViewTestSession::Options options(ViewTestSession::Display display, const std::string& name) {
    ViewTestSession::Options o;
    o.program = "/bin/sh";
    // The script's $0 is the app's path, given as the next argument, and "$@" is whatever follows
    // it. Because exec replaces the shell without a new process, the number written to the pid
    // file is also the app's.
    o.arguments = {"-c", "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > \"$HOME/bus\"; echo $$ > \"$HOME/pid\"; exec \"$0\" \"$@\"",
                   CORVANE_APP_PROGRAM};
    o.display = display;
    o.recordedSchemes = {"corvane", "https"};
    // A fixed locale and time zone keep the texts compared below the same on every machine.
    o.environment = {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    o.outputDirectory = std::filesystem::path(CORVANE_VIEWTEST_OUTPUT) / "app" / name;
    return o;
}

// An item without text counts as an empty string, so the list has one entry for each item found
// and comparing it also checks their number.
Texts texts(ViewTestSession& session, const std::string& objectName) {
    Texts out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

std::vector<std::string> visibleTitles(ViewTestSession& session) {
    std::vector<std::string> titles;
    // A reply without a window list counts as no windows.
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("visible", false)) titles.push_back(w.value("title", ""));
    }
    return titles;
}

bool hasTitle(ViewTestSession& session, const std::string& title) {
    const auto titles = visibleTitles(session);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Gives the index the app itself reports, which is what grab() takes, not a position in
// visibleTitles(). Hidden windows are passed over, and -1 means that no visible window has the
// title.
int windowIndex(ViewTestSession& session, const std::string& title) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
    }
    return -1;
}

// Runs the program again as a second launch in the session's environment; its exit status.
int secondLaunch(ViewTestSession& session, const std::vector<std::string>& arguments) {
    std::ifstream busFile(session.home() / "bus");
    // The file holds the bare address, as printf wrote it without a line end.
    std::string bus((std::istreambuf_iterator<char>(busFile)), {});
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", session.home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", session.configHome().c_str(), 1);
        ::setenv("XDG_DATA_HOME", session.dataHome().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", session.runtimeDirectory().c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("CORVANE_VIEWTEST_SOCKET");
        // execv wants pointers to non-const characters but does not change them. They point into
        // the caller's strings, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(CORVANE_APP_PROGRAM)};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = -1;
    // Polls for about 20 seconds, 400 times 50 ms, so a launch that hangs cannot block the test
    // run. A normal exit gives its status, 127 if the program could not be started, and an end by
    // signal gives -1.
    for (int i = 0; i < 400; ++i) {
        // With WNOHANG, waitpid returns 0 while the child still runs.
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // Still running after the whole wait: the child has been killed and reaped, and -2 sets this
    // apart from the other results.
    return -2;
}

TEST(AppWindows, FirstLaunchShowsTheMainWindowAndTheWelcomeFlow) {
    // Offscreen: the probe clicks, so the same button can be pressed repeatedly.
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "first-launch"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // Titles are compared whole, so "Welcome to Corvane" does not pass for the main window.
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane") && hasTitle(session, "Welcome to Corvane"); }))
        << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");
    EXPECT_FALSE(session.grab("welcome", welcome).empty());
    EXPECT_FALSE(session.grab("main", windowIndex(session, "Corvane")).empty());
    EXPECT_TRUE(session.itemsNamed("backButton").empty());

    // Through the pages to the last, whose button finishes the flow and closes the window.
    for (const char* title : {"Continue", "Continue", "Continue", "Continue"}) {
        // Looked up again on each page, so that the click goes to the button as it is now.
        auto forward = session.itemsNamed("forwardButton");
        // An assertion rather than an expectation, because forward[0] is read next.
        ASSERT_EQ(forward.size(), 1u);
        EXPECT_EQ(forward[0].text, title);
        ASSERT_TRUE(session.click(forward[0]));
        // The first pages share the title "Continue", so there is no text change to wait for; a
        // short pause lets the page turn instead.
        std::this_thread::sleep_for(100ms);
    }
    // Four clicks lead to the fifth page, the first whose button has another title.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "forwardButton") == Texts{"Get Started"}; }));
    EXPECT_EQ(session.itemsNamed("writingHelpText").size(), 1u);
    EXPECT_FALSE(session.grab("welcome-privacy", windowIndex(session, "Welcome to Corvane")).empty());
    ASSERT_TRUE(session.click(session.itemsNamed("forwardButton")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !hasTitle(session, "Welcome to Corvane"); }));
    EXPECT_TRUE(hasTitle(session, "Corvane"));
}

TEST(AppWindows, ASecondLaunchHandsItsMailtoLinkToTheRunningApp) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "second-launch"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane"); }));

    // Status 0 means that the second process ended by itself instead of staying open as another
    // app.
    EXPECT_EQ(secondLaunch(session, {"mailto:ann@example.com?subject=Quarterly%20numbers&body=Hi%20Ann"}), 0);
    // The running app may open the draft after the second process has ended, hence the wait.
    // Comparing the whole list also requires that there is just one To field.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "toField") == Texts{"ann@example.com"}; }))
        << session.logFile();
    // The link's %20 must arrive as a space.
    EXPECT_EQ(texts(session, "subjectField"), Texts{"Quarterly numbers"});
    EXPECT_EQ(texts(session, "bodyField"), Texts{"Hi Ann"});
    EXPECT_TRUE(hasTitle(session, "New Message"));
    EXPECT_FALSE(session.grab("compose-from-link", windowIndex(session, "New Message")).empty());

    // A launch without links brings the app forward and also ends at once; still one main window.
    EXPECT_EQ(secondLaunch(session, {}), 0);
    const auto titles = visibleTitles(session);
    // Only exact titles count, so the open "New Message" window does not matter here.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Corvane"), 1);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(AppWindows, TemporaryAttachmentsGoAtLaunchAndAtAQuitAskedForBySignal) {
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "quit-by-signal"));
    const auto attachments = session.runtimeDirectory() / "corvane" / "Corvane Attachments";
    // Made before the app starts, this folder stands for what an earlier run left.
    std::filesystem::create_directories(attachments / "left-behind");
    // create_directories follows the umask, so the parent folder is set to owner-only access
    // explicitly.
    std::filesystem::permissions(session.runtimeDirectory() / "corvane", std::filesystem::perms::owner_all);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !std::filesystem::exists(attachments); }));
    // Nothing of it stays aside either.
    ASSERT_TRUE(session.waitUntil([&] {
        // Counts the entries left in the parent folder. The iterator throws if that folder is
        // missing, so the clean-up has to leave it in place.
        return std::distance(std::filesystem::directory_iterator(session.runtimeDirectory() / "corvane"), {}) == 0;
    }));

    // The clean-up at launch is over by now, so only the one at quitting can remove this folder.
    std::filesystem::create_directories(attachments / "opened-today");
    std::ifstream pidFile(session.home() / "pid");
    pid_t pid = 0;
    pidFile >> pid;
    // The number stays 0 if the file could not be read, and kill() with 0 would signal the test's
    // own process group.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Signal 0 sends nothing and only asks whether the process exists. An ended process that
    // nobody has reaped still counts as existing, so the wait also ends when the folder is gone.
    ASSERT_TRUE(session.waitUntil([&] { return ::kill(pid, 0) != 0 || !std::filesystem::exists(attachments); }));
    EXPECT_FALSE(std::filesystem::exists(attachments));
}

}  // namespace
}  // namespace corvane
