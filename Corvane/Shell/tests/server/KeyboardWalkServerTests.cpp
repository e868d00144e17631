// The app from the keyboard alone, against the harness's servers: Tab walks every window (the main
// window with a message open, compose, three Settings panes, the Add Account sheet) through every
// control and out of every field, Shift+Tab walks back through them, and Escape or Ctrl+W closes
// an empty compose window; New Tab is a stop only while it shows. With Orca itself listening: the
// fields Tab leaves and the body that keeps it (and says how to leave), the notification rows and
// the colour swatches reached and named, and the palette's Add Account.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "AtspiTree.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kWalkUser = "tamara";
const char* kSecondUser = "theo";

using viewtest::FocusedItem;
using viewtest::OrcaSpeech;

// Tab types a tab in a multi-line text area; Ctrl+Tab is the way on.
bool walkMultiLine(const FocusedItem& focus) { return focus.type == "TextArea" || focus.type == "TextEdit"; }

std::string walkStop(const FocusedItem& focus) {
    std::string out = focus.type;
    for (const auto& name : focus.names) out += (out.empty() ? "" : " < ") + name;
    return out.empty() ? "(nothing)" : out;
}

// One round of Tab (or Shift+Tab) from where the focus is, until it is back there: every stop in
// order, and the stop a key left the focus on (a trap) if there was one.
struct TabRound {
    std::vector<FocusedItem> stops;
    std::optional<FocusedItem> stuck;

    bool reaches(const std::string& name) const {
        return std::any_of(stops.begin(), stops.end(), [&](const FocusedItem& f) { return f.in(name); });
    }
    std::string said() const {
        std::string out;
        for (const auto& stop : stops) out += "\n  " + walkStop(stop);
        return out;
    }
};

TabRound tabRound(ViewTestSession& session, int window, bool forward, int most = 90) {
    TabRound result;
    FocusedItem at = session.focused(window);
    std::string first;
    for (int step = 0; step < most; ++step) {
        std::string key = forward ? "Tab" : "Shift+Tab";
        if (walkMultiLine(at)) key = "Ctrl+" + key;
        if (!session.key(key, window)) break;
        FocusedItem next = session.focused(window);
        if (next.item == at.item) {
            result.stuck = at;
            break;
        }
        if (next.item == first) break;
        if (first.empty()) first = next.item;
        result.stops.push_back(next);
        at = next;
    }
    return result;
}

std::optional<ViewItem> walkItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

struct WalkApp : SignedInApp {
    explicit WalkApp(const std::string& name)
        : SignedInApp(kWalkUser, name, R"({"corvane.onboardingShown": true})",
                      [this](ViewTestSession::Options& o) { addSecondPassword(o); }) {
        // Two accounts, so the Accounts pane shows its search and filter bar.
        EXPECT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account, second}));
    }

    const MailAccount second = serverAccount(env, env.user(kSecondUser));

    void addSecondPassword(ViewTestSession::Options& o) {
        auto& script = o.arguments[1];
        script.insert(script.find("unset ACCOUNT_PASSWORD"),
                      "printf %s \"$SECOND_PASSWORD\" | secret-tool store --label=Corvane service "
                      "app.tandrel.corvane account \"$SECOND_ID\" || exit 1\nunset SECOND_PASSWORD\n");
        o.environment.push_back({"SECOND_ID", second.id.string()});
        o.environment.push_back({"SECOND_PASSWORD", env.user(kSecondUser).password});
    }

    // The app started with one message in the Inbox, opened in the reader; the main window's index.
    int startWithOpenMessage(const std::string& subject) {
        ImapFolder{env, kWalkUser, "INBOX"}.clear();
        sendThroughPostfix(env, kWalkUser, session.home(), subject, "About " + subject + ".");
        const auto failed = session.start();
        EXPECT_FALSE(failed) << *failed;
        if (failed) return -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!session.waitUntil([&] { return walkItem(session, "rowSubject", subject).has_value(); })) return -1;
            if (session.click(walkItem(session, "rowSubject", subject)) &&
                session.waitUntil([&] { return shows(session, "readerSubject", subject); }, std::chrono::seconds(10)))
                return mainWindowIndex(session);
        }
        return -1;
    }
    // The window of this title once it shows; -1 when it didn't.
    int window(const std::string& title) {
        int index = -1;
        session.waitUntil([&] { return (index = windowIndex(session, title)) >= 0; });
        return index;
    }
    std::size_t composeWindows() { return session.itemsNamed("subjectField").size(); }
};

