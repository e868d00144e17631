// The settings window and the app lock in the real app, as a person uses them: searching for a
// setting, switching one, closing the window from the keyboard, and locking and unlocking the app.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "Support/Base64Strict.h"
#include "Support/tests/HeldFileLock.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::AppDesktop;
using testing::openSettingsWindow;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;

constexpr const char* kLockTestPassword = "correct horse";

// A PAM service folder that knows one password, checked by a script PAM hands the typed password
// to; removed with the object.
struct LockTestPam {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-lock-pam-" + Uuid::random().string());
    LockTestPam() {
        std::filesystem::create_directories(folder);
        const auto check = folder / "check-password";
        std::ofstream(check) << "#!/bin/bash\nIFS= read -r -d '' typed\n[ \"$typed\" = '" << kLockTestPassword << "' ]\n";
        std::filesystem::permissions(check, std::filesystem::perms::owner_all);
        std::ofstream(folder / "corvane") << "auth required pam_exec.so expose_authtok quiet " << check.string() << "\n";
    }
    ~LockTestPam() { std::filesystem::remove_all(folder); }
    LockTestPam(const LockTestPam&) = delete;
    LockTestPam& operator=(const LockTestPam&) = delete;
};

// The app with its welcome window seen, in the given appearance (empty: none stored); with `pam`, the lock's password
// check reads that PAM service instead of the system's.
std::unique_ptr<ViewTestSession> startSettingsApp(const std::string& name, const std::string& appearance,
                                                  const LockTestPam* pam = nullptr) {
    auto o = AppDesktop::options(ViewTestSession::Display::offscreen, "settings-" + name + "-" + appearance);
    if (pam) o.environment.push_back({"CORVANE_TEST_PAM_CONFDIR", pam->folder.string()});
    auto session = std::make_unique<ViewTestSession>(o);
    std::filesystem::create_directories(session->configHome() / "Corvane");
    nlohmann::json defaults{{"corvane.onboardingShown", true}};
    if (!appearance.empty()) defaults["tandrel.appearance"] = appearance;
    std::ofstream(session->configHome() / "Corvane" / "Defaults.json") << defaults.dump();
    return session;
}

nlohmann::json storedDefaults(ViewTestSession& session) {
    std::ifstream file(session.configHome() / "Corvane" / "Defaults.json");
    return nlohmann::json::parse(file, nullptr, false);
}

// The main window: "Corvane", or "<mailbox> — Corvane" once accounts show.
int mainWindow(ViewTestSession& session) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && w.value("title", "").ends_with("Corvane"))
            return w.value("index", -1);
    return -1;
}

class SettingsSearch : public ::testing::TestWithParam<std::string> {};

TEST_P(SettingsSearch, TypingFindsASettingAndReturnRevealsAndLightsIt) {
    auto session = startSettingsApp("search", GetParam());
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();
    EXPECT_EQ(texts(*session, "paneSubtitle"), std::vector<std::string>{"How Corvane fits into your computer."});
    EXPECT_FALSE(session->grab("general", settings).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("settingsSearch").at(0)));
    session->type("dark", settings);
    // The title match ranks first, the keyword match after it.
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("resultRow_darkMail").empty(); }));
    EXPECT_FALSE(session->itemsNamed("resultRow_appearance").empty());
    EXPECT_LT(session->itemsNamed("resultRow_darkMail")[0].y, session->itemsNamed("resultRow_appearance")[0].y);
    EXPECT_FALSE(session->grab("results", settings).empty());

    session->key("Return", settings);
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Reading") >= 0; }));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("settingHighlight").empty(); }));
    std::this_thread::sleep_for(300ms);  // the light has faded in
    EXPECT_FALSE(session->grab("revealed", windowIndex(*session, "Reading")).empty());
    // It fades again a second later.
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("settingHighlight").empty(); }));

    // A query that finds nothing says so.
    session->type("zzzz", windowIndex(*session, "Reading"));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("noResults").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsSearch, ::testing::Values("light", "dark"));

