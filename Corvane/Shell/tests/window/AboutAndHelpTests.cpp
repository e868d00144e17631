// The About window, the Help menu and the updates settings of the real app, as a person opens
// them, grabbed for review in light and dark.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <QImage>
#include <QSize>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"
#include "viewtest/XScene.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewItem;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;


std::optional<ViewItem> itemWithText(ViewTestSession& session, const std::string& text, int window) {
    for (const auto& item : session.itemsShowing(text))
        if (item.window == window && item.text == text) return item;
    return std::nullopt;
}


// The app with its welcome window already seen, in the given appearance.
std::unique_ptr<ViewTestSession> startApp(const std::string& name, const std::string& appearance) {
    auto session = std::make_unique<ViewTestSession>(
        AppDesktop::options(ViewTestSession::Display::offscreen, name + "-" + appearance));
    std::filesystem::create_directories(session->configHome() / "Corvane");
    std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", appearance}}.dump();
    return session;
}

class AboutAndHelp : public ::testing::TestWithParam<std::string> {};

TEST_P(AboutAndHelp, TheHelpMenuOffersUpdatesAndTheLinksAndAboutShowsTheAppsIconVersionAndLinks) {
    const std::string appearance = GetParam();
    auto session = startApp("about-help", appearance);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int main = windowIndex(*session, "Corvane");

    // The Help menu: welcome, About, the update command (off: this build has no feed), then the
    // links with one divider inside.
    std::optional<ViewItem> help;
    ASSERT_TRUE(session->waitUntil([&] { return (help = itemWithText(*session, "&Help", main)).has_value(); }));
    ASSERT_TRUE(session->click(*help));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("helpLinkItem").size() == 6; }));
    EXPECT_EQ(texts(*session, "helpLinkItem"),
              (Texts{"Corvane Documentation", "Corvane Guides", "Contact Support", "Tandrel Website", "Terms of Use",
                     "Privacy Policy"}));
    EXPECT_EQ(texts(*session, "checkForUpdatesItem"), Texts{"Check for Updates…"});
    EXPECT_TRUE(session->itemsNamed("updateAvailableItem").empty());
    EXPECT_FALSE(session->grab("help-menu-" + appearance, main).empty());

    auto docs = session->itemsNamed("helpLinkItem");
    ASSERT_TRUE(session->click(docs[0]));
    ASSERT_TRUE(session->waitUntil([&] { return !session->openedUrls().empty(); }));
    EXPECT_EQ(session->openedUrls(), Texts{"https://tandrel.app/docs/corvane"});

    ASSERT_TRUE(session->click(*help));
    std::optional<ViewItem> about;
    ASSERT_TRUE(session->waitUntil([&] { return (about = itemWithText(*session, "&About Corvane", main)).has_value(); }));
    ASSERT_TRUE(session->click(*about));
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "About Corvane") >= 0; }));
    const int aboutWindow = windowIndex(*session, "About Corvane");
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("aboutIcon").empty(); }));
    const auto icon = session->itemsNamed("aboutIcon")[0];
    EXPECT_EQ(icon.width, 96);
    EXPECT_EQ(icon.height, 96);
    EXPECT_EQ(texts(*session, "aboutName"), Texts{"Corvane"});
    EXPECT_EQ(texts(*session, "aboutDescriptor"), Texts{"Email Client"});
    EXPECT_EQ(texts(*session, "aboutVersion"), Texts{"Version 0.1.0"});
    EXPECT_EQ(texts(*session, "aboutSuite"), Texts{"Part of Tandrel — 14 apps"});
    EXPECT_EQ(texts(*session, "aboutSiteLink"), Texts{"tandrel.app"});
    EXPECT_EQ(texts(*session, "aboutLink"), (Texts{"Docs", "Guides", "Support", "Terms", "Privacy"}));
    EXPECT_EQ(texts(*session, "aboutCopyright"), Texts{"© 2026 Tandrel"});
    EXPECT_FALSE(session->grab("about-" + appearance, aboutWindow).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("aboutLink")[4]));
    ASSERT_TRUE(session->waitUntil([&] { return session->openedUrls().size() == 2; }));
    EXPECT_EQ(session->openedUrls()[1], "https://tandrel.app/privacy");
}