// Each window walked forward and back: every control a person needs is a stop, and no key leaves
// the focus where it was (Ctrl+Tab out of a multi-line text area).
TEST(KeyboardWalk, TabAndShiftTabReachEveryControlOfEachWindowAndLeaveEveryField) {
    WalkApp app("keyboard-walk");
    auto& session = app.session;
    const std::string subject = "Walk the keys " + Uuid::random().string().substr(0, 6);
    const int main = app.startWithOpenMessage(subject);
    ASSERT_GE(main, 0) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "headerStar").has_value(); }));

    struct Window {
        std::string name;
        std::function<int()> open;  // the window's index, with the focus where it lands
        std::vector<std::string> forward;
        std::vector<std::string> backward;
    };
    int settings = -1;
    const std::vector<Window> windows{
        {"the main window with a message open",
         [&] { return main; },
         {"sidebarList", "newMessageButton", "searchField", "toolbar_archive", "toolbar_reply", "messageList", "headerStar",
          "headerReply", "headerMore", "dockedReplyBody"},
         {"sidebarList", "messageList", "headerStar", "dockedReplyBody"}},
        {"compose",
         [&] {
             session.key("Ctrl+N", main);
             return app.window("New Message");
         },
         {"fromButton", "toField", "ccButton", "subjectField", "bodyField", "sendButton", "sendOptionsButton", "attachButton",
          "formatButton", "templatesButton", "discardButton"},
         {"toField", "subjectField", "bodyField", "sendButton"}},
        {"Settings \u203a Accounts",
         [&] {
             session.key("Ctrl+W", app.window("New Message"));
             settings = openSettingsWindow(session);
             session.click(walkItem(session, "paneRow_accounts"));
             const int index = app.window("Accounts");
             // An account selected, so that its buttons act.
             session.waitUntil([&] { return walkItem(session, "accountRow").has_value(); });
             session.click(walkItem(session, "accountRow"));
             return index;
         },
         {"settingsSearch", "paneRow_general", "paneRow_accounts", "paneRow_writing", "accountsSearch",
          "settingAnchor_accountsAttention", "accountRow", "addAccount", "removeAccount", "addressesButton", "editAccount"},
         {"editAccount", "addressesButton", "accountRow", "accountsSearch", "paneRow_accounts"}},
        {"the account's Edit sheet",
         [&] {
             // Reached and opened from the keyboard: Return presses the focused Edit button.
             for (int step = 0; step < 40 && !session.focused(settings).in("editAccount"); ++step) session.key("Tab", settings);
             session.key("Return", settings);
             return session.waitUntil([&] { return walkItem(session, "formSave").has_value(); }) ? settings : -1;
         },
         {"formName", "formEmail", "formImapHost", "colorSwatch", "formCancel", "formSave"},
         {"colorSwatch", "formName"}},
        {"Settings \u203a General",
         [&] {
             session.key("Escape", settings);
             session.waitUntil([&] { return !walkItem(session, "formSave").has_value(); });
             session.click(walkItem(session, "paneRow_general"));
             return app.window("General");
         },
         {"paneRow_general", "appearanceModePicker", "settingAnchor_menuBar", "settingAnchor_dockBadge"},
         {"appearanceModePicker", "paneRow_general"}},
        {"Settings \u203a Writing",
         [&] {
             session.click(walkItem(session, "paneRow_writing"));
             return app.window("Writing");
         },
         {"paneRow_writing", "signatureEditor", "editTemplates"},
         {"editTemplates", "signatureEditor"}},
        {"the Add Account sheet",
         [&] {
             session.key("Escape", settings);
             session.click(walkItem(session, "addAccountButton"));
             if (!session.waitUntil([&] { return walkItem(session, "wizardEmail").has_value(); })) return -1;
             // An address typed, so that Continue acts.
             session.click(walkItem(session, "wizardEmail"));
             session.type(app.user.address, main);
             return main;
         },
         {"wizardName", "wizardEmail", "wizardCancel", "wizardContinue"},
         {"wizardEmail", "wizardCancel"}},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        const int index = window.open();
        ASSERT_GE(index, 0) << session.logFile();
        for (const bool forward : {true, false}) {
            const TabRound round = tabRound(session, index, forward);
            EXPECT_FALSE(round.stuck) << (forward ? "Tab" : "Shift+Tab") << " stays on " << walkStop(*round.stuck);
            for (const auto& name : forward ? window.forward : window.backward)
                EXPECT_TRUE(round.reaches(name)) << (forward ? "Tab" : "Shift+Tab") << " never reaches " << name
                                                 << "; the stops:" << round.said();
        }
        EXPECT_FALSE(session.grab("walk-" + std::to_string(index) + "-" + window.forward.front(), index).empty());
    }
}

// Shift+Tab retraces Tab through the main window with a message open: the same stops, each one
// showing, in the opposite order (the sidebar's list among them, never a control of the reply
// box that only shows while it holds the keys).
TEST(KeyboardWalk, ShiftTabVisitsTheMainWindowsTabStopsInReverse) {
    WalkApp app("keyboard-walk-retrace");
    auto& session = app.session;
    const int main = app.startWithOpenMessage("Retrace the keys " + Uuid::random().string().substr(0, 6));
    ASSERT_GE(main, 0) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "dockedReplyBody").has_value(); })) << session.logFile();
    // From the list, the pointer out of the way (a row's hover buttons show under it), as a
    // person at the keyboard alone has it.
    ASSERT_TRUE(session.click(walkItem(session, "rowSubject")));
    ASSERT_TRUE(session.hover(nullptr));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList") && session.itemsNamed("hoverActions").empty(); }))
        << walkStop(session.focused(main));

    const TabRound forward = tabRound(session, main, true);
    ASSERT_FALSE(forward.stuck) << "Tab stays on " << walkStop(*forward.stuck);
    ASSERT_TRUE(forward.reaches("sidebarList")) << forward.said();
    ASSERT_TRUE(forward.reaches("dockedReplyBody")) << forward.said();
    const TabRound backward = tabRound(session, main, false);
    ASSERT_FALSE(backward.stuck) << "Shift+Tab stays on " << walkStop(*backward.stuck);

    std::vector<std::string> retraced;
    for (const auto& stop : backward.stops) retraced.push_back(stop.item);
    std::vector<std::string> expected;
    for (const auto& stop : forward.stops) expected.push_back(stop.item);
    std::ranges::reverse(expected);
    EXPECT_EQ(retraced, expected) << "Tab:" << forward.said() << "\nShift+Tab:" << backward.said();
}