TEST(SettingsPanes, ASwitchWritesItsKeyToTheDefaultsFile) {
    auto session = startSettingsApp("switch", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    EXPECT_FALSE(storedDefaults(*session).contains("dockBadgeEnabled"));  // opening writes nothing

    // Writing help: the launch stored a choice already; a click turns it the other way.
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_ai").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("writingHelpSwitch").empty(); }));
    const bool writingHelp = storedDefaults(*session).value("aiWritingHelp", false);
    ASSERT_TRUE(session->click(session->itemsNamed("writingHelpSwitch")[0]));
    ASSERT_TRUE(session->waitUntil([&] { return storedDefaults(*session).value("aiWritingHelp", writingHelp) != writingHelp; }));

    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_general").at(0)));
    // Tall enough for the pane's last switch.
    ASSERT_TRUE(session->resize(windowIndex(*session, "General"), 780, 900));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("dockBadgeSwitch").empty(); }));
    ASSERT_TRUE(session->click(session->itemsNamed("dockBadgeSwitch")[0]));
    ASSERT_TRUE(session->waitUntil([&] { return storedDefaults(*session).value("dockBadgeEnabled", true) == false; }));

    // Without accounts the Accounts pane says so and offers to add one.
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return texts(*session, "accountsPlaceholder") == std::vector<std::string>{"No Accounts"}; }));
    EXPECT_EQ(session->itemsNamed("addAccount").size(), 1u);
    EXPECT_FALSE(session->grab("accounts", windowIndex(*session, "Accounts")).empty());
}

// Another process's hold on the defaults' lock file.
struct HeldDefaultsLock : testing::HeldFileLock {
    explicit HeldDefaultsLock(ViewTestSession& session)
        : HeldFileLock(session.configHome() / "Corvane" / "Defaults.json.lock") {}
};

// The General pane's Badge switch, shown; its window.
int showBadgeSwitch(ViewTestSession& session) {
    if (!session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; }) || openSettingsWindow(session) < 0)
        return -1;
    if (!session.click(session.itemsNamed("paneRow_general").at(0))) return -1;
    if (!session.waitUntil([&] { return windowIndex(session, "General") >= 0; })) return -1;
    const int window = windowIndex(session, "General");
    if (!session.resize(window, 780, 900) ||
        !session.waitUntil([&] { return !session.itemsNamed("dockBadgeSwitch").empty(); }))
        return -1;
    return window;
}

bool badgeSwitchOn(ViewTestSession& session, int window) {
    return session.request({{"cmd", "property"}, {"window", window}, {"objectName", "dockBadgeSwitch"}, {"name", "checked"}})
        .value("value", true);
}

// A setting changed while another process holds the defaults' lock is not lost at quit: the quit
// writes it once the lock is free within its wait, or the next start takes it up.
TEST(SettingsPanes, ASettingChangedUnderAnotherProcesssLockOutlivesTheQuit) {
    auto session = startSettingsApp("lock-at-quit", "light");
    const AppDesktop desktop(*session);
    const auto quitBySignal = [&] {
        const pid_t pid = desktop.pid();
        return pid > 0 && ::kill(pid, SIGTERM) == 0 &&
               session->waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(30));
    };
    const auto kept = session->configHome() / "Corvane" / "Defaults.pending.json";

    // Freed during the quit's wait: written then.
    auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    int window = showBadgeSwitch(*session);
    ASSERT_GE(window, 0) << session->logFile();
    {
        HeldDefaultsLock other(*session);
        ASSERT_GE(other.fd, 0);
        ASSERT_TRUE(session->click(session->itemsNamed("dockBadgeSwitch")[0]));
        ASSERT_TRUE(session->waitUntil([&] { return !badgeSwitchOn(*session, window); }));
        EXPECT_FALSE(storedDefaults(*session).contains("dockBadgeEnabled"));
        std::filesystem::remove(session->home() / "status");
        const pid_t pid = desktop.pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        std::this_thread::sleep_for(300ms);
        other.release();
        ASSERT_TRUE(session->waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(30)));
    }
    EXPECT_EQ(storedDefaults(*session).value("dockBadgeEnabled", true), false) << session->logFile();
    EXPECT_FALSE(std::filesystem::exists(kept));
    session->stop();

    // Held through the quit: kept for the next start, which shows it and writes it.
    failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    window = showBadgeSwitch(*session);
    ASSERT_GE(window, 0) << session->logFile();
    ASSERT_FALSE(badgeSwitchOn(*session, window));
    {
        HeldDefaultsLock other(*session);
        ASSERT_GE(other.fd, 0);
        ASSERT_TRUE(session->click(session->itemsNamed("dockBadgeSwitch")[0]));
        ASSERT_TRUE(session->waitUntil([&] { return badgeSwitchOn(*session, window); }));
        std::filesystem::remove(session->home() / "status");
        ASSERT_TRUE(quitBySignal()) << session->logFile();
        EXPECT_EQ(storedDefaults(*session).value("dockBadgeEnabled", true), false);  // the lock was never free
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
    session->stop();
    failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    window = showBadgeSwitch(*session);
    ASSERT_GE(window, 0) << session->logFile();
    EXPECT_TRUE(badgeSwitchOn(*session, window));
    EXPECT_TRUE(session->waitUntil([&] { return storedDefaults(*session).value("dockBadgeEnabled", false); }))
        << session->logFile();
    EXPECT_TRUE(session->waitUntil([&] { return !std::filesystem::exists(kept); }));
}