TEST_P(AboutAndHelp, WithoutAFeedTheUpdatesSettingsAreOffAndSayWhy) {
    const std::string appearance = GetParam();
    auto session = startApp("updates-settings", appearance);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    ASSERT_TRUE(session->key("Ctrl+,", windowIndex(*session, "Corvane")));
    // The settings window opens on General and is titled by its pane; the updater has its own.
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "General") >= 0; }));
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_updates").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Updates") >= 0; }));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("checkNowButton").empty(); }));
    EXPECT_EQ(texts(*session, "lastCheckedLabel"), Texts{"Last checked: never"});
    EXPECT_EQ(texts(*session, "updatesUnavailableLabel"), Texts{"Updates aren't available in this build."});
    EXPECT_TRUE(session->itemsNamed("updateAvailableRow").empty());
    EXPECT_FALSE(session->grab("updates-settings-" + appearance, windowIndex(*session, "Updates")).empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, AboutAndHelp, ::testing::Values("light", "dark"));

// The variables NUL-separated in a /proc environ file, sorted.
Texts environmentIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Texts variables;
    for (std::string variable; std::getline(in, variable, '\0');) variables.push_back(variable);
    std::sort(variables.begin(), variables.end());
    return variables;
}

// Without a GPU the app chooses its graphics through the environment (no OpenGL integration), and
// sets switches there for Qt Quick and the web engine, for itself alone: it keeps the choice, and
// the browser it starts for a link gets the environment the app was started with, nothing more.
TEST(AppEnvironment, AProgramTheAppStartsGetsTheEnvironmentTheAppWasStartedWith) {
    // Whatever the calling shell chose would be the person's choice, passed on as it stands.
    ::unsetenv("QT_XCB_GL_INTEGRATION");
    ::unsetenv("QSG_RENDER_LOOP");
    ::unsetenv("QSG_ATLAS_WIDTH");
    ::unsetenv("QSG_ATLAS_HEIGHT");
    ::unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "child-environment");
    options.recordedSchemes = {"corvane"};
    // The desktop's opener, as the app finds it on its path: it keeps the environment it was
    // started with, as the system shows it.
    const std::filesystem::path bin = options.outputDirectory / "bin";
    std::filesystem::create_directories(bin);
    {
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\ncat /proc/$$/environ > \"$HOME/opener-environment.part\"\n"
                  "mv \"$HOME/opener-environment.part\" \"$HOME/opener-environment\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    options.environment.push_back({"PATH", bin.string() + ":" + std::getenv("PATH")});
    options.environment.push_back({"LIBGL_ALWAYS_SOFTWARE", "1"});
    ViewTestSession session(options);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) << session.logFile();
    const int main = windowIndex(session, "Corvane");

    std::optional<ViewItem> help;
    ASSERT_TRUE(session.waitUntil([&] { return (help = itemWithText(session, "&Help", main)).has_value(); }));
    ASSERT_TRUE(session.click(*help));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("helpLinkItem").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("helpLinkItem").at(0)));
    const auto noted = session.home() / "opener-environment";
    ASSERT_TRUE(session.waitUntil([&] { return std::filesystem::exists(noted); })) << session.logFile();

    // The system keeps a process's environment as it was given at its start, whatever the
    // process sets afterwards.
    const pid_t app = AppDesktop(session).pid();
    ASSERT_GT(app, 0);
    const Texts started = environmentIn("/proc/" + std::to_string(app) + "/environ");
    ASSERT_FALSE(started.empty());
    const Texts given = environmentIn(noted);
    Texts added, missing;
    std::set_difference(given.begin(), given.end(), started.begin(), started.end(), std::back_inserter(added));
    std::set_difference(started.begin(), started.end(), given.begin(), given.end(), std::back_inserter(missing));
    EXPECT_EQ(added, Texts{});
    EXPECT_EQ(missing, Texts{});

    // The app draws as it chose: its scene on the main thread, no OpenGL rasteriser.
    Texts threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(app) + "/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads.push_back(name);
    }
    EXPECT_EQ(std::find(threads.begin(), threads.end(), "QSGSoftwareRend"), threads.end()) << ::testing::PrintToString(threads);
    EXPECT_TRUE(std::none_of(threads.begin(), threads.end(), [](const std::string& name) { return name.starts_with("llvmpipe"); }));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The app started in the light appearance, its welcome window already seen; an error text unless