// Escape and Ctrl+W close a compose window with nothing in it, as its close button does; Escape
// in the docked reply gives the keys back to the list.
TEST(KeyboardWalk, EscapeAndCtrlWCloseAnEmptyComposeWindowAndEscapeLeavesTheDockedReply) {
    WalkApp app("keyboard-walk-close");
    auto& session = app.session;
    const int main = app.startWithOpenMessage("Close keys " + Uuid::random().string().substr(0, 6));
    ASSERT_GE(main, 0) << session.logFile();
    for (const char* key : {"Escape", "Ctrl+W"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(session.key("Ctrl+N", main));
        const int compose = app.window("New Message");
        ASSERT_GE(compose, 0) << session.logFile();
        ASSERT_TRUE(session.waitUntil([&] { return app.composeWindows() == 1; }));
        ASSERT_TRUE(session.key(key, compose));
        EXPECT_TRUE(session.waitUntil([&] { return app.composeWindows() == 0; })) << "the window stayed open";
        EXPECT_FALSE(walkItem(session, "closeGuardTitle").has_value());
    }
    // With something written, Escape closes as the close button does: it asks first.
    ASSERT_TRUE(session.key("Ctrl+N", main));
    const int compose = app.window("New Message");
    ASSERT_GE(compose, 0);
    ASSERT_TRUE(session.click(walkItem(session, "subjectField")));
    ASSERT_TRUE(session.type("Kept", compose));
    ASSERT_TRUE(session.key("Escape", compose));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "closeGuardTitle").has_value(); })) << "Escape didn't ask";
    EXPECT_EQ(app.composeWindows(), 1u);
    // Don't Save's Ctrl+D answers (the dialog used to hold it back from the window).
    ASSERT_TRUE(session.key("Ctrl+D", compose));
    EXPECT_TRUE(session.waitUntil([&] { return app.composeWindows() == 0; })) << "Ctrl+D didn't answer Don't Save";

    ASSERT_TRUE(session.click(walkItem(session, "dockedReplyBody")));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("dockedReplyBody"); }));
    ASSERT_TRUE(session.key("Escape", main));
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); }))
        << "the keys stayed in the reply";
}

// A property of the first showing item of that name in the window; null when there is none.
nlohmann::json walkProperty(ViewTestSession& session, int window, const std::string& objectName, const std::string& name) {
    return session.request({{"cmd", "property"}, {"window", window}, {"objectName", objectName}, {"name", name}})
        .value("value", nlohmann::json());
}

// A key (xdotool's names) pressed through the X server, as a person presses it with Orca
// listening: Orca hears it and the app gets it with its text, so a field that takes Tab as text
// types it. A window's shortcut (Ctrl+N, Ctrl+K, Ctrl+comma, Escape in a sheet) is taken before
// the focused item and never passed on to Orca: those go through the probe.
void walkPress(OrcaSpeech& orca, const std::string& key, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    orca.afterKey(key, [](const std::vector<std::string>&) { return true; }, limit);
}

// Tab (or the key given) until the focus is in the item of that name; false when it never got
// there.
bool walkTabTo(OrcaSpeech& orca, ViewTestSession& session, int window, const std::string& name, const std::string& key = "Tab") {
    for (int step = 0; step < 60 && !session.focused(window).in(name); ++step) walkPress(orca, key, std::chrono::seconds(5));
    return session.focused(window).in(name);
}

// The X window of the probe's window, to make it the active one.
unsigned long walkNativeId(ViewTestSession& session, int window) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == window) return w.value("nativeId", 0UL);
    return 0;
}

// Orca said every one of the words, each in something it said.
OrcaSpeech::Heard walkHeardAll(std::vector<std::string> words) {
    return [words = std::move(words)](const std::vector<std::string>& said) {
        return std::ranges::all_of(words, [&](const std::string& word) { return OrcaSpeech::saying(word)(said); });
    };
}

// "New Tab" after the inbox tabs is a Tab stop while the strip shows it; once the window is too
// narrow for all the tabs it is scrolled out of sight, and Tab passes it by (the menu at the
// strip's end offers it).
TEST(KeyboardWalk, NewTabIsAStopOnlyWhileTheTabStripShowsIt) {
    // A wide middle column on a wide screen, so that every tab and New Tab fit at first.
    SignedInApp app(kWalkUser, "keyboard-walk-new-tab", R"({"corvane.onboardingShown": true, "CorvaneMainColumns": ["232", "480"]})",
                    [](ViewTestSession::Options& o) { o.screen = "1920x1000x24"; });
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("tab_paperTrail").empty(); })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("newTabButton").empty() && session.itemsNamed("tabStripEndFade").empty();
    })) << "wide, the strip shows New Tab" << session.grab("new-tab-wide", main);
    EXPECT_TRUE(tabRound(session, main, true).reaches("newTabButton"));

    ASSERT_TRUE(session.resize(main, 1000, 700)) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("newTabButton").empty(); }))
        << "New Tab still shows in a narrow window" << session.grab("new-tab-narrow", main);
    const TabRound round = tabRound(session, main, true);
    EXPECT_FALSE(round.stuck);
    EXPECT_TRUE(round.reaches("moreTabsButton")) << round.said();
    EXPECT_FALSE(round.reaches("newTabButton")) << "Tab lands on New Tab out of sight:" << round.said();
    session.grab("new-tab-narrow", main);
}