// A theme is chosen from the keyboard as with the mouse: Tab reaches the swatches, each shows its
// focus ring, and Space or Return picks the focused one. The columns share the pane's width
// between 104 and 140 points each.
TEST(SettingsPanes, AThemeIsChosenWithTheKeyboard) {
    auto session = startSettingsApp("theme-keys", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("themeSwatch").size() > 3; }));
    for (const auto& swatch : session->itemsNamed("themeSwatch")) {
        EXPECT_GE(swatch.width, 104);
        EXPECT_LE(swatch.width, 140);
    }

    const auto focusedName = [&]() -> std::string {
        const auto rings = session->itemsNamed("themeSwatchFocusRing");
        if (rings.empty()) return {};
        const double x = rings[0].x + rings[0].width / 2, y = rings[0].y + rings[0].height / 2;
        for (const auto& swatch : session->itemsNamed("themeSwatch"))
            if (x >= swatch.x && x <= swatch.x + swatch.width && y >= swatch.y && y <= swatch.y + swatch.height)
                for (const auto& name : session->itemsNamed("themeName"))
                    if (swatch.contains(name)) return name.text.value_or("");
        return "?";
    };
    std::vector<std::string> reached;
    for (int i = 0; i < 60 && reached.size() < 2; ++i) {
        ASSERT_TRUE(session->key("Tab", settings));
        if (const auto name = focusedName(); !name.empty() && (reached.empty() || reached.back() != name))
            reached.push_back(name);
    }
    ASSERT_EQ(reached.size(), 2u) << "Tab never reached the swatches";
    EXPECT_NE(reached[0], "?");

    const auto stored = [&] { return storedDefaults(*session).value("tandrel.theme", std::string()); };
    ASSERT_TRUE(session->key("Space", settings));
    ASSERT_TRUE(session->waitUntil([&] { return !stored().empty(); }));
    const auto chosenBySpace = stored();
    ASSERT_TRUE(session->key("Shift+Tab", settings));
    ASSERT_TRUE(session->key("Return", settings));
    EXPECT_TRUE(session->waitUntil([&] { return stored() != chosenBySpace; })) << chosenBySpace;
    testing::snapshotLightAndDark(*session, settings, "theme-swatch-focus",
                                  std::filesystem::path(session->logFile()).parent_path());
}

// The screenshot tool's capture of `window` into `folder`, with the request's `extra` members.
nlohmann::json captureWindow(ViewTestSession& session, int window, const std::filesystem::path& folder,
                             const nlohmann::json& extra) {
    nlohmann::json request{{"cmd", "snapshot"}, {"window", window}, {"folder", folder.string()},
                           {"theme", "Corvane.Kit/Theme"}};
    request.update(extra);
    return session.request(request);
}

// How light a captured settings window is, near its bottom right (the pane's background).
double capturedLightness(const std::filesystem::path& file) {
    const QImage image(QString::fromStdString(file.string()));
    return image.pixelColor(image.width() * 3 / 4, image.height() - 8).lightnessF();
}

