// The main window comes back as the person left it: moved and resized, then maximised, it starts
// again (same home, Ctrl+Q between) where it was, as large, and maximised with its frame to go
// back to; left hanging off the screen and larger than it, it starts again wholly on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::mainWindowIndex;
using viewtest::ViewTestSession;

// The Xvfb screen the rig starts.
constexpr int kScreenWidth = 1280, kScreenHeight = 900;

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned long nativeId = 0;
    friend bool operator==(const Frame& a, const Frame& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << f.width << "x" << f.height << " at " << f.x << "," << f.y;
}

std::optional<Frame> mainFrame(ViewTestSession& session) {
    const int index = mainWindowIndex(session);
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (index >= 0 && w.value("index", -1) == index)
            return Frame{w.value("x", 0), w.value("y", 0), w.value("width", 0), w.value("height", 0),
                         static_cast<unsigned long>(w.value("nativeId", 0.0))};
    return std::nullopt;
}

class MainWindowFrameApp {
public:
    MainWindowFrameApp() : session_(AppDesktop::options(ViewTestSession::Display::xvfb, "main-window-frame")) {
        const nlohmann::json server = {{"host", "imap.example.test"}, {"port", 993}, {"security", "tls"}};
        const nlohmann::json accounts = nlohmann::json::array({{{"id", Uuid::random().string()},
                                                                {"email", "ana@example.test"},
                                                                {"name", "Work"},
                                                                {"username", "ana@example.test"},
                                                                {"imap", server},
                                                                {"smtp", server},
                                                                {"smtpSavesSentCopy", false}}});
        std::filesystem::create_directories(session_.dataHome() / "Corvane");
        std::ofstream(session_.dataHome() / "Corvane" / "accounts.json") << accounts.dump();
        std::filesystem::create_directories(session_.configHome() / "Corvane");
        std::ofstream(session_.configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    }
    ViewTestSession& session() { return session_; }
    AppDesktop desktop() { return AppDesktop(session_); }

    // Starts the app and waits for its main window; its frame.
    std::optional<Frame> start() {
        if (const auto failed = session_.start()) {
            ADD_FAILURE() << *failed;
            return std::nullopt;
        }
        std::optional<Frame> frame;
        if (!session_.waitUntil([&] { return (frame = mainFrame(session_)) && frame->width > 0; })) return std::nullopt;
        return frame;
    }
    // Quits as a person does, with Ctrl+Q, and waits for the app to end.
    bool quit() {
        const auto d = desktop();
        const bool asked = session_.key("Ctrl+Q", mainWindowIndex(session_));
        const bool ended = session_.waitUntil([&] { return d.exitStatus().has_value(); });
        session_.stop();
        std::filesystem::remove(session_.home() / "status");
        return asked && ended;
    }
    // Waits until the main window has this frame.
    bool shows(const Frame& wanted) {
        return session_.waitUntil([&] {
            const auto frame = mainFrame(session_);
            return frame && *frame == wanted;
        });
    }

private:
    ViewTestSession session_;
};

TEST(MainWindowFrame, SizePlaceAndMaximisedComeBackAtTheNextStartAndOnTheScreen) {
    MainWindowFrameApp app;
    auto& session = app.session();
    auto first = app.start();
    ASSERT_TRUE(first) << session.logFile();

    // Moved and resized as a person drags the title bar and an edge.
    const Frame moved{120, 90, 1000, 640};
    ASSERT_TRUE(session.resize(mainWindowIndex(session), moved.width, moved.height));
    ASSERT_TRUE(app.desktop().moveWindow(first->nativeId, moved.x, moved.y));
    ASSERT_TRUE(app.shows(moved)) << *mainFrame(session);
    ASSERT_TRUE(app.quit()) << session.logFile();
    auto again = app.start();
    ASSERT_TRUE(again) << session.logFile();
    EXPECT_EQ(*again, moved);
    EXPECT_EQ(app.desktop().windowMaximized(again->nativeId), false);

    // Maximised with the window manager's button: it starts maximised, and keeps the frame it goes
    // back to (no window manager here makes it fill the screen).
    ASSERT_TRUE(app.desktop().maximizeWindow(again->nativeId));
    ASSERT_TRUE(app.shows({0, 0, kScreenWidth, kScreenHeight})) << *mainFrame(session);
    ASSERT_TRUE(app.quit()) << session.logFile();
    again = app.start();
    ASSERT_TRUE(again) << session.logFile();
    EXPECT_EQ(app.desktop().windowMaximized(again->nativeId), true);
    EXPECT_EQ(*again, moved);
    EXPECT_FALSE(session.grab("restored-maximized", mainWindowIndex(session)).empty());
    // Back to its frame (the window manager's button again), then quit.
    ASSERT_TRUE(app.desktop().restoreWindow(again->nativeId, moved.x, moved.y, moved.width, moved.height));
    ASSERT_TRUE(app.shows(moved));
    ASSERT_TRUE(app.quit()) << session.logFile();

    // Left larger than the screen and off its corner, it starts again on the screen and as large
    // as the screen is; left hanging off the corner, it starts again moved onto the screen.
    again = app.start();
    ASSERT_TRUE(again) << session.logFile();
    const Frame tooLarge{900, 700, 1600, 1100};
    ASSERT_TRUE(session.resize(mainWindowIndex(session), tooLarge.width, tooLarge.height));
    ASSERT_TRUE(app.desktop().moveWindow(again->nativeId, tooLarge.x, tooLarge.y));
    ASSERT_TRUE(app.shows(tooLarge)) << *mainFrame(session);
    ASSERT_TRUE(app.quit()) << session.logFile();
    again = app.start();
    ASSERT_TRUE(again) << session.logFile();
    EXPECT_EQ(*again, (Frame{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(app.desktop().windowMaximized(again->nativeId), false);
    const Frame hanging{700, 500, 1000, 640};
    ASSERT_TRUE(session.resize(mainWindowIndex(session), hanging.width, hanging.height));
    ASSERT_TRUE(app.desktop().moveWindow(again->nativeId, hanging.x, hanging.y));
    ASSERT_TRUE(app.shows(hanging)) << *mainFrame(session);
    ASSERT_TRUE(app.quit()) << session.logFile();
    again = app.start();
    ASSERT_TRUE(again) << session.logFile();
    EXPECT_EQ(*again, (Frame{kScreenWidth - hanging.width, kScreenHeight - hanging.height, hanging.width, hanging.height}));
}

}  // namespace
}  // namespace corvane
