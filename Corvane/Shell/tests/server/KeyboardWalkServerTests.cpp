// The app from the keyboard alone, against the harness's servers: Tab walks every window (the main
// window with a message open, compose, three Settings panes, the Add Account sheet) through every
// control and out of every field, Shift+Tab walks back through them, and Escape or Ctrl+W closes
// an empty compose window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kWalkUser = "tamara";
const char* kSecondUser = "theo";

using viewtest::FocusedItem;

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

}  // namespace
}  // namespace corvane::testing