// The screenshot tool's themed capture: the window once under a dark-only theme, dark, while the
// person's stored theme stays as it was, and the window's own look comes back afterwards.
TEST(SettingsPanes, TheScreenshotToolCapturesAWindowUnderAnotherTheme) {
    auto session = startSettingsApp("theme-capture", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();
    const auto folder = std::filesystem::path(session->logFile()).parent_path();
    const auto capture = [&](const nlohmann::json& extra) { return captureWindow(*session, settings, folder, extra); };
    const auto brightness = capturedLightness;

    const auto nord = capture({{"name", "settings-nord"}, {"themeID", "nord"}});
    ASSERT_TRUE(nord.value("ok", false)) << nord.dump();
    ASSERT_EQ(nord.value("files", nlohmann::json::array()).size(), 1u) << nord.dump();
    EXPECT_LT(brightness(folder / "settings-nord.png"), 0.3);
    EXPECT_FALSE(storedDefaults(*session).contains("tandrel.theme"));

    // The window is itself again: a plain capture of it in light is light.
    const auto plain = capture({{"name", "settings-after"}});
    ASSERT_TRUE(plain.value("ok", false)) << plain.dump();
    EXPECT_GT(brightness(folder / "settings-after-light.png"), 0.7);
}

// The screenshot tool's light and dark pair draws the window in each appearance without storing
// either: the person who never chose an appearance still has none stored afterwards.
TEST(SettingsPanes, TheScreenshotToolsLightAndDarkPairStoresNoAppearance) {
    auto session = startSettingsApp("pair-capture", "");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0) << session->logFile();
    const auto folder = std::filesystem::path(session->logFile()).parent_path();
    const auto pair = captureWindow(*session, settings, folder, {{"name", "settings-pair"}});
    ASSERT_TRUE(pair.value("ok", false)) << pair.dump();
    ASSERT_EQ(pair.value("files", nlohmann::json::array()).size(), 2u) << pair.dump();
    EXPECT_GT(capturedLightness(folder / "settings-pair-light.png"), 0.7);
    EXPECT_LT(capturedLightness(folder / "settings-pair-dark.png"), 0.3);
    EXPECT_FALSE(storedDefaults(*session).contains("tandrel.appearance")) << storedDefaults(*session).dump();
}

TEST(SettingsPanes, EscapeAndTheCloseKeysCloseTheWindow) {
    auto session = startSettingsApp("close-keys", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    for (const char* key : {"Escape", "Ctrl+W"}) {
        SCOPED_TRACE(key);
        const int settings = openSettingsWindow(*session);
        ASSERT_GE(settings, 0) << session->logFile();
        ASSERT_TRUE(session->key(key, settings));
        EXPECT_TRUE(session->waitUntil([&] { return windowIndex(*session, "General") < 0; }));
        EXPECT_GE(windowIndex(*session, "Corvane"), 0) << "the main window stays";
    }
}

// Two accounts on servers that are never reached, with no password in a keyring.
void writeUnreachableAccounts(ViewTestSession& session) {
    const auto server = [](const char* host, int port) {
        return nlohmann::json{{"host", host}, {"port", port}, {"security", "tls"}};
    };
    const nlohmann::json accounts = nlohmann::json::array({
        {{"id", Uuid::random().string()},
         {"email", "ana@example.test"},
         {"name", "Work"},
         {"username", "ana@example.test"},
         {"imap", server("imap.example.test", 993)},
         {"smtp", server("smtp.example.test", 465)},
         {"smtpSavesSentCopy", false},
         {"colorIndex", 1}},
        {{"id", Uuid::random().string()},
         {"email", "home@example.test"},
         {"name", ""},
         {"username", "home@example.test"},
         {"imap", server("mail.example.test", 993)},
         {"smtp", server("mail.example.test", 465)},
         {"smtpSavesSentCopy", false},
         {"colorIndex", 5}},
    });
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "accounts.json") << accounts.dump();
}

// Two accounts on servers that are never reached, with no password in a keyring: both rows ask
// for the password, their menus offer the keyring again, and pausing one turns its accessory to
// Resume.
class AccountsPaneRows : public ::testing::TestWithParam<std::string> {};