// its main window shows.
std::optional<std::string> startLightWithItsMainWindow(viewtest::ViewTestSession& session) {
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", "light"}}.dump();
    if (auto failed = session.start()) return failed;
    if (!session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) return "no main window: " + session.logFile().string();
    return std::nullopt;
}

// A capture of the main window leaves the main window's keys with it.
TEST(ScreenshotTool, CapturesAWindowLightAndDarkIntoTheSnapshotsFolderOnlyForTheNamesLetThrough) {
    auto options = AppDesktop::options(viewtest::ViewTestSession::Display::offscreen, "snapshots");
    const auto folder = options.outputDirectory / "shots";
    std::filesystem::remove_all(folder);
    options.environment.push_back({"TandrelSnapshots", folder.string()});
    options.environment.push_back({"TandrelSnapshotsOnly", "About*, Settings"});
    viewtest::ViewTestSession session(options);
    const auto failed = startLightWithItsMainWindow(session);
    ASSERT_FALSE(failed) << *failed;
    const int main = windowIndex(session, "Corvane");

    const auto skipped = session.request({{"cmd", "snapshot"}, {"window", main}, {"name", "Main"}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(skipped.value("ok", false));
    EXPECT_TRUE(skipped.value("files", nlohmann::json::array()).empty()) << "Main is not on the list";

    const auto taken =
        session.request({{"cmd", "snapshot"}, {"window", main}, {"name", "AboutMain"}, {"theme", "Corvane.Kit/Theme"}});
    ASSERT_TRUE(taken.value("ok", false)) << taken.dump();
    EXPECT_EQ(taken.value("files", nlohmann::json::array()).size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder / "AboutMain-light.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "AboutMain-dark.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Main-light.png"));

    // The keys are the main window's again once its capture's window has gone: with the
    // add-account sheet closed, the shortcut sheet opens on its key.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardEmail").empty(); })) << session.logFile();
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardEmail").empty(); }));
    ASSERT_TRUE(session.type("?", main));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsNamed("sheetPreset").empty(); })) << session.logFile();
}