// With Orca listening, the text fields and Tab: the reply box under the message and the
// signature are left with Tab and keep no tab; compose's body types Tab, and Orca is told that
// Control Tab leaves it, as it does. The palette offers Add Account for those words, Orca names it
// as Down reaches it, and Return opens the account sheet.
TEST(KeyboardWalk, OrcaIsToldHowToLeaveTheBodyAndTabLeavesTheReplyBoxAndTheSignature) {
    SignedInApp app(kWalkUser, "keyboard-walk-orca-fields", R"({"corvane.onboardingShown": true})", OrcaSpeech::runBeside);
    auto& session = app.session;
    const std::string subject = "Tab leaves " + Uuid::random().string().substr(0, 6);
    ImapFolder{app.env, kWalkUser, "INBOX"}.clear();
    sendThroughPostfix(app.env, kWalkUser, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "rowSubject", subject).has_value(); }, std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "rowSubject", subject)));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "dockedReplyBody").has_value(); })) << session.logFile();
    const int main = mainWindowIndex(session);
    OrcaSpeech orca(session);

    // The reply box: Tab and Shift+Tab leave it, and it holds nothing.
    for (const std::string key : {"Tab", "shift+Tab"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(walkTabTo(orca, session, main, "composeBody", key == "Tab" ? "shift+Tab" : "Tab"));
        walkPress(orca, key);
        EXPECT_TRUE(session.waitUntil([&] { return !session.focused(main).in("composeBody"); })) << key << " stays in the reply box";
        EXPECT_EQ(walkProperty(session, main, "composeBody", "text"), "");
    }

    // Compose's body: told how to leave, Tab types a tab there, Control Tab leaves.
    ASSERT_TRUE(session.key("Ctrl+N", main));
    int compose = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (compose = windowIndex(session, "New Message")) >= 0; })) << session.logFile();
    auto from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, compose, "bodyField"));
    auto said = orca.waitFor(from, walkHeardAll({"Message body", "Control Tab moves on"}));
    EXPECT_TRUE(walkHeardAll({"Message body", "Control Tab moves on"})(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "Tab");
    EXPECT_TRUE(session.waitUntil([&] { return walkProperty(session, compose, "bodyField", "text") == "\t"; }))
        << walkProperty(session, compose, "bodyField", "text").dump();
    EXPECT_TRUE(session.focused(compose).in("bodyField"));
    walkPress(orca, "ctrl+Tab");
    EXPECT_TRUE(session.waitUntil([&] { return !session.focused(compose).in("bodyField"); })) << "Control Tab stays in the body";
    ASSERT_TRUE(session.click(walkItem(session, "discardButton")));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") < 0; })) << session.logFile();

    // The palette: "add account", Down past the search row, Return; typed once Orca has said the
    // palette's field, as a person who hears it opening does.
    from = orca.said().size();
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); })) << session.logFile();
    said = orca.waitFor(from, OrcaSpeech::saying("Type to filter"));
    EXPECT_TRUE(OrcaSpeech::saying("Type to filter")(said)) << OrcaSpeech::shown(said);
    ASSERT_TRUE(session.type("add account", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandRow_addAccount").empty(); }));
    said = orca.afterKey("Down", OrcaSpeech::saying("Add Account\u2026"));
    EXPECT_TRUE(OrcaSpeech::saying("Add Account\u2026")(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "Return");
    EXPECT_TRUE(session.waitUntil([&] { return walkItem(session, "wizardName").has_value(); })) << "no account sheet";
    EXPECT_TRUE(session.itemsNamed("searchChip").empty()) << "Return searched the mail";
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return !walkItem(session, "wizardName").has_value(); }));

    // Settings › Writing: the signature is left with Tab, its text untouched, and Orca isn't told
    // that Tab types there.
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    ASSERT_TRUE(orca.activate(walkNativeId(session, settings)));
    ASSERT_TRUE(session.click(walkItem(session, "paneRow_writing")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "signatureEditor").has_value(); }))
        << session.logFile() << session.grab("no-signature", settings);
    const auto signature = walkProperty(session, settings, "signatureEditor", "text");
    from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "signatureEditor"));
    said = orca.waitFor(from, OrcaSpeech::saying("Signature"));
    EXPECT_FALSE(OrcaSpeech::saying("Tab types a tab")(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("editTemplates"); })) << walkStop(session.focused(settings));
    EXPECT_EQ(walkProperty(session, settings, "signatureEditor", "text"), signature);
}