TEST_P(AccountsPaneRows, RowsShowTheirStatusAndTheMenuPausesAndResumes) {
    auto session = startSettingsApp("accounts", GetParam());
    writeUnreachableAccounts(*session);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindow(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("accountPasswordButton").size() == 2; }))
        << session->logFile();
    EXPECT_EQ(texts(*session, "accountRowTitle"), (std::vector<std::string>{"Work", "home@example.test"}));
    EXPECT_EQ(texts(*session, "accountRowSubtitle"),
              (std::vector<std::string>{"ana@example.test \u00B7 imap.example.test",
                                        "home@example.test \u00B7 mail.example.test"}));
    EXPECT_EQ(session->itemsNamed("accountStatusMark").size(), 2u);  // both need attention
    const int pane = windowIndex(*session, "Accounts");
    EXPECT_FALSE(session->grab("accounts-rows", pane).empty());

    ASSERT_TRUE(session->rightClick(session->itemsNamed("accountRow").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("menuPauseSyncing").empty(); }));
    EXPECT_FALSE(session->itemsNamed("menuRetryWithoutRetyping").empty());  // the password is missing
    EXPECT_FALSE(session->grab("accounts-menu", pane).empty());
    ASSERT_TRUE(session->click(session->itemsNamed("menuPauseSyncing").at(0)));
    ASSERT_TRUE(session->waitUntil(
        [&] { return texts(*session, "accountAccessoryButton") == std::vector<std::string>{"Resume"}; }));
    EXPECT_EQ(texts(*session, "accountAccessoryTitle").at(0), "Paused");
    EXPECT_EQ(session->itemsNamed("accountPasswordButton").size(), 1u);
    EXPECT_FALSE(session->grab("accounts-paused", pane).empty());
    ASSERT_TRUE(session->click(session->itemsNamed("accountAccessoryButton").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("accountPasswordButton").size() == 2; }));

    // The password button opens the account form for its account.
    ASSERT_TRUE(session->click(session->itemsNamed("accountPasswordButton").at(1)));
    ASSERT_TRUE(session->waitUntil(
        [&] { return texts(*session, "formEmail") == std::vector<std::string>{"home@example.test"}; }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, AccountsPaneRows, ::testing::Values("light", "dark"));

// A capture of a settings pane draws a second view of it and leaves the shown one as the person
// left it: the accounts' search, and a key cap recording under Custom.
TEST(SettingsCaptures, ACaptureOfAPaneLeavesTheShownPaneAsThePersonLeftIt) {
    using Texts = std::vector<std::string>;
    const auto showing = [](const Texts& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    auto session = startSettingsApp("captures", "light");
    writeUnreachableAccounts(*session);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindow(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    const auto folder = session->logFile().parent_path();

    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return texts(*session, "accountRowTitle").size() == 2; }))
        << session->logFile();
    const int accounts = windowIndex(*session, "Accounts");
    ASSERT_TRUE(session->click(session->itemsNamed("accountsSearch").at(0)));
    ASSERT_TRUE(session->type("work", accounts));
    ASSERT_TRUE(session->waitUntil([&] { return texts(*session, "accountRowTitle") == Texts{"Work"}; }));
    testing::snapshotLightAndDark(*session, accounts, "AccountsSearched", folder);
    EXPECT_EQ(texts(*session, "accountsSearch"), Texts{"work"});
    EXPECT_EQ(texts(*session, "accountRowTitle"), Texts{"Work"});

    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_shortcuts").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("shortcutPreset").empty(); }))
        << session->logFile();
    ASSERT_TRUE(session->click(session->itemsNamed("shortcutPreset").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return showing(texts(*session, "presetChoice"), "Custom"); }));
    for (const auto& choice : session->itemsNamed("presetChoice")) {
        if (choice.text == "Custom") {
            ASSERT_TRUE(session->click(choice));
        }
    }
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("keyCap_next").empty(); }))
        << session->logFile();
    const int shortcuts = windowIndex(*session, "Shortcuts");
    ASSERT_TRUE(session->click(session->itemsNamed("keyCap_next").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return showing(texts(*session, "keyCapText"), "Type a Key"); }));
    testing::snapshotLightAndDark(*session, shortcuts, "ShortcutRecording", folder);
    ASSERT_TRUE(session->type("yx", shortcuts));
    EXPECT_TRUE(session->waitUntil([&] { return showing(texts(*session, "keyCapText"), "Y X"); }))
        << "the recording stopped with the capture";
}

// A certificate trusted for a local server, as the keyring and the defaults keep it: listed in
// Security with its shortened fingerprint, and gone from the list once removed.
class TrustedCertificates : public ::testing::TestWithParam<std::string> {};

TEST_P(TrustedCertificates, ATrustedServerIsListedAndRemoveForgetsIt) {
    const std::string fingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    AppDesktop::Launch launch;
    launch.password = std::pair<std::string, std::string>("tls-pin:127.0.0.1:1993", fingerprint);
    auto o = AppDesktop::options(ViewTestSession::Display::offscreen, "settings-pins-" + GetParam(), launch);
    ViewTestSession session(o);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << nlohmann::json{
        {"corvane.onboardingShown", true},
        {"tandrel.appearance", GetParam()},
        {"security.tlsPins.endpoints", {"127.0.0.1:1993"}}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return mainWindow(session) >= 0; })) << session.logFile();
    ASSERT_GE(openSettingsWindow(session), 0) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_security").at(0)));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "trustedEndpoint") == std::vector<std::string>{"127.0.0.1:1993"};
    })) << session.logFile();
    EXPECT_EQ(texts(session, "trustedFingerprint"),
              std::vector<std::string>{"01:23:45:67:89:AB:CD:EF\u2026"});
    EXPECT_TRUE(session.itemsNamed("noTrustedCertificates").empty());
    const int pane = windowIndex(session, "Security");
    ASSERT_GE(pane, 0);
    ASSERT_TRUE(session.wheel(session.itemsNamed("trustedEndpoint").at(0), 3));
    // The AI Apps summary below: no app approved yet, so nothing in the audit log either.
    ASSERT_TRUE(
        session.waitUntil([&] { return texts(session, "approvedApps") == std::vector<std::string>{"0"}; }));
    EXPECT_TRUE(session.itemsNamed("killSwitchLine").empty());
    EXPECT_FALSE(session.grab("security-pins", pane).empty());

    ASSERT_TRUE(session.click(session.itemsNamed("removeTrustedCertificate").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("noTrustedCertificates").empty(); }));
    EXPECT_TRUE(session.itemsNamed("trustedCertificateRow").empty());
    const auto endpoints =
        storedDefaults(session).value("security.tlsPins.endpoints", nlohmann::json::array());
    EXPECT_TRUE(endpoints.empty()) << endpoints.dump();
}

