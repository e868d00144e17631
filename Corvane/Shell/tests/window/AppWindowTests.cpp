// The real app in a real window through the view-test rig, with a private XDG tree and D-Bus
// session: what a person sees at first launch, and links handed over by a second launch.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QRect>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::AppDesktop;
using testing::mainWindowIndex;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

ViewTestSession::Options options(ViewTestSession::Display display, const std::string& name) {
    return AppDesktop::options(display, name);
}

std::vector<std::string> visibleTitles(ViewTestSession& session) {
    std::vector<std::string> titles;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("visible", false)) titles.push_back(w.value("title", ""));
    }
    return titles;
}

bool hasTitle(ViewTestSession& session, const std::string& title) {
    const auto titles = visibleTitles(session);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The welcome window was shown on an earlier run: the app starts with its main window alone.
void writeWelcomeShown(ViewTestSession& session) {
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
}

TEST(AppWindows, FirstLaunchShowsTheMainWindowAndTheWelcomeFlow) {
    // Offscreen: the probe clicks, so the same button can be pressed repeatedly.
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "first-launch"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane") && hasTitle(session, "Welcome to Corvane"); }))
        << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");
    EXPECT_FALSE(session.grab("welcome", welcome).empty());
    EXPECT_FALSE(session.grab("main", windowIndex(session, "Corvane")).empty());
    EXPECT_TRUE(session.itemsNamed("backButton").empty());

    // Through the pages to the last, whose button finishes the flow and closes the window.
    for (const char* title : {"Continue", "Continue", "Continue", "Continue"}) {
        auto forward = session.itemsNamed("forwardButton");
        ASSERT_EQ(forward.size(), 1u);
        EXPECT_EQ(forward[0].text, title);
        ASSERT_TRUE(session.click(forward[0]));
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "forwardButton") == Texts{"Get Started"}; }));
    EXPECT_EQ(session.itemsNamed("writingHelpText").size(), 1u);
    // The grab shows the page once its slide and fade have settled, as a person reads it.
    std::this_thread::sleep_for(700ms);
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

    const AppDesktop desktop(session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:ann@example.com?subject=Quarterly%20numbers&body=Hi%20Ann"}), 0);
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "toField") == Texts{"ann@example.com"}; }))
        << session.logFile();
    EXPECT_EQ(texts(session, "subjectField"), Texts{"Quarterly numbers"});
    EXPECT_EQ(texts(session, "bodyField"), Texts{"Hi Ann"});
    // The window is titled by its subject.
    EXPECT_TRUE(hasTitle(session, "Quarterly numbers"));
    EXPECT_FALSE(session.grab("compose-from-link", windowIndex(session, "Quarterly numbers")).empty());

    // A launch without links brings the app forward and also ends at once; still one main window.
    EXPECT_EQ(desktop.secondLaunch({}), 0);
    const auto titles = visibleTitles(session);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Corvane"), 1);
}

// How many tasks wanted each core this program may run on, over the last minute (1 when fewer than
// the cores).
double coresShared() {
    double load = 0;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (getloadavg(&load, 1) != 1 || sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) == 0) return 1;
    return std::max(1.0, load / CPU_COUNT(&cores));
}