// The screenshot tool draws the Reading pane, whose sections read the store of their window,
// afresh in a window of its own of the size and title asked for, beyond the screen's edge, and
// leaves the settings window where, as large, as titled and as focused as it was throughout.
TEST(ScreenshotTool, CapturesAPaneInAWindowOfItsOwnAndLeavesTheSettingsWindowAsItWas) {
    auto options = AppDesktop::options(viewtest::ViewTestSession::Display::xvfb, "snapshot-window");
    const auto folder = options.outputDirectory / "shots";
    std::filesystem::remove_all(folder);
    viewtest::ViewTestSession session(options);
    const auto failed = startLightWithItsMainWindow(session);
    ASSERT_FALSE(failed) << *failed;
    const int general = testing::openSettingsWindow(session);
    ASSERT_GE(general, 0);
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_reading").at(0)));
    int settings = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "Reading")) >= 0; }));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("messageListSettings").empty(); }));
    const auto windowsBefore = session.request({{"cmd", "windows"}})["windows"];
    const auto shown = windowsBefore.at(settings);
    const auto shownId = static_cast<unsigned long>(shown.value("nativeId", 0.0));
    const auto focusBefore = session.focused(settings);
    const auto placed = [&](const viewtest::XScene& scene) {
        for (const auto& w : scene.windows)
            if (w.id == shownId) return std::tuple(w.title, w.width, w.height, w.x, w.y);
        return std::tuple(std::string(), 0, 0, 0, 0);
    };
    const auto shownPlace = placed(viewtest::XScene::of(session.displayName()));
    ASSERT_EQ(std::get<0>(shownPlace), "Reading");

    nlohmann::json reply;
    const auto seen = viewtest::XScene::watchedWhile(session.displayName(), [&] {
        reply = session.request({{"cmd", "snapshot"}, {"window", settings}, {"name", "Reading"}, {"theme", "Corvane.Kit/Theme"},
                                 {"folder", folder.string()}, {"width", 700}, {"height", 500}, {"title", "Reading capture"}});
    });
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    ASSERT_EQ(reply.value("files", nlohmann::json::array()).size(), 2u) << reply.dump();
    for (const auto& file : reply["files"]) EXPECT_EQ(QImage(QString::fromStdString(file.get<std::string>())).size(), QSize(700, 500));
    bool captureSeen = false;
    for (const auto& scene : seen) {
        EXPECT_EQ(placed(scene), shownPlace);
        for (const auto& w : scene.titled("Reading capture")) {
            captureSeen = true;
            EXPECT_EQ(std::pair(w.width, w.height), std::pair(700, 500));
            EXPECT_GE(w.x, scene.rootWidth) << "beyond the screen's right edge";
        }
    }
    EXPECT_TRUE(captureSeen);

    const auto windowsAfter = session.request({{"cmd", "windows"}})["windows"];
    ASSERT_EQ(windowsAfter.size(), windowsBefore.size()) << windowsAfter.dump();
    for (const char* key : {"title", "x", "y", "width", "height"}) EXPECT_EQ(windowsAfter[settings][key], shown[key]) << key;
    EXPECT_EQ(session.focused(settings).item, focusBefore.item);
    EXPECT_FALSE(session.itemsNamed("messageListSettings").empty());
}

// A capture of a compose window draws its draft, the model the app gave the window included,
// without taking the body over: what is typed in the shown window afterwards still reaches the
// draft, and with it the draft journal.
TEST(ScreenshotTool, ACaptureOfAComposeWindowLeavesItsBodyWithTheDraft) {
    auto options = AppDesktop::options(viewtest::ViewTestSession::Display::xvfb, "snapshot-compose");
    viewtest::ViewTestSession session(options);
    const auto failed = startLightWithItsMainWindow(session);
    ASSERT_FALSE(failed) << *failed;
    ASSERT_EQ(AppDesktop(session).secondLaunch({"mailto:ann@example.com?subject=Kept%20body"}), 0);
    int compose = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (compose = windowIndex(session, "Kept body")) >= 0; }))
        << session.logFile();

    testing::snapshotLightAndDark(session, compose, "ComposeCaptured", options.outputDirectory);
    const auto body = session.itemsNamed("bodyField");
    ASSERT_EQ(body.size(), 1u);
    ASSERT_TRUE(session.click(body[0]));
    const std::string words = "Typed after the capture";
    ASSERT_TRUE(session.type(words, compose));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "bodyField") == Texts{words}; }));
    EXPECT_TRUE(session.waitUntil(
        [&] {
            std::error_code error;
            for (const auto& entry :
                 std::filesystem::directory_iterator(session.dataHome() / "Corvane" / "Drafts", error)) {
                std::ifstream file(entry.path() / "draft.json");
                const std::string text((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
                if (text.find(words) != std::string::npos) return true;
            }
            return false;
        },
        std::chrono::seconds(30)))
        << "the words typed after the capture never reached the draft";
}

}  // namespace
}  // namespace corvane