INSTANTIATE_TEST_SUITE_P(Appearances, TrustedCertificates, ::testing::Values("light", "dark"));

// Senders whose images always load, listed sorted in Privacy; removing one stores the rest.
TEST(PrivacyPane, ImageSendersAreListedSortedAndRemoveStoresTheRest) {
    auto session = startSettingsApp("image-senders", "light");
    std::ofstream(session->configHome() / "Corvane" / "Defaults.json") << nlohmann::json{
        {"corvane.onboardingShown", true},
        {"tandrel.appearance", "light"},
        {"readerImageSenders", {"zoe@example.test", "ann@example.test"}}}.dump();
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindow(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_privacy").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("imageSenderRow").size() == 2; }));
    EXPECT_EQ(texts(*session, "imageSenderAddress"),
              (std::vector<std::string>{"ann@example.test", "zoe@example.test"}));
    EXPECT_TRUE(session->itemsNamed("noImageSenders").empty());
    EXPECT_FALSE(session->grab("privacy-senders", windowIndex(*session, "Privacy")).empty());
    ASSERT_TRUE(session->click(session->itemsNamed("removeImageSender").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("imageSenderRow").size() == 1; }));
    EXPECT_EQ(storedDefaults(*session).value("readerImageSenders", nlohmann::json()),
              nlohmann::json({"zoe@example.test"}));
    ASSERT_TRUE(session->click(session->itemsNamed("removeImageSender").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("noImageSenders").empty(); }));
}

class AppLockWindows : public ::testing::TestWithParam<std::string> {};

TEST_P(AppLockWindows, LockedTheAppRefusesKeysAndOpensOnlyWithThePassword) {
    LockTestPam pam;
    auto session = startSettingsApp("lock", GetParam(), &pam);
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    const int settings = openSettingsWindow(*session);
    ASSERT_GE(settings, 0);

    // Turning the lock on checks that an empty password doesn't open it, then shows its options.
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_security").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("appLockSwitch").empty(); }));
    ASSERT_TRUE(session->click(session->itemsNamed("appLockSwitch")[0]));
    ASSERT_TRUE(session->waitUntil([&] { return storedDefaults(*session).contains("security.appLock.v1"); }))
        << session->logFile();
    EXPECT_FALSE(session->grab("security", windowIndex(*session, "Security")).empty());

    // Lock now: every window shows only the lock screen.
    const int main = windowIndex(*session, "Corvane");
    session->key("Ctrl+Alt+Shift+L", main);
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("appLockScreen").size() == 2; }));
    EXPECT_FALSE(session->grab("locked", main).empty());

    // Keys reach nothing: no compose window, no refresh, no settings change.
    session->key("Ctrl+N", main);
    session->key("Ctrl+Shift+N", main);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(windowIndex(*session, "New Message"), -1);
    EXPECT_EQ(session->itemsNamed("appLockScreen").size(), 2u);

    // A wrong password keeps it locked and says why; the right one opens every window.
    session->type("wrong", main);
    session->key("Return", main);
    ASSERT_TRUE(session->waitUntil([&] { return !texts(*session, "unlockError").empty(); }, 10s));
    EXPECT_EQ(session->itemsNamed("appLockScreen").size(), 2u);
    session->type(kLockTestPassword, main);
    session->key("Return", main);
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("appLockScreen").empty(); }, 10s))
        << session->logFile();
}

INSTANTIATE_TEST_SUITE_P(Appearances, AppLockWindows, ::testing::Values("light", "dark"));

