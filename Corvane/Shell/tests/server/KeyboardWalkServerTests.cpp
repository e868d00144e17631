// The app from the keyboard alone, against the harness's servers: Tab walks every window (the main
// window with a message open, compose, three Settings panes, the Add Account sheet) through every
// control and out of every field, Shift+Tab walks back through them, and Escape or Ctrl+W closes
// an empty compose window; New Tab is a stop only while it shows. With Orca itself listening: the
// fields Tab leaves and the body that keeps it (and says how to leave), the notification rows and
// the colour swatches reached and named, and the palette's Add Account.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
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

}  // namespace
}  // namespace corvane::testing