// With Orca listening, Settings from the keyboard: the Notifications pane's account row is a Tab
// stop, named by its address and state and told as collapsed; Return opens it, and Tab goes on
// through its Notifications switch, Sound and Quiet hours. A new Profile's colours are one group
// of radio buttons named by their colours: Tab stops on the chosen one and the arrows choose; its
// Select All is a button that Tab reaches and Space presses.
TEST(KeyboardWalk, OrcaReachesTheNotificationRowsAndTheColourSwatches) {
    SignedInApp app(kWalkUser, "keyboard-walk-orca-settings", R"({"corvane.onboardingShown": true})", OrcaSpeech::runBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Sent").empty(); })) << session.logFile();
    OrcaSpeech orca(session);
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();

    ASSERT_TRUE(session.click(walkItem(session, "paneRow_notifications")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "accountNotificationLabel").has_value(); })) << session.logFile();
    auto from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "accountNotificationLabel")) << walkStop(session.focused(settings));
    const std::string row = app.user.address + ", On";
    auto said = orca.waitFor(from, walkHeardAll({row, "push button", "Collapsed"}));
    EXPECT_TRUE(walkHeardAll({row, "push button", "Collapsed"})(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "Return");
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "accountNotificationsSwitch").has_value(); }))
        << "Return didn't open the row";
    for (const auto& [name, spoken] : std::vector<std::pair<std::string, std::string>>{
             {"accountNotificationsSwitch", "Notifications"}, {"settingAnchor_accountNotifications", "Sound"}, {"quietHours", "Quiet hours"}}) {
        from = orca.said().size();
        said = orca.afterKey("Tab", OrcaSpeech::saying(spoken));
        EXPECT_TRUE(session.focused(settings).in(name)) << name << ": " << walkStop(session.focused(settings));
        EXPECT_TRUE(OrcaSpeech::saying(spoken)(said)) << name << OrcaSpeech::shown(said);
    }
    session.grab("notification-row-open", settings);

    // A new Profile's colours.
    ASSERT_TRUE(session.click(walkItem(session, "paneRow_profiles")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "newProfileButton").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "newProfileButton")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "profileColorPicker").has_value(); })) << session.logFile();
    const auto selection = [&] { return walkProperty(session, settings, "profileColorPicker", "selection"); };
    ASSERT_EQ(selection(), 0);
    from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "colorSwatch"));
    said = orca.waitFor(from, walkHeardAll({"Ink Blue", "radio button"}));
    EXPECT_TRUE(walkHeardAll({"Ink Blue", "radio button"})(said)) << OrcaSpeech::shown(said);
    said = orca.afterKey("Right", walkHeardAll({"Terracotta", "radio button"}));
    EXPECT_TRUE(walkHeardAll({"Terracotta", "radio button"})(said)) << OrcaSpeech::shown(said);
    EXPECT_EQ(selection(), 1);
    for (int step = 0; step < 2; ++step) walkPress(orca, "Left");
    EXPECT_TRUE(session.waitUntil([&] { return selection() == 23; })) << "Left from the first is the last: " << selection().dump();
    // One stop for the group: Tab leaves the colours, Shift+Tab comes back to the chosen one.
    walkPress(orca, "Tab");
    EXPECT_TRUE(session.waitUntil([&] { return !session.focused(settings).in("colorSwatch"); })) << walkStop(session.focused(settings));
    walkPress(orca, "shift+Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("colorSwatch"); })) << walkStop(session.focused(settings));
    session.grab("profile-colours", settings);
    // Select All is a button Tab reaches; Space ticks every account, so it turns to Select None.
    from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "profileSelectAll")) << walkStop(session.focused(settings));
    said = orca.waitFor(from, walkHeardAll({"Select All push button"}));
    EXPECT_TRUE(walkHeardAll({"Select All push button"})(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "space");
    EXPECT_TRUE(session.waitUntil([&] { return walkProperty(session, settings, "profileSelectAll", "text") == "Select None"; }))
        << walkProperty(session, settings, "profileSelectAll", "text").dump();
}

// A state Orca says of the control that has the keys: alone on its line as it changes, or ending
// the line that says the control ("selected" is not "not selected").
OrcaSpeech::Heard walkHeardState(const std::string& state) {
    return [state](const std::vector<std::string>& said) {
        return std::ranges::any_of(said, [&](const std::string& line) {
            if (line == state || line == state + ".") return true;
            const auto at = line.rfind(" " + state);
            return at != std::string::npos && !line.substr(0, at).ends_with(" not") &&
                   (at + state.size() + 1 == line.size() || line.substr(at + state.size() + 1) == ".");
        });
    };
}

// The showing elements of that role whose nearest named ancestor is `within`, as "name"
// (checked marked "*"), for a failure's message and a count.
std::vector<std::string> walkElementsWithin(const AtspiTree& tree, const std::string& role,
                                            const std::string& within) {
    std::vector<std::string> out;
    for (const auto& e : tree.showing())
        if (e.role == role && e.within == within)
            out.push_back(e.name + (e.has(AtspiTree::kChecked) ? "*" : ""));
    return out;
}

// The app signed in with Orca beside it, for a test to put its mail or accounts in place and
// then start.
struct OrcaWalkApp {
    explicit OrcaWalkApp(const std::string& name)
        : app(kWalkUser, name, R"({"corvane.onboardingShown": true})", OrcaSpeech::runBeside),
          session(app.session) {}

    // Started and its folders listed, Orca listening from here on.
    void start() {
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Sent").empty(); },
                                      std::chrono::seconds(60)))
            << session.logFile();
        orca = std::make_unique<OrcaSpeech>(session);
    }
    // The settings window on the pane of that row, its index.
    int settingsPane(const std::string& row) {
        const int settings = openSettingsWindow(session);
        EXPECT_TRUE(session.click(walkItem(session, row))) << row;
        return settings;
    }

    SignedInApp app;
    ViewTestSession& session;
    std::unique_ptr<OrcaSpeech> orca;
};