// A link whose body is one 8 MiB line, handed over the session bus, opens its window without the
// second-long stall of reading the link and making its draft on the window's thread: both happen
// beside it, and the body moves on to the window uncopied. What stays on the thread is the
// window's first showing: one copy of the draft as its unedited start and a few compares.
TEST(AppWindows, AnEightMebibyteLinkOpensWithoutHoldingTheWindowsThread) {
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "long-link-stall"));
    writeWelcomeShown(session);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane"); })) << session.logFile();
    const AppDesktop desktop(session);
    const auto longestStall = [&](const std::string& subject, const std::string& body) {
        const auto file = session.home() / (subject + ".links");
        std::ofstream(file) << "mailto:ann@example.com?subject=" << subject << "&body=" << body << "\n";
        (void)session.request({{"cmd", "stall"}, {"reset", true}});
        EXPECT_TRUE(desktop.openOverBus(file));
        EXPECT_TRUE(session.waitUntil([&] { return hasTitle(session, subject); })) << session.logFile();
        std::this_thread::sleep_for(500ms);  // its first frames drawn
        return session.request({{"cmd", "stall"}, {"reset", true}}).value("longestMs", 1e9);
    };
    std::string line;
    line.reserve(8 << 20);
    for (std::size_t i = 0; line.size() < (8u << 20); ++i) line += static_cast<char>('a' + i % 26);

    (void)longestStall("Warm", "Hi");  // the first compose window loads its types
    // Short and long links alternate, and their medians are compared: on a loaded machine one
    // stall alone can land on a moment another process took.
    std::vector<double> shortLinks, longLinks;
    for (int round = 0; round < 3; ++round) {
        shortLinks.push_back(longestStall("Short" + std::to_string(round), "Hi"));
        longLinks.push_back(longestStall("Long" + std::to_string(round), line));
    }
    shortLinks.push_back(longestStall("Again", "Hi"));
    const auto median = [](std::vector<double> stalls) {
        std::ranges::sort(stalls);
        const auto n = stalls.size();
        return n % 2 ? stalls[n / 2] : (stalls[n / 2 - 1] + stalls[n / 2]) / 2;
    };
    // The short link's stall measures the machine: the long one stays within 100 ms of it where it
    // is at most 100 ms (on fifteen loaded cores it is 60-90 ms, and the long one's 100-150 ms;
    // copying the body on the thread cost 180-290 ms), and a slower machine gets as much more as
    // its short stall is longer. The long link's own work is all computing, which a short stall
    // hardly has: where more tasks want the cores than there are, it gets as much more as each
    // core is shared.
    const double shortStall = median(shortLinks), longStall = median(longLinks);
    const double slack = 100 * std::max({1.0, shortStall / 100, coresShared()});
    EXPECT_LE(longStall, shortStall + slack) << "short " << ::testing::PrintToString(shortLinks) << " ms, long "
                                             << ::testing::PrintToString(longLinks) << " ms";
}

// The share of the screen's pixels in `area` (screen coordinates) that differ from the window's own
// grab, the window lying at `window` on the screen.
double differingShare(const QImage& screen, const QImage& grab, const QRect& area, const QPoint& window) {
    long differing = 0;
    long all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = screen.pixel(x, y);
            const QRgb b = grab.pixel(x - window.x(), y - window.y());
            const int distance = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))});
            differing += distance > 24;
            ++all;
        }
    }
    return all == 0 ? 1.0 : double(differing) / double(all);
}

// Once the welcome window has closed over the main window, the screen shows the main window's own
// pixels where the welcome window was: an X server without a compositor keeps nothing of a covered
// window, so the app draws the uncovered part again (a renderer that redrew only what changed left
// the welcome window's last page and its "Get Started" there).
TEST(AppWindows, OnceTheWelcomeWindowClosesTheScreenShowsTheMainWindowWhereItWas) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "welcome-closed-screen"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane") && hasTitle(session, "Welcome to Corvane"); }))
        << session.logFile();
    const auto frame = [&](const std::string& title) {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title)
                return QRect(w.value("x", 0), w.value("y", 0), w.value("width", 0), w.value("height", 0));
        return QRect();
    };
    const QRect main = frame("Corvane");
    const QRect welcome = frame("Welcome to Corvane");
    const QRect covered = main.intersected(welcome);
    ASSERT_FALSE(covered.isEmpty()) << "the welcome window doesn't lie over the main window";
    const AppDesktop desktop(session);
    // The screen against the main window's grab over where the welcome window is (or was).
    const auto shareDiffering = [&](const std::string& name) {
        const auto grab = session.grab(name + "-main", mainWindowIndex(session));
        if (grab.empty() || !desktop.screenshot(name + "-screen")) return 1.0;
        const QImage screen(QString::fromStdString((session.logFile().parent_path() / (name + "-screen.png")).string()));
        const QImage window(QString::fromStdString(grab.string()));
        if (screen.isNull() || window.isNull()) return 1.0;
        return differingShare(screen, window, covered, main.topLeft());
    };
    EXPECT_GT(shareDiffering("welcome-open"), 0.03) << "the comparison doesn't see the welcome window";

    for (int page = 0; page < 4; ++page) ASSERT_TRUE(session.key("Right", windowIndex(session, "Welcome to Corvane")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "forwardButton") == Texts{"Get Started"}; }));
    std::this_thread::sleep_for(700ms);  // the last page settled, as a person clicks it
    ASSERT_TRUE(session.click(session.itemsNamed("forwardButton")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !hasTitle(session, "Welcome to Corvane"); }));
    double share = 1;
    EXPECT_TRUE(session.waitUntil([&] { return (share = shareDiffering("welcome-closed")) < 0.005; }, 10s))
        << share * 100 << "% of where the welcome window was still shows something else (welcome-closed-screen.png)";
}