TEST(AppLockLaunch, WithTheLockOnTheFirstWindowShowsTheLockScreenNotTheMail) {
    LockTestPam pam;
    auto session = startSettingsApp("launch", "light", &pam);
    const std::string settings = R"({"isEnabled":true})";  // every other key takes its default
    std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true},
                          {"security.appLock.v1", {{"base64", Base64Strict::encode(settings)}}}}
               .dump();
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    // Locked from the first frame: the lock screen is there as soon as the window is.
    EXPECT_EQ(session->itemsNamed("appLockScreen").size(), 1u);
    EXPECT_FALSE(session->grab("launch-locked", windowIndex(*session, "Corvane")).empty());

    // Settings opened while locked is covered too.
    session->key("Ctrl+,", windowIndex(*session, "Corvane"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(windowIndex(*session, "General"), -1);

    session->type(kLockTestPassword, windowIndex(*session, "Corvane"));
    session->key("Return", windowIndex(*session, "Corvane"));
    ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("appLockScreen").empty(); }, 10s));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The settings window's own index, read from an item it always shows.
int settingsWindowOf(ViewTestSession& session) {
    const auto search = session.itemsNamed("settingsSearch");
    return search.empty() ? -1 : search[0].window;
}

// The background helper started by this session's app: a Corvane_Helper process whose settings
// folder is the session's. 0 when there is none.
pid_t helperProcessOf(ViewTestSession& session) {
    const std::string wanted = "XDG_CONFIG_HOME=" + session.configHome().string();
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = process.path().filename().string();
        if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) continue;
        if (std::filesystem::read_symlink(process.path() / "exe", error).filename() != "Corvane_Helper") continue;
        std::ifstream environ(process.path() / "environ");
        std::string variable;
        while (std::getline(environ, variable, '\0'))
            if (variable == wanted) return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

TEST(SettingsPanes, EveryPaneTheSidebarListsOpensWithItsFirstRow) {
    auto session = startSettingsApp("every-pane", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    // Every pane of the sidebar in its order, with the row a person meets first, by the name a
    // click or a search lands on. Profiles, Rules and Storage have no rows in this window yet:
    // for them the pane's title and subtitle show; their first rows join the table with them.
    struct Pane {
        std::string id;
        std::string title;
        std::string firstRow;
    };
    const std::vector<Pane> panes{
        {"general", "General", "appearanceModePicker"},
        {"accounts", "Accounts", "addAccount"},
        {"profiles", "Profiles", "profilesEmpty"},
        {"inbox", "Inbox", "settingAnchor_screener"},
        {"reading", "Reading", "settingAnchor_darkMail"},
        {"writing", "Writing", "settingAnchor_composeFormat"},
        {"notifications", "Notifications", "settingAnchor_notifications"},
        {"rules", "Rules", "noRules"},
        {"shortcuts", "Shortcuts", "shortcutPreset"},
        {"privacy", "Privacy", "settingAnchor_imageSenders"},
        {"security", "Security", "settingAnchor_appLock"},
        {"ai", "AI", "settingAnchor_summaries"},
        {"storage", "Storage", "settingAnchor_storageLimit"},
        {"updates", "Updates", "settingAnchor_updates"},
    };
    std::vector<std::string> listed, table;
    for (const auto& row : session->items())
        if (row.objectName.starts_with("paneRow_")) listed.push_back(row.objectName.substr(8));
    for (const auto& pane : panes) table.push_back(pane.id);
    ASSERT_EQ(listed, table) << "the table names every pane of the sidebar, in its order";
    for (const auto& pane : panes) {
        SCOPED_TRACE(pane.id);
        ASSERT_TRUE(session->click(session->itemsNamed("paneRow_" + pane.id).at(0)));
        ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, pane.title) >= 0; })) << session->logFile();
        EXPECT_EQ(texts(*session, "paneSubtitle").size(), 1u);
        if (!pane.firstRow.empty()) {
            EXPECT_TRUE(session->waitUntil([&] { return !session->itemsNamed(pane.firstRow).empty(); }))
                << session->logFile();
        }
    }
}