// With Orca listening, the profile editor from the keyboard alone. It is heard by its name as it
// opens. Its symbols are one group of radio buttons named "Profile symbol", each named by its
// symbol: Tab stops on the chosen one, the arrows move the keys from cell to cell (Down by a row)
// without choosing, and Space or Return chooses the cell that has them, which Space is heard as;
// Tab leaves the group and Shift+Tab comes back to the chosen cell. The rows "Symbol" and "Colour"
// name their groups, and an account row reads the account's name and then its address.
TEST(KeyboardWalk, OrcaChoosesAProfileSymbolFromTheKeyboard) {
    OrcaWalkApp walk("keyboard-walk-orca-symbols");
    auto& session = walk.session;
    MailAccount named = walk.app.account;
    named.name = "Tamara Keys";
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({named}));
    ASSERT_NO_FATAL_FAILURE(walk.start());
    auto& orca = *walk.orca;
    const int settings = walk.settingsPane("paneRow_profiles");
    ASSERT_GE(settings, 0) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "newProfileButton").has_value(); }))
        << session.logFile();
    auto from = orca.said().size();
    ASSERT_TRUE(session.click(walkItem(session, "newProfileButton")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "profileName").has_value(); }))
        << session.logFile();
    auto said = orca.waitFor(from, OrcaSpeech::saying("New Profile dialog"));
    EXPECT_TRUE(OrcaSpeech::saying("New Profile dialog")(said)) << OrcaSpeech::shown(said);

    from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "profileSymbolCell"))
        << walkStop(session.focused(settings));
    said = orca.waitFor(from, walkHeardAll({"Monogram", "radio button"}));
    EXPECT_TRUE(walkHeardAll({"Monogram", "radio button"})(said)) << OrcaSpeech::shown(said);
    const auto symbol = [&] { return walkProperty(session, settings, "profileSymbolGrid", "symbol"); };
    ASSERT_EQ(symbol(), "");
    struct Step {
        std::string key;
        OrcaSpeech::Heard heard;
        std::string chosen;
    };
    // Orca says a radio button's new state after Space only; Return's choice is read from the tree
    // below.
    for (const auto& step : std::vector<Step>{{"Right", walkHeardAll({"Briefcase", "radio button"}), ""},
                                              {"space", walkHeardState("selected"), "briefcase"},
                                              {"Down", walkHeardAll({"Cart", "radio button"}), "briefcase"},
                                              {"Return", OrcaSpeech::saying("return"), "cart"}}) {
        SCOPED_TRACE(step.key);
        const auto& heard = step.heard;
        said = orca.afterKey(step.key, heard);
        EXPECT_TRUE(heard(said)) << OrcaSpeech::shown(said);
        EXPECT_TRUE(session.waitUntil([&] { return symbol() == step.chosen; })) << symbol().dump();
        EXPECT_TRUE(session.focused(settings).in("profileSymbolCell")) << walkStop(session.focused(settings));
    }
    // Return chose, and left the sheet open.
    EXPECT_TRUE(walkItem(session, "profileSymbolGrid").has_value());
    walkPress(orca, "Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("colorSwatch"); }))
        << walkStop(session.focused(settings));
    said = orca.afterKey("shift+Tab", OrcaSpeech::saying("Cart"));
    EXPECT_TRUE(walkHeardAll({"Cart", "radio button"})(said)) << OrcaSpeech::shown(said);
    session.grab("profile-symbols", settings);
    snapshotLightAndDark(session, settings, "ProfileEditorKeys", walk.app.options.outputDirectory);

    // What a screen reader finds in the sheet.
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << session.logFile();
    const auto cells = walkElementsWithin(*tree, "radio button", "Profile symbol");
    EXPECT_EQ(cells.size(), 25U);
    EXPECT_EQ(std::ranges::count_if(cells, [](const std::string& c) { return c.ends_with("*"); }), 1);
    EXPECT_NE(std::ranges::find(cells, "Cart*"), cells.end());
    EXPECT_NE(std::ranges::find(cells, "Person 2"), cells.end());
    EXPECT_EQ(walkElementsWithin(*tree, "radio button", "Profile colour").size(), 24U);
    std::string boxes, labels, dialogs;
    for (const auto& e : tree->showing()) {
        if (e.role == "check box") boxes += e.name + "; ";
        if (e.name == "Symbol" || e.name == "Colour") labels += e.role + " '" + e.name + "'; ";
        if (e.role == "dialog") dialogs += e.name + "; ";
    }
    EXPECT_EQ(dialogs, "New Profile; ");
    EXPECT_NE(boxes.find("Tamara Keys, " + walk.app.user.address + "; "), std::string::npos) << boxes;
    EXPECT_EQ(labels, "") << "a row's label met apart from the group it names";
    ASSERT_TRUE(session.key("Escape", settings));
    EXPECT_TRUE(session.waitUntil([&] { return !walkItem(session, "profileName").has_value(); }));
}

// With Orca listening, the set-up wizard's last step from the keyboard alone: its account colours
// are the kit's keyboard group of radio buttons, named by their colours, and the colour the arrows
// choose is the new account's.
TEST(KeyboardWalk, OrcaChoosesTheWizardsAccountColourFromTheKeyboard) {
    OrcaWalkApp walk("keyboard-walk-orca-wizard");
    auto& session = walk.session;
    ASSERT_NO_FATAL_FAILURE(walk.start());
    auto& orca = *walk.orca;
    const int main = mainWindowIndex(session);
    // The second user's address, on servers the wizard guesses.
    const auto& theo = walk.app.env.user(kSecondUser);
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "addAccountButton").has_value(); }));
    ASSERT_TRUE(session.click(walkItem(session, "addAccountButton")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "wizardEmail").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "wizardEmail")));
    ASSERT_TRUE(session.type(theo.address, main));
    ASSERT_TRUE(session.click(walkItem(session, "wizardContinue")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "wizardPassword").has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "wizardPassword")));
    ASSERT_TRUE(session.type(theo.password, main));
    ASSERT_TRUE(session.click(walkItem(session, "wizardContinue")));
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return walkItem(session, "wizardImapHost").has_value() &&
                   (walkItem(session, "testFailure").has_value() ||
                    walkItem(session, "testSuccess").has_value());
        },
        std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "wizardContinue")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "wizardAdd").has_value(); }))
        << session.logFile();
    auto from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, main, "colorSwatch")) << walkStop(session.focused(main));
    auto said = orca.waitFor(from, OrcaSpeech::saying("radio button"));
    EXPECT_TRUE(OrcaSpeech::saying("radio button")(said)) << OrcaSpeech::shown(said);
    const auto colour = [&] { return walkProperty(session, main, "wizardColorPicker", "selection"); };
    const auto first = colour();
    ASSERT_TRUE(first.is_number()) << first.dump();
    said = orca.afterKey("Right", OrcaSpeech::saying("radio button"));
    EXPECT_TRUE(OrcaSpeech::saying("radio button")(said)) << OrcaSpeech::shown(said);
    const int chosen = (first.get<int>() + 1) % 24;
    EXPECT_TRUE(session.waitUntil([&] { return colour() == chosen; })) << colour().dump();
    snapshotLightAndDark(session, main, "WizardColours", walk.app.options.outputDirectory);
    ASSERT_TRUE(session.click(walkItem(session, "wizardAdd")));
    int saved = -1;
    EXPECT_TRUE(session.waitUntil([&] {
        std::ifstream file(session.dataHome() / "Corvane" / "accounts.json");
        const auto accounts = nlohmann::json::parse(file, nullptr, false);
        if (!accounts.is_array()) return false;
        for (const auto& account : accounts)
            if (account.value("email", "") == theo.address) saved = account.value("colorIndex", -1);
        return saved >= 0;
    })) << session.logFile();
    EXPECT_EQ(saved, chosen);
}