// The display goes away under the running app (its X server ends, a remote session is cut) while
// a window is animating: a quit then still ends the app within the time a quit has, instead of
// leaving it waiting on a window that can't be drawn any more.
TEST(AppWindows, AQuitEndsInTimeOnceTheDisplayIsGone) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "display-gone-quit"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane") && hasTitle(session, "Welcome to Corvane"); }))
        << session.logFile();
    const AppDesktop desktop(session);
    ASSERT_GT(desktop.pid(), 0);
    ASSERT_TRUE(session.key("Right", windowIndex(session, "Welcome to Corvane")));  // the page slides
    session.stopDisplay();
    const auto quitAt = std::chrono::steady_clock::now();
    try {
        (void)session.request({{"cmd", "quit"}});
    } catch (const std::exception&) {
        // It may have ended with its display already.
    }
    EXPECT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, 8s))
        << "still running " << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - quitAt).count()
        << " s after the quit (" << session.logFile().string() << ")";
}

// Losing the display quits as Ctrl+Q does: what a compose window holds since its last save reaches
// the draft journal, and the app ends by itself with status 0. A few times over: ended from inside
// Qt's event handling instead, the app also crashed on about one run in four.
TEST(AppWindows, LosingTheDisplayQuitsAsCtrlQDoesWithTheDraftSaved) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ViewTestSession session(options(ViewTestSession::Display::xvfb, "display-lost-" + std::to_string(round)));
        writeWelcomeShown(session);
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane"); })) << session.logFile();
        const AppDesktop desktop(session);
        ASSERT_EQ(desktop.secondLaunch({"mailto:ann@example.com?subject=Display%20lost"}), 0);
        ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Display lost"); })) << session.logFile();
        const auto body = session.itemsNamed("bodyField");
        ASSERT_EQ(body.size(), 1u);
        ASSERT_TRUE(session.click(body[0]));
        const std::string words = "Written as the display went, round " + std::to_string(round);
        ASSERT_TRUE(session.type(words, windowIndex(session, "Display lost")));
        // Within the journal's pause after the last change: only the quit writes these words.
        session.stopDisplay();

        ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, 30s)) << session.logFile();
        EXPECT_EQ(*desktop.exitStatus(), 0) << "128 + n is signal n (" << session.logFile().string() << ")";
        bool journaled = false;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(session.dataHome() / "Corvane" / "Drafts", error)) {
            std::ifstream file(entry.path() / "draft.json");
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            journaled = journaled || text.find(words) != std::string::npos;
        }
        EXPECT_TRUE(journaled) << "the compose window's words aren't in the draft journal (" << session.logFile().string() << ")";
    }
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(AppWindows, TemporaryAttachmentsGoAtLaunchAndAtAQuitAskedForBySignal) {
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "quit-by-signal"));
    const auto attachments = session.runtimeDirectory() / "corvane" / "Corvane Attachments";
    std::filesystem::create_directories(attachments / "left-behind");
    std::filesystem::permissions(session.runtimeDirectory() / "corvane", std::filesystem::perms::owner_all);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !std::filesystem::exists(attachments); }));
    // Nothing of it stays aside either.
    ASSERT_TRUE(session.waitUntil([&] {
        return std::distance(std::filesystem::directory_iterator(session.runtimeDirectory() / "corvane"), {}) == 0;
    }));

    std::filesystem::create_directories(attachments / "opened-today");
    std::ifstream pidFile(session.home() / "pid");
    pid_t pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(session.waitUntil([&] { return ::kill(pid, 0) != 0 || !std::filesystem::exists(attachments); }));
    EXPECT_FALSE(std::filesystem::exists(attachments));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

bool shownAndExposed(ViewTestSession& session, const std::string& title) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
        if (w.value("title", "") == title && w.value("visible", false) && w.value("exposed", false)) return true;
    }
    return false;
}