// Every setting the search offers lands on its row: a pane's name finds all of its settings, and
// choosing each one lights its row up. The panes in three runs, each within a test's time.
class SettingsSearchResults : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(SettingsSearchResults, EveryResultLandsOnARowThatLightsUp) {
    auto session = startSettingsApp("every-result-" + std::string(GetParam().front()), "light");
    writeUnreachableAccounts(*session);  // the accounts' rows show only with accounts
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return mainWindow(*session) >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    // Appearance opens its pane without a light; without a profile there is no profile row to
    // light, and the pane opens on its empty list; before any rule acted there is no activity to
    // show, and the Rules pane opens.
    const std::vector<std::pair<std::string, std::string>> landsOnPaneOnly{
        {"appearance", "settingAnchor_menuBar"},
        {"ruleActivity", "addRuleButton"},
        {"profiles", "profilesEmpty"},
        {"profileQuietHours", "profilesEmpty"}};
    std::set<std::string> seen;
    for (const char* paneTitle : GetParam()) {
        ASSERT_TRUE(session->click(session->itemsNamed("settingsSearch").at(0)));
        const int window = settingsWindowOf(*session);
        session->key("Ctrl+A", window);
        session->type(paneTitle, window);
        ASSERT_TRUE(session->waitUntil([&] {
            return !session->itemsNamed("noResults").empty() || !session->itemsNamed("settingsResults").empty();
        }));
        std::vector<std::string> results;
        for (const auto& item : session->items())
            if (item.objectName.starts_with("resultRow_")) results.push_back(item.objectName.substr(10));
        for (const auto& id : results) {
            if (!seen.insert(id).second) continue;
            SCOPED_TRACE(id);
            ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("settingHighlight").empty(); }));
            ASSERT_TRUE(session->click(session->itemsNamed("resultRow_" + id).at(0)));
            const auto paneOnly = std::ranges::find(landsOnPaneOnly, id, &std::pair<std::string, std::string>::first);
            if (paneOnly != landsOnPaneOnly.end()) {
                EXPECT_TRUE(session->waitUntil([&] { return !session->itemsNamed(paneOnly->second).empty(); }));
                continue;
            }
            EXPECT_TRUE(session->waitUntil([&] { return !session->itemsNamed("settingHighlight").empty(); }))
                << "no row lit for " << id;
        }
    }
    EXPECT_GE(seen.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Panes, SettingsSearchResults,
                         ::testing::Values(std::vector<const char*>{"General", "Accounts", "Inbox", "Reading", "Writing"},
                                           std::vector<const char*>{"Notifications", "Privacy", "Security", "AI", "Updates"},
                                           std::vector<const char*>{"Shortcuts", "Profiles", "Rules", "Storage"}),
                         [](const auto& info) { return std::string(info.param.front()); });

// Turning on "Send scheduled mail even when Corvane is closed" stores the choice, writes the
// helper's autostart entry and starts the helper at once; turning it off removes the entry.
TEST(WritingPane, TheHelperSwitchWritesTheAutostartEntryAndStartsTheHelper) {
    auto session = startSettingsApp("helper", "light");
    const auto failed = session->start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session->waitUntil([&] { return windowIndex(*session, "Corvane") >= 0; })) << session->logFile();
    ASSERT_GE(openSettingsWindow(*session), 0) << session->logFile();
    ASSERT_TRUE(session->click(session->itemsNamed("paneRow_writing").at(0)));
    ASSERT_TRUE(session->waitUntil([&] { return !session->itemsNamed("backgroundHelperSwitch").empty(); }));
    const auto entry = session->configHome() / "autostart" / "app.tandrel.corvane.helper.desktop";
    EXPECT_FALSE(std::filesystem::exists(entry));  // showing the row registers nothing
    EXPECT_FALSE(storedDefaults(*session).value("backgroundHelperEnabled", false));
    EXPECT_FALSE(session->grab("writing-helper-off", settingsWindowOf(*session)).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("backgroundHelperSwitch")[0]));
    ASSERT_TRUE(session->waitUntil([&] { return storedDefaults(*session).value("backgroundHelperEnabled", false); }));
    ASSERT_TRUE(session->waitUntil([&] { return std::filesystem::exists(entry); }));
    std::ifstream entryFile(entry);
    const std::string entryText{std::istreambuf_iterator<char>(entryFile), {}};
    EXPECT_NE(entryText.find("Corvane_Helper"), std::string::npos) << entryText;
    // The helper runs now, not first at the next login.
    pid_t helper = 0;
    EXPECT_TRUE(session->waitUntil([&] { return (helper = helperProcessOf(*session)) > 0; }));
    EXPECT_FALSE(session->grab("writing-helper-on", settingsWindowOf(*session)).empty());

    ASSERT_TRUE(session->click(session->itemsNamed("backgroundHelperSwitch")[0]));
    ASSERT_TRUE(session->waitUntil([&] { return !std::filesystem::exists(entry); }));
    EXPECT_FALSE(storedDefaults(*session).value("backgroundHelperEnabled", true));
    if (helper > 0) ::kill(helper, SIGTERM);  // it would stop by itself at its next pass, up to a minute later
}

}  // namespace
}  // namespace corvane