// With Orca listening, Settings › Shortcuts from the keyboard alone: a Custom key cap is a Tab stop
// named by its action; Space starts recording, which is heard; the next two keys are its new key,
// heard once stored; Return records again, a refused key's note is heard, and Escape cancels
// without closing the window; Tab goes on to the next cap.
TEST(KeyboardWalk, OrcaRecordsAKeyFromTheKeyboard) {
    OrcaWalkApp walk("keyboard-walk-orca-keys");
    auto& session = walk.session;
    ASSERT_NO_FATAL_FAILURE(walk.start());
    auto& orca = *walk.orca;
    const int settings = walk.settingsPane("paneRow_shortcuts");
    ASSERT_GE(settings, 0) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "shortcutPreset").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(walkItem(session, "shortcutPreset")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "presetChoice", "Custom").has_value(); }));
    ASSERT_TRUE(session.click(walkItem(session, "presetChoice", "Custom")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "keyCap_next").has_value(); }))
        << session.logFile();
    const auto cap = [&](const std::string& action) {
        return std::string(
            walkProperty(session, settings, "keyCap_" + action, "recording") == true ? "recording" : "idle");
    };
    auto from = orca.said().size();
    ASSERT_TRUE(walkTabTo(orca, session, settings, "keyCap_next")) << walkStop(session.focused(settings));
    auto said = orca.waitFor(from, OrcaSpeech::saying(" shortcut push button"));
    EXPECT_TRUE(OrcaSpeech::saying(" shortcut push button")(said)) << OrcaSpeech::shown(said);
    said = orca.afterKey("space", OrcaSpeech::saying("notification Recording"));
    EXPECT_TRUE(OrcaSpeech::saying("notification Recording")(said)) << OrcaSpeech::shown(said);
    EXPECT_EQ(cap("next"), "recording");
    walkPress(orca, "y");
    from = orca.said().size();
    walkPress(orca, "x");
    // The first cap, Next's, shows its key.
    const auto capText = [&] {
        const auto shown = texts(session, "keyCapText");
        return shown.empty() ? std::string() : shown.front();
    };
    EXPECT_TRUE(session.waitUntil([&] { return capText() == "Y X"; })) << capText();
    EXPECT_EQ(cap("next"), "idle");
    // The new key is said once it is stored.
    said = orca.waitFor(from, OrcaSpeech::saying("notification "));
    EXPECT_TRUE(OrcaSpeech::saying("notification ")(said)) << OrcaSpeech::shown(said);
    EXPECT_FALSE(OrcaSpeech::saying("notification Recording")(said)) << OrcaSpeech::shown(said);
    EXPECT_TRUE(session.focused(settings).in("keyCap_next")) << walkStop(session.focused(settings));

    // Return records again, a refused key is heard, Escape cancels and leaves the window open.
    said = orca.afterKey("Return", OrcaSpeech::saying("notification Recording"));
    EXPECT_TRUE(OrcaSpeech::saying("notification Recording")(said)) << OrcaSpeech::shown(said);
    said = orca.afterKey("Tab", OrcaSpeech::saying("can\u2019t be a shortcut"));
    EXPECT_TRUE(OrcaSpeech::saying("can\u2019t be a shortcut")(said)) << OrcaSpeech::shown(said);
    walkPress(orca, "Escape");
    EXPECT_TRUE(session.waitUntil([&] { return cap("next") == "idle"; }));
    EXPECT_GE(windowIndex(session, "Shortcuts"), 0) << "Escape closed the window";
    EXPECT_EQ(capText(), "Y X");
    walkPress(orca, "Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("keyCap_previous"); }))
        << walkStop(session.focused(settings));
    snapshotLightAndDark(session, settings, "ShortcutsKeys", walk.app.options.outputDirectory);
}