// With a tray on the desktop, the main window closed with its title-bar button leaves the app
// running, and comes back from the tray icon's panel, the tray menu and a second launch.
TEST(AppWindows, AClosedMainWindowComesBackFromTheTrayIconItsMenuAndASecondLaunch) {
    AppDesktop::Launch withTray;
    withTray.tray = true;
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::xvfb, "tray", withTray));
    writeWelcomeShown(session);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(session);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto items = desktop.tray("Items");
        return items && items->find("/StatusNotifierItem") != std::string::npos;
    })) << "the app put no icon in the tray: " << session.logFile();

    struct Way {
        std::string name;
        std::function<bool()> bringBack;
    };
    const std::vector<Way> ways{
        // A click on the icon opens the tray panel, whose Open Corvane brings the window back.
        {"tray-icon",
         [&] {
             if (!desktop.tray("Activate")) return false;
             if (!session.waitUntil([&] { return !session.itemsNamed("trayOpenMain").empty(); })) return false;
             return session.click(session.itemsNamed("trayOpenMain")[0]);
         }},
        {"tray-menu", [&] { return desktop.tray("ClickMenuItem", "Open Corvane").has_value(); }},
        {"second-launch", [&] { return desktop.secondLaunch({}) == 0; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(session.waitUntil([&] { return shownAndExposed(session, "Corvane"); }));
        ASSERT_TRUE(desktop.closeWindow("Corvane"));
        ASSERT_TRUE(session.waitUntil([&] { return !hasTitle(session, "Corvane"); }));
        ASSERT_EQ(::kill(desktop.pid(), 0), 0) << "closing the window ended the app";

        ASSERT_TRUE(way.bringBack());
        ASSERT_TRUE(session.waitUntil([&] { return shownAndExposed(session, "Corvane"); })) << session.logFile();
        EXPECT_FALSE(session.itemsNamed("sidebar").empty());
        EXPECT_FALSE(session.grab("back-from-" + way.name, windowIndex(session, "Corvane")).empty());
        // The grab renders the window's scene; the screen shows whether it is really there.
        EXPECT_TRUE(desktop.screenshot("screen-back-from-" + way.name));
    }
    const auto titles = visibleTitles(session);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Corvane"), 1);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

std::optional<viewtest::ViewItem> shownWithText(ViewTestSession& session, const std::string& text, int window) {
    for (const auto& item : session.itemsShowing(text))
        if (item.window == window) return item;
    return std::nullopt;
}

// With no account yet New Message waits (Ctrl+N opens nothing), Help lists Keyboard Shortcuts
// right after Welcome, and Ctrl+Q quits from a compose window as from the main window.
TEST(AppWindows, NewMessageWaitsForAnAccountAndQuitReachesAComposeWindow) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "menus-without-account"));
    writeWelcomeShown(session);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Corvane"); })) << session.logFile();
    const int main = windowIndex(session, "Corvane");

    ASSERT_TRUE(session.key("Ctrl+N", main));
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(hasTitle(session, "New Message")) << "no account to write from";

    std::optional<viewtest::ViewItem> help;
    ASSERT_TRUE(session.waitUntil([&] { return (help = shownWithText(session, "&Help", main)).has_value(); }));
    ASSERT_TRUE(session.click(*help));
    std::optional<viewtest::ViewItem> welcome, shortcuts, about;
    ASSERT_TRUE(session.waitUntil([&] {
        welcome = shownWithText(session, "&Welcome to Corvane", main);
        shortcuts = shownWithText(session, "Keyboard Shortcuts", main);
        about = shownWithText(session, "&About Corvane", main);
        return welcome && shortcuts && about;
    })) << session.logFile();
    EXPECT_LT(welcome->y, shortcuts->y);
    EXPECT_LT(shortcuts->y, about->y);
    EXPECT_FALSE(session.grab("help-menu-keyboard-shortcuts", main).empty());
    ASSERT_TRUE(session.key("Escape", main));

    // A link still opens a compose window; Ctrl+Q there ends the app.
    const AppDesktop desktop(session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:ann@example.com?subject=Before%20quitting"}), 0);
    ASSERT_TRUE(session.waitUntil([&] { return hasTitle(session, "Before quitting"); })) << session.logFile();
    std::ifstream pidFile(session.home() / "pid");
    pid_t pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(session.key("Ctrl+Q", windowIndex(session, "Before quitting")));
    EXPECT_TRUE(session.waitUntil([&] { return ::kill(pid, 0) != 0; }, 30s)) << session.logFile();
}

}  // namespace
}  // namespace corvane