// With Orca listening, the Settings panes whose lines nothing else there reaches: Storage's figures
// and the Updates pane's lines (its switch and Check Now are off in this build) are read-only text
// that Tab stops on and rings, each heard with what it tells.
TEST(KeyboardWalk, OrcaReadsTheStorageFiguresAndTheUpdatesMessage) {
    OrcaWalkApp walk("keyboard-walk-orca-figures");
    auto& session = walk.session;
    ASSERT_NO_FATAL_FAILURE(walk.start());
    auto& orca = *walk.orca;
    const int settings = walk.settingsPane("paneRow_storage");
    ASSERT_GE(settings, 0) << session.logFile();
    // Storage: the account's figure and the total.
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "storageTotal").has_value(); }))
        << session.logFile();
    for (const auto& [name, heard] : std::vector<std::pair<std::string, std::string>>{
             {"storageSize", walk.app.user.address + ", "}, {"storageTotal", "Total "}}) {
        SCOPED_TRACE(name);
        const auto from = orca.said().size();
        ASSERT_TRUE(walkTabTo(orca, session, settings, name)) << walkStop(session.focused(settings));
        const auto said = orca.waitFor(from, OrcaSpeech::saying(heard));
        EXPECT_TRUE(OrcaSpeech::saying(heard)(said)) << OrcaSpeech::shown(said);
    }
    EXPECT_FALSE(session.itemsNamed("focusRingOutline").empty()) << "no ring on the figure";
    snapshotLightAndDark(session, settings, "StorageKeys", walk.app.options.outputDirectory);

    // Updates: its lines, with the switch and Check Now off in this build.
    ASSERT_TRUE(session.click(walkItem(session, "paneRow_updates")));
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "updatesUnavailableLabel").has_value(); }))
        << session.logFile();
    for (const auto& [name, heard] : std::vector<std::pair<std::string, std::string>>{
             {"lastCheckedLabel", "Last checked: never"},
             {"updatesUnavailableLabel", "Updates aren't available in this build."}}) {
        SCOPED_TRACE(name);
        const auto from = orca.said().size();
        ASSERT_TRUE(walkTabTo(orca, session, settings, name)) << walkStop(session.focused(settings));
        const auto said = orca.waitFor(from, OrcaSpeech::saying(heard));
        EXPECT_TRUE(OrcaSpeech::saying(heard)(said)) << OrcaSpeech::shown(said);
    }
    snapshotLightAndDark(session, settings, "UpdatesKeys", walk.app.options.outputDirectory);
    const TabRound round = tabRound(session, settings, true);
    EXPECT_FALSE(round.stuck) << walkStop(*round.stuck);
}

// A list row is one element: its attachment chips are the row's, offered as its Preview Attachment
// action, never Tab stops of their own. Tab from the list with the row current goes on to the
// reader, Orca says where the keys went and never meets a chip it can't place.
TEST(KeyboardWalk, ARowsAttachmentChipsAreItsActionNotTabStops) {
    OrcaWalkApp walk("keyboard-walk-orca-chips");
    auto& session = walk.session;
    const std::string subject = "Chips " + Uuid::random().string().substr(0, 6);
    std::string files =
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n\r\nThe scans.\r\n";
    for (int i = 1; i <= 2; ++i)
        files += "--b1\r\nContent-Type: application/pdf; name=\"scan" + std::to_string(i) +
                 ".pdf\"\r\nContent-Disposition: attachment; filename=\"scan" + std::to_string(i) +
                 ".pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJSVFT0YK\r\n";
    const std::time_t now = std::time(nullptr);
    fixtures::MaildirDrop(walk.app.env, kWalkUser)
        .make()
        .intoCur("From: Ann Archer <ann@example.test>\r\nTo: " + walk.app.user.address + "\r\nSubject: " +
                     subject + "\r\nDate: " + fixtures::MaildirDrop::date(now) + "\r\nMessage-ID: <" +
                     Uuid::random().string() + "@example.test>\r\n" + files + "--b1--\r\n",
                 now, "S");
    ASSERT_NO_FATAL_FAILURE(walk.start());
    auto& orca = *walk.orca;
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "rowSubject", subject).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return walkItem(session, "attachmentChips").has_value(); }))
        << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_TRUE(session.click(walkItem(session, "rowSubject", subject)));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); }))
        << walkStop(session.focused(main));

    const auto zombies = [&] {
        std::ifstream log(orca.logFile());
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        std::size_t count = 0;
        for (auto at = text.find("zombie"); at != std::string::npos; at = text.find("zombie", at + 1))
            ++count;
        return count;
    };
    const auto before = zombies();
    auto said = orca.afterKey("Tab", [](const std::vector<std::string>& lines) { return lines.size() >= 2; });
    const auto stop = session.focused(main);
    EXPECT_FALSE(stop.in("messageList")) << walkStop(stop);
    EXPECT_FALSE(stop.in("attachmentChips")) << walkStop(stop);
    EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& line) {
        return line.find("button") != std::string::npos;
    })) << OrcaSpeech::shown(said);
    EXPECT_EQ(zombies(), before) << "Orca met a focused object it couldn't place";
    walkPress(orca, "shift+Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); }))
        << walkStop(session.focused(main));

    // The row offers the files' preview as its own action; the chips are no elements of their own.
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << session.logFile();
    std::vector<AtspiTree::Row> rows;
    ASSERT_TRUE(session.waitUntil([&] { return !(rows = tree->listItems("subject " + subject)).empty(); }))
        << tree->walked();
    EXPECT_NE(std::ranges::find(rows.front().actions, "Preview Attachment"), rows.front().actions.end());
    EXPECT_NE(rows.front().name.find("attachments scan1.pdf, scan2.pdf"), std::string::npos)
        << rows.front().name;
    for (const auto& e : tree->showing())
        EXPECT_NE(e.within, rows.front().name)
            << e.role << " '" << e.name << "': a part of the row met on its own";
    session.grab("row-chips", main);
}

}  // namespace
}  // namespace corvane::testing
