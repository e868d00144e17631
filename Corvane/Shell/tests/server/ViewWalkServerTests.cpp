// The windows, sheets, palettes, popups and Settings panes the app holds, walked from the keyboard
// with Orca listening, against the harness's servers. The list of views comes from the app itself
// (AppViewList.h); the table below says, one row a view, how a person opens each one, and a short
// list names the views no walk here opens yet, with what each needs. A view the app gains without
// a row in either fails the first test. Each walked view is opened as a person does, and
// Tab goes once round it and Shift+Tab once back: no stop keeps the keys, and every stop is heard
// by its name, has a role that says what it is, says its value or state where it has one, and
// shows the focus ring. In each sheet every combo box's list is opened from the keyboard and
// closed with Escape; then the sheet is closed with Escape, and with its confirming button where
// that changes nothing, and the app carries on with the keys back where the sheet came from. A
// menu, opened by its key (a title's Alt+letter, Space on its button, the Menu key on a row), goes
// by the arrows instead: Down once round its entries, each heard by its name as a menu's entry with
// its state, Right into each submenu and Left back to its entry; Escape closes it, the keys back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "../window/MCPBridge.h"
#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "AppViewList.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "ViewTexts.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;
using viewtest::FocusedItem;
using viewtest::OrcaSpeech;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kViewWalkUser = "viktor";
// How long a stop may go unheard before it counts as silent. The wait ends as Orca speaks, so
// only silence costs it; on two cores shared with other window tests Orca has taken over 4 s to
// take a focus in a sheet of many controls.
constexpr auto kOrcaHearsWithin = 12s;

// One thing a person does to open or close a view.
struct ViewStep {
    enum Kind {
        key,     // a window's shortcut or a key to the focused control (the probe's key)
        type,    // text typed into the focused field
        tabTo,   // Tab until the focus is in the item of that name
        window,  // the window of this title (the main window for none, any other for "*"), once it shows, is where the next steps act
        shows,   // wait until an item of that name shows
        click,   // a pointer click, where the app offers no key
        given,   // what the group's start brings about from outside the app (ViewGroupStart::given)
        press,   // a key through the X server, as a person's (xdotool's names): what the window's shortcuts (a menu title's Alt+letter) and Orca hear
        downTo,  // Down in an open menu (or a list) until the keys are on the item of that name, or Orca has the entry whose name starts with this
    } kind;
    std::string what;
};
using Steps = std::vector<ViewStep>;
ViewStep stepKey(std::string what) { return {ViewStep::key, std::move(what)}; }
ViewStep stepType(std::string what) { return {ViewStep::type, std::move(what)}; }
ViewStep stepTabTo(std::string what) { return {ViewStep::tabTo, std::move(what)}; }
ViewStep stepWindow(std::string what) { return {ViewStep::window, std::move(what)}; }
ViewStep stepShows(std::string what) { return {ViewStep::shows, std::move(what)}; }
ViewStep stepClick(std::string what) { return {ViewStep::click, std::move(what)}; }
ViewStep stepMain() { return {ViewStep::window, ""}; }
ViewStep stepGiven(std::string what) { return {ViewStep::given, std::move(what)}; }
ViewStep stepPress(std::string what) { return {ViewStep::press, std::move(what)}; }
ViewStep stepDownTo(std::string what) { return {ViewStep::downTo, std::move(what)}; }

// A row of the walk: the views it opens (a file of the app, or "pane:<id>"), the app start it is
// walked in, the steps that bring the app to where it opens (after the row before), the steps that
// open it from there, the item that shows once it is open, and the ways it closes: `cancel`, and
// `confirm` where confirming changes nothing a later row needs.
struct ViewRow {
    std::vector<std::string> views;
    std::string group;
    Steps reach, open;
    std::string opened;
    Steps cancel, confirm;
    // A palette is one stop, its field: Tab and Shift+Tab keep the keys there.
    bool oneStop = false;
    // A menu goes by the arrows, not by Tab: Down round its entries (ViewWalker::menuWalk). On the
    // window's menu bar the other menus follow, each opened by its title's key after Escape closed
    // the one before.
    enum class Menu { none, one, bar } menu = Menu::none;
    std::vector<std::string> barKeys = {};
};

// A Settings pane reached from the sidebar by the keys: its row, Space, and its window's title.
Steps paneFromSidebar(const std::string& id, const std::string& title) {
    return {stepTabTo("paneRow_" + id), stepKey("Space"), stepWindow(title)};
}

const std::vector<ViewRow>& viewWalkRows() {
    static const std::vector<ViewRow> rows{
        // The main window with a message open, and what opens over it.
        {{"MainWindow.qml"}, "main", {}, {}, "messageList", {}, {}, {}},
        {{"CommandBarView.qml"}, "main", {}, {stepKey("Ctrl+K")}, "commandPalette", {stepKey("Escape")}, {}, true},
        {{"MoveToFolderPalette.qml"},
         "main",
         {},
         {stepKey("Ctrl+K"), stepShows("commandPalette"), stepType("Move to Folder"), stepShows("commandRow_move"), stepKey("Down"), stepKey("Return")},
         "movePalette",
         {stepKey("Escape")},
         {},
         true},
        {{"MessageWindow.qml"},
         "main",
         {},
         {stepKey("Ctrl+K"), stepShows("commandPalette"), stepType("Open in New Window"), stepShows("commandRow_openWindow"),
          stepKey("Down"), stepKey("Return"), stepWindow("*")},
         "messageWindowToolbar",
         {stepKey("Ctrl+W")},
         {},
         {}},
        {{"ComposeWindow.qml"}, "main", {}, {stepKey("Ctrl+N"), stepWindow("New Message")}, "subjectField", {stepKey("Escape")}, {}, {}},
        {{"AlertDialog.qml"},
         "main",
         {stepKey("Ctrl+N"), stepWindow("New Message"), stepTabTo("subjectField"), stepType("Kept")},
         {stepKey("Escape")},
         "closeGuardTitle",
         {stepKey("Escape")},
         {stepKey("Ctrl+D")},
         {}},
        // The reader of the walk's message: a list's, with a file.
        {{"UnsubscribeSheet.qml"},
         "main",
         {stepMain()},
         {stepTabTo("unsubscribeButton"), stepKey("Space")},
         "unsubscribeTitle",
         {stepKey("Escape")},
         {},
         {}},
        {{"AttachmentPreviewWindow.qml"},
         "main",
         {},
         {stepTabTo("attachmentChip0"), stepKey("Space"), stepWindow("*")},
         "previewName",
         {stepKey("Escape")},
         {},
         {}},
        // Its Save… button answers Space, though Space alone closes the preview.
        {{"AttachmentPreviewWindow.qml"},
         "main",
         {stepTabTo("attachmentChip0"), stepKey("Space"), stepWindow("*")},
         {stepTabTo("previewSave"), stepKey("Space")},
         "previewSavePath",
         {stepKey("Escape")},
         {stepTabTo("previewSaveConfirm"), stepKey("Space")},
         {}},
        // The window's menus and what opens from them, each by its keys: the bar's titles by their
        // Alt+letter, a button's menu by Space on it, a row's by the Menu key.
        {{"AppMenuBar.qml", "BarMenu.qml"},
         "main",
         {stepMain()},
         {stepPress("alt+f")},
         "menuCommand",
         {stepPress("Escape")},
         {},
         false,
         ViewRow::Menu::bar,
         {"alt+d", "alt+m", "alt+e", "alt+v", "alt+h"}},
        {{"AboutWindow.qml"},
         "main",
         {},
         {stepPress("alt+h"), stepDownTo("About Corvane"), stepPress("Return"), stepWindow("About Corvane")},
         "aboutName",
         {stepPress("Escape")},
         {},
         {}},
        {{"ToolbarCustomizeSheet.qml"},
         "main",
         {},
         {stepPress("alt+v"), stepDownTo("Customize Toolbar"), stepPress("Return")},
         "toolbarCustomizeSheet",
         {stepPress("Escape")},
         {stepTabTo("customizeDone"), stepKey("Space")},
         {}},
        {{"ListViewMenu.qml"},
         "main",
         {},
         {stepTabTo("viewOptionsButton"), stepKey("Space")},
         "conversationsOption",
         {stepPress("Escape")},
         {},
         false,
         ViewRow::Menu::one},
        {{"ListPageSheet.qml"},
         "main",
         {},
         {stepTabTo("viewOptionsButton"), stepKey("Space"), stepDownTo("Subscriptions"), stepPress("Return")},
         "listPageDone",
         {stepPress("Escape")},
         {stepTabTo("listPageDone"), stepKey("Space")},
         {}},
        {{"FavoritesOptionsMenu.qml"},
         "main",
         {},
         {stepTabTo("favoritesOptionsButton"), stepKey("Space")},
         "favoritesMenuItem",
         {stepPress("Escape")},
         {},
         false,
         ViewRow::Menu::one},
        // Last: the arrows that reach the account's row choose each row on the way.
        {{"AccountMenuItems.qml"},
         "main",
         {stepTabTo("sidebarList"), stepDownTo(kViewWalkUser)},
         {stepKey("Menu")},
         "editAccountItem",
         {stepPress("Escape")},
         {},
         false,
         ViewRow::Menu::one},
        // Compose's popovers, opened from the keyboard.
        {{"ComposeFormatPopover.qml"},
         "compose",
         {stepKey("Ctrl+N"), stepWindow("New Message")},
         {stepTabTo("formatButton"), stepKey("Space")},
         "formatBold",
         {stepKey("Escape")},
         {},
         {}},
        {{"ComposeLinkPopover.qml"},
         "compose",
         {},
         {stepTabTo("bodyField"), stepKey("Ctrl+Shift+K")},
         "linkField",
         {stepKey("Escape")},
         {},
         {}},
        {{"TemplateFillSheet.qml"},
         "compose",
         {},
         {stepTabTo("templatesButton"), stepKey("Space"), stepDownTo("templateChoice"), stepKey("Return")},
         "templateFillTitle",
         {stepKey("Escape")},
         {stepTabTo("templateInsert"), stepKey("Space")},
         {}},
        {{"ComposeSchedulePopover.qml"},
         "compose",
         {},
         {stepTabTo("sendOptionsButton"), stepKey("Space"), stepDownTo("pickTimeItem"), stepKey("Return")},
         "schedulePopoverTitle",
         {stepKey("Escape")},
         {},
         {}},
        // The drafts a crash left beyond those that get windows of their own, listed as the app starts.
        {{"RestoredDraftsWindow.qml"}, "restored", {}, {stepWindow("Restored Drafts")}, "restoredDraft", {stepKey("Ctrl+W")}, {}, {}},
        // The Settings window and every pane, in two starts: each pane's round passes the sidebar.
        {{"SettingsWindow.qml", "pane:general"}, "settings", {}, {stepKey("Ctrl+,"), stepWindow("General")}, "settingsSidebar", {}, {}, {}},
        {{"pane:accounts"}, "settings", {}, paneFromSidebar("accounts", "Accounts"), "addAccount", {}, {}, {}},
        {{"pane:profiles"}, "settings", {}, paneFromSidebar("profiles", "Profiles"), "newProfileButton", {}, {}, {}},
        {{"pane:inbox"}, "settings", {}, paneFromSidebar("inbox", "Inbox"), "addTabButton", {}, {}, {}},
        {{"pane:reading"}, "settings", {}, paneFromSidebar("reading", "Reading"), "paneRow_reading", {}, {}, {}},
        {{"pane:writing"}, "settings", {}, paneFromSidebar("writing", "Writing"), "editTemplates", {}, {}, {}},
        {{"pane:notifications"}, "settings", {}, paneFromSidebar("notifications", "Notifications"), "accountNotificationLabel", {}, {}, {}},
        {{"pane:rules"}, "settings2", {stepKey("Ctrl+,"), stepWindow("General")}, paneFromSidebar("rules", "Rules"), "addRuleButton", {}, {}, {}},
        {{"pane:shortcuts"}, "settings2", {}, paneFromSidebar("shortcuts", "Shortcuts"), "shortcutPreset", {}, {}, {}},
        {{"pane:privacy"}, "settings2", {}, paneFromSidebar("privacy", "Privacy"), "paneRow_privacy", {}, {}, {}},
        {{"pane:security"}, "settings2", {}, paneFromSidebar("security", "Security"), "paneRow_security", {}, {}, {}},
        {{"pane:ai"}, "settings2", {}, paneFromSidebar("ai", "AI"), "paneRow_ai", {}, {}, {}},
        {{"pane:storage"}, "settings2", {}, paneFromSidebar("storage", "Storage"), "storageTotal", {}, {}, {}},
        {{"pane:updates"}, "settings2", {}, paneFromSidebar("updates", "Updates"), "lastCheckedLabel", {}, {}, {}},
        // The sheets the Settings panes open.
        {{"SetupWizardView.qml"},
         "sheets",
         {stepKey("Ctrl+,"), stepWindow("General"), stepTabTo("paneRow_accounts"), stepKey("Space"), stepWindow("Accounts")},
         {stepTabTo("addAccount"), stepKey("Space"), stepMain()},
         "wizardEmail",
         {stepKey("Escape")},
         {},
         {}},
        {{"AccountFormSheet.qml"},
         "sheets",
         {stepWindow("Accounts"), stepClick("accountRow")},
         {stepTabTo("editAccount"), stepKey("Space")},
         "formSave",
         {stepKey("Escape")},
         {stepTabTo("formSave"), stepKey("Space")},
         {}},
        {{"IdentitiesEditorSheet.qml"},
         "sheets",
         {},
         {stepTabTo("addressesButton"), stepKey("Space")},
         "identitiesDone",
         {stepKey("Escape")},
         {stepTabTo("identitiesCancel"), stepKey("Space")},
         {}},
        {{"ProfileEditorSheet.qml"},
         "sheets",
         paneFromSidebar("profiles", "Profiles"),
         {stepTabTo("newProfileButton"), stepKey("Space")},
         "profileName",
         {stepKey("Escape")},
         {},
         {}},
        {{"CustomTabEditor.qml"},
         "sheets",
         paneFromSidebar("inbox", "Inbox"),
         {stepTabTo("addTabButton"), stepKey("Space")},
         "customTabName",
         {stepKey("Escape")},
         {stepTabTo("organizerCancel"), stepKey("Space")},
         {}},
        {{"SmartMailboxEditor.qml"},
         "sheets",
         {},
         {stepTabTo("addFilterButton"), stepKey("Space")},
         "smartMailboxName",
         {stepKey("Escape")},
         {stepTabTo("organizerCancel"), stepKey("Space")},
         {}},
        {{"TemplatesSettingsSheet.qml"},
         "sheets",
         paneFromSidebar("writing", "Writing"),
         {stepTabTo("editTemplates"), stepKey("Space")},
         "templatesDone",
         {stepKey("Escape")},
         {stepTabTo("templatesDone"), stepKey("Space")},
         {}},
        {{"RuleEditorView.qml"},
         "sheets",
         paneFromSidebar("rules", "Rules"),
         {stepTabTo("addRuleButton"), stepKey("Space")},
         "ruleName",
         {stepKey("Escape")},
         {stepTabTo("ruleCancel"), stepKey("Space")},
         {}},
        // What comes up from outside the app's own windows: the label picker of a Gmail account,
        // the card of a code that came in the mail, the tray icon's panel, an AI app asking and
        // the log of what it was told, and a server whose certificate can't be verified.
        {{"GmailLabelPicker.qml"},
         "prompted",
         {},
         {stepKey("Ctrl+K"), stepShows("commandPalette"), stepType("gmail"), stepShows("commandRow_gmailLabel"), stepKey("Down"),
          stepKey("Return")},
         "labelPalette",
         {stepKey("Escape")},
         {},
         true},
        // The card takes no keys as it shows, so that typing goes on where it was; a click gives
        // them to it.
        {{"CodeCardWindow.qml"},
         "prompted",
         {},
         {stepGiven("codeMail"), stepWindow("Verification code"), stepClick("codeCardBadge")},
         "codeCardCode",
         {stepKey("Escape")},
         {stepKey("Return")},
         {}},
        {{"TrayPanelWindow.qml"}, "prompted", {stepMain()}, {stepGiven("trayIcon"), stepWindow("Corvane Panel")}, "trayNewMessage",
         {stepKey("Escape")}, {}, {}},
        {{"MCPPromptPanel.qml"}, "prompted", {stepMain()}, {stepGiven("aiAppAsks"), stepWindow("*")}, "promptTitle",
         {stepKey("Escape")}, {}, {}},
        {{"CertificateTrustSheet.qml"},
         "prompted",
         {stepMain(), stepKey("Ctrl+,"), stepWindow("General"), stepTabTo("paneRow_accounts"), stepKey("Space"), stepWindow("Accounts"),
          stepTabTo("accountRow"), stepKey("Space"), stepTabTo("editAccount"), stepKey("Space"), stepTabTo("formImapPort"),
          stepKey("Ctrl+A"), stepGiven("expiredImapsPort")},
         {stepTabTo("formTest"), stepKey("Space")},
         "certificateTitle",
         {stepKey("Escape")},
         {},
         {}},
        // The account form the certificate sheet came from closes unsaved first.
        {{"MCPAuditLogView.qml"},
         "prompted",
         {stepKey("Escape"), stepTabTo("paneRow_ai"), stepKey("Space"), stepWindow("AI")},
         {stepTabTo("aiAppsActivity"), stepKey("Space"), stepWindow("AI Audit Log")},
         "aiActivityFilter",
         {stepKey("Escape")},
         {stepTabTo("aiActivityDone"), stepKey("Space")},
         {}},
        // The saved tab's editor asks before it deletes; deleting it closes the editor too.
        {{"OrganizerDeleteQuestion.qml"},
         "sheets",
         {stepTabTo("paneRow_inbox"), stepKey("Space"), stepWindow("Inbox"), stepTabTo("organizerItemEdit"), stepKey("Space"),
          stepShows("customTabName")},
         {stepTabTo("organizerDelete"), stepKey("Space")},
         "deleteQuestionTitle",
         {stepKey("Escape")},
         {stepTabTo("deleteQuestionConfirm"), stepKey("Space")},
         {}},
    };
    return rows;
}

// The views no walk here opens yet, each with what it needs and the test that opens it.
const std::map<std::string, std::string>& viewWalkElsewhere() {
    static const std::map<std::string, std::string> rows{
        {"OnboardingWindow.qml", "the first start's welcome window: SheetFocus.TheWizardIsSaid\u2026"},
        {"TandrelOnboardingWindow.qml", "the welcome window's host: SheetFocus.TheWizardIsSaid\u2026"},
        {"SoftGlassCatalogWindow.qml", "the kit gallery's, never opened by the app"},
        {"SheetComboBox.qml", "a sheet's combo box: its list is opened and closed in each sheet walked"},
        {"ConditionPicker.qml", "the rule editor's combo box: its list is opened and closed there"},
    };
    return rows;
}

std::vector<AppView> viewWalkList() { return AppViewList::of(CORVANE_APP_VIEWS); }

// Every window, sheet, popup and pane the app holds has a row: walked, or elsewhere with why; and
// every row names a view the app still has.
TEST(ViewWalk, EveryViewTheAppHoldsHasARowInTheWalk) {
    const auto views = viewWalkList();
    ASSERT_GT(views.size(), 40U) << "the app's list of views is nearly empty: " << CORVANE_APP_VIEWS;
    std::set<std::string> rowed;
    for (const auto& row : viewWalkRows()) rowed.insert(row.views.begin(), row.views.end());
    for (const auto& [view, why] : viewWalkElsewhere()) {
        EXPECT_FALSE(rowed.contains(view)) << view << " is walked and listed as walked elsewhere";
        EXPECT_FALSE(why.empty()) << view;
        rowed.insert(view);
    }
    std::set<std::string> held;
    for (const auto& view : views) {
        held.insert(view.name);
        EXPECT_TRUE(rowed.contains(view.name)) << "the " << appViewKind(view.kind) << " " << view.name
                                               << " has no row in the walk's table: add how a person opens it";
    }
    for (const auto& name : rowed) EXPECT_TRUE(held.contains(name)) << name << " has a row but the app has no such view";
    // The classification itself: a window, a sheet, a palette, a menu and a pane are what they are.
    const auto kindOf = [&](const std::string& name) {
        const auto at = std::ranges::find(views, name, &AppView::name);
        return at == views.end() ? std::string("none") : std::string(appViewKind(at->kind));
    };
    EXPECT_EQ(kindOf("SettingsWindow.qml"), "window");
    EXPECT_EQ(kindOf("SetupWizardView.qml"), "sheet");
    EXPECT_EQ(kindOf("CustomTabEditor.qml"), "sheet");
    EXPECT_EQ(kindOf("CommandBarView.qml"), "sheet");
    EXPECT_EQ(kindOf("ListViewMenu.qml"), "popup");
    EXPECT_EQ(kindOf("pane:updates"), "pane");
    EXPECT_EQ(kindOf("ThemedWindow.qml"), "none") << "a type other views are built on is no view";
}

// What Orca took as the focus: the role and name of each "locusOfFocus" change it logged.
// What Orca took as the focus, as its log has each "locusOfFocus" change: the role and name, and
// what it said from then until the next change.
struct OrcaFocus {
    std::string role, name, said;
};

class ViewWalker {
public:
    ViewWalker(ViewTestSession& session, OrcaSpeech& orca, int main) : session_(session), orca_(orca), window_(main), main_(main) {}

    std::vector<std::string> problems;
    int stops = 0;  // the stops heard and checked
    // The group's `given` steps, done in the window the steps act in.
    std::function<bool(const std::string&, int)> given;

    // `over`: the view opens over the one it came from (a sheet, a popover), whose controls Tab
    // must not reach while it is open.
    void walk(const ViewRow& row, bool over) {
        const std::string view = row.views.front();
        if (!run(row.reach, view + " (reaching)")) return;
        FocusedItem opener;
        int openerWindow = window_;
        std::streamoff opening = logEnd();
        if (!open(row, view, opener, openerWindow)) return;
        const int walked = window_;
        std::vector<std::string> combos;
        settle();
        if (row.menu != ViewRow::Menu::none) {
            menuWalk(view, walked, opening, row.barKeys, opener);
        } else if (row.oneStop) {
            onlyStop(view, walked, opening);
        } else {
            combos = round(view, walked, over && openerWindow == walked ? opener.item : std::string());
            shiftTabRound(view, walked);
        }
        if (row.cancel.empty()) return;
        for (const Steps* close : {&row.cancel, &row.confirm}) {
            if (close->empty()) continue;
            const bool again = close == &row.confirm;
            FocusedItem reopener;
            int reopenerWindow = window_;
            if (again && !open(row, view + " (again)", reopener, reopenerWindow)) return;
            popups(view, walked, combos);
            if (!run(*close, view + (again ? " (confirming)" : " (cancelling)"))) return;
            if (!session_.waitUntil([&] { return !shown(row.opened); }))
                problems.push_back(view + ": still open after " + (again ? "its confirming button" : close->back().what));
            alive(view);
            window_ = openerWindow;
            if (!windowShows(openerWindow)) window_ = openerWindow = main_;
            else if (!opener.item.empty() && !session_.waitUntil([&] {
                         return session_.focused(openerWindow).item == opener.item || goneWithItsSheet(opener);
                     }, 5s))
                problems.push_back(view + ": the keys went to " + stop(session_.focused(openerWindow)) + ", not back to " +
                                   stop(opener));
            else if (goneWithItsSheet(opener) && session_.focused(openerWindow).type.empty())
                problems.push_back(view + ": the keys went nowhere as it closed the sheet of " + stop(opener));
        }
    }

    int window() const { return window_; }

private:
    static std::string stop(const FocusedItem& focus) {
        std::string out = focus.type;
        for (const auto& name : focus.names) out += (out.empty() ? "" : " < ") + name;
        return out.empty() ? "(nothing)" : out;
    }
    // A window that shows beside the main window and the one the steps act in; -1 for none.
    int newWindow() {
        for (const auto& w : session_.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array())) {
            const int index = w.value("index", -1);
            if (w.value("visible", false) && index != main_ && index != window_) return index;
        }
        return -1;
    }
    bool windowShows(int index) {
        for (const auto& w : session_.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("index", -1) == index) return w.value("visible", false);
        return false;
    }
    // A confirming button that closes the sheet its view opened over (deleting what that sheet
    // edits) takes the opener with it: the keys are then the window's to place.
    bool goneWithItsSheet(const FocusedItem& opener) {
        return !opener.names.empty() && !opener.names.front().empty() && !shown(opener.names.front());
    }
    bool shown(const std::string& name) {
        return std::ranges::any_of(session_.itemsNamed(name), [&](const ViewItem& i) { return i.window == window_; });
    }

    // Opened by the row's steps; `opener` is where the keys were as its first key was pressed.
    bool open(const ViewRow& row, const std::string& view, FocusedItem& opener, int& openerWindow) {
        for (const auto& step : row.open) {
            // What comes from outside opens a view over where the keys are, as a key does.
            if ((step.kind == ViewStep::key || step.kind == ViewStep::given || step.kind == ViewStep::press) && !opener.item.size()) {
                // A key through the X server goes to the active window: the one the steps act in
                // is made so, as a person comes back to it, and what that stirs is over first.
                if (step.kind == ViewStep::press) {
                    for (const auto& w : session_.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
                        if (w.value("index", -1) == window_) orca_.activate(w.value("nativeId", 0UL));
                    settle();
                }
                opener = session_.focused(window_);
                openerWindow = window_;
            }
            if (!run({step}, view)) return false;
        }
        if (!session_.waitUntil([&] { return shown(row.opened); })) {
            problems.push_back(view + ": " + row.opened + " never showed " + session_.grab("not-open-" + row.opened, window_).string());
            return false;
        }
        return true;
    }

    bool run(const Steps& steps, const std::string& view) {
        for (const auto& step : steps) {
            bool done = true;
            switch (step.kind) {
                case ViewStep::key: done = session_.key(step.what, window_); break;
                case ViewStep::type: done = session_.type(step.what, window_); break;
                case ViewStep::tabTo:
                    for (int i = 0; i < 80 && !session_.focused(window_).in(step.what); ++i) pacedKey("Tab", window_);
                    done = session_.focused(window_).in(step.what);
                    break;
                case ViewStep::window: {
                    int index = -1;
                    done = session_.waitUntil([&] {
                        return (index = step.what.empty() ? main_ : step.what == "*" ? newWindow() : windowIndex(session_, step.what)) >= 0;
                    });
                    if (done) window_ = index;
                    break;
                }
                case ViewStep::shows: done = session_.waitUntil([&] { return shown(step.what); }); break;
                case ViewStep::click: {
                    std::optional<ViewItem> item;
                    done = session_.waitUntil([&] {
                        for (const auto& i : session_.itemsNamed(step.what))
                            if (i.window == window_) item = i;
                        return item.has_value();
                    }) && session_.click(item);
                    break;
                }
                case ViewStep::given: done = given && given(step.what, window_); break;
                // Orca never counts a menu title's Alt+letter as handled: the steps after wait for
                // what the key brings instead.
                case ViewStep::press:
                    if (step.what.starts_with("alt+")) {
                        pressTitle(step.what, window_);
                    } else {
                        settle();
                        orca_.afterKey(step.what, [](const std::vector<std::string>&) { return true; }, 1s);
                    }
                    break;
                case ViewStep::downTo: done = downTo(step.what); break;
            }
            if (!done) {
                problems.push_back(view + ": the step to " + step.what + " failed, the keys on " +
                                   stop(session_.focused(window_)) + " " + session_.grab("step-" + step.what, window_).string());
                return false;
            }
        }
        return true;
    }

    // Orca's focus changes logged from `from` (a byte offset of its log) on, and the offset after.
    std::vector<OrcaFocus> focusesSince(std::streamoff& from) const {
        std::ifstream log(orca_.logFile());
        log.seekg(from);
        std::vector<OrcaFocus> found;
        const std::string mark = "ORCA: Changing locusOfFocus from ", speech = "SPEECH OUTPUT: '";
        for (std::string line; std::getline(log, line);) {
            if (log.eof()) break;  // a line still being written
            from = log.tellg();
            if (const auto at = line.find(speech); at != std::string::npos && !found.empty()) {
                // 'words'{'established': False}, or 'words' {…}
                const auto tail = line.find("{'", at + speech.size());
                const auto end = tail == std::string::npos ? std::string::npos : line.rfind('\'', tail);
                if (end != std::string::npos && end > at + speech.size()) found.back().said += line.substr(at + speech.size(), end - at - speech.size()) + " ";
                continue;
            }
            const auto at = line.find(mark);
            if (at == std::string::npos) continue;
            const auto to = line.find(" to [", at + mark.size());
            const auto bar = to == std::string::npos ? to : line.find(" | ", to);
            const auto end = line.rfind("]. Notify");
            if (bar == std::string::npos || end == std::string::npos || end < bar) continue;
            found.push_back({line.substr(to + 5, bar - to - 5), line.substr(bar + 3, end - bar - 3), {}});
        }
        return found;
    }
    // Orca is through with what opening the view made it hear (a start's flood, a window coming
    // forward) once its log has stood still for a moment.
    void settle() const {
        std::streamoff size = -1;
        for (int i = 0; i < 40; ++i) {
            const auto now = logEnd();
            if (now == size) return;
            size = now;
            std::this_thread::sleep_for(300ms);
        }
    }
    // A menu title's Alt+letter, pressed once Orca is through with the last key, and pressed again
    // when the keys haven't moved after it: Qt's screen-reader bridge hands each key to Orca first,
    // and under load a key Orca answers too late can be lost with the keys queued behind it. Where
    // Orca's log stood before the press that moved them.
    std::streamoff pressTitle(const std::string& key, int window) {
        std::streamoff from = logEnd();
        for (int tries = 0; tries < 2; ++tries) {
            settle();
            from = logEnd();
            const auto before = session_.focused(window).item;
            orca_.afterKey(key, [](const std::vector<std::string>&) { return true; }, 1s);
            if (session_.waitUntil([&] { return session_.focused(window).item != before; }, 5s)) break;
        }
        return from;
    }
    // Orca has taken a stop since `from` (a byte offset of its log): the last focus it logged is a
    // control, not the window round it, and it said something of it past the key's echo. Orca
    // hears a key before the app has it, so this, not the key, marks the stop as Orca's.
    bool tookAStop(std::streamoff from) const {
        const auto focuses = focusesSince(from);
        return !focuses.empty() && !context(focuses.back().role) && !focuses.back().said.empty() && !keyEcho(focuses.back().said);
    }
    std::streamoff logEnd() const { return orca_.logEnd(); }

    // What Orca says of a key pressed ("tab", "left control  tab").
    static bool keyEcho(const std::string& said) {
        static const std::set<std::string> keys{"tab", "left", "right", "control", "shift", "space", "escape", "return", "alt"};
        std::istringstream words(said);
        bool any = false;
        for (std::string word; words >> word; any = true)
            if (!keys.contains(word)) return false;
        return any;
    }

    // A window Orca says as the keys come into it, before the control that has them.
    static bool context(const std::string& role) { return role == "frame" || role == "dialog" || role == "window"; }

    static bool multiLine(const FocusedItem& f) { return f.type == "TextArea" || f.type == "TextEdit"; }

    // What a stop must tell a screen-reader user; empty when it tells it all.
    std::string unheard(const OrcaFocus& focus, const std::string& said, bool segment = false) const {
        static const std::set<std::string> tellsNothing{"filler", "panel", "unknown", "invalid", "redundant object"};
        // Qt hides a password field's name with its text: the field tells it in its description.
        if (focus.role == "password text" && said.size() > focus.role.size() + 2) return {};
        if (focus.name.find_first_not_of(" \t\n") == std::string::npos) return "no name";
        if (tellsNothing.contains(focus.role)) return "role " + focus.role;
        // Orca speaks a long name in parts; its start is enough to find it.
        const auto start = focus.name.substr(0, 40);
        if (said.find(start) == std::string::npos) return "Orca never says its name";
        const auto has = [&](std::initializer_list<const char*> words) {
            return std::ranges::any_of(words, [&](const char* w) { return said.find(w) != std::string::npos; });
        };
        if ((focus.role == "check box" || focus.role == "toggle button" || focus.role == "check menu item") &&
            !has({"checked", "pressed", "on", "off"}))
            return "no state heard";
        if ((focus.role == "radio button" || focus.role == "radio menu item") && !has({"selected", "checked"})) return "no state heard";
        // A segment of the kit's segmented picker says whether it is the chosen one.
        if (segment && !has({"selected", "checked", "pressed"})) return "a segment heard without whether it is chosen";
        if ((focus.role == "spin button" || focus.role == "slider") && said.find_first_of("0123456789") == std::string::npos)
            return "no value heard";
        if (focus.role == "combo box") {
            const auto after = said.find("combo box");
            const bool valueAfter = after != std::string::npos && said.find_first_not_of(" .", after + 9) != std::string::npos;
            if (!valueAfter && focus.name.find(", ") == std::string::npos) return "no value heard";
        }
        return {};
    }

    // Tab once round from where the focus is: each stop heard and checked; the stops that are combo
    // boxes, by their item's name, for the popups.
    std::vector<std::string> round(const std::string& view, int window, const std::string& behind) {
        std::vector<std::string> combos;
        std::set<std::string> checked;
        FocusedItem at = session_.focused(window);
        std::string first;
        for (int step = 0; step < 90; ++step) {
            std::streamoff mark = logEnd();
            const std::streamoff keyMark = mark;
            const auto from = orca_.said().size();
            const std::string keyName = multiLine(at) ? "ctrl+Tab" : "Tab";
            orca_.afterKey(keyName, [&](const std::vector<std::string>&) { return tookAStop(mark); }, kOrcaHearsWithin);
            FocusedItem next = session_.focused(window);
            if (next.item == at.item) {
                problems.push_back(view + ": Tab stays on " + stop(at));
                break;
            }
            if (next.type.empty()) {
                problems.push_back(view + ": Tab from " + stop(at) + " leaves the keys nowhere");
                break;
            }
            if (next.item == first) return combos;
            if (!behind.empty() && next.item == behind) {
                problems.push_back(view + ": Tab leaves it for " + stop(next) + " behind it");
                return combos;
            }
            if (first.empty()) first = next.item;
            at = next;
            const auto focuses = focusesSince(mark);
            std::string said;
            for (const auto& line : orca_.said(from)) said += line + " ";
            if (!focuses.empty()) {
                said.clear();
                for (const auto& f : focuses) said += f.said;
            }
            const std::string where = next.names.empty() ? next.type : next.names.front();
            if (focuses.empty()) {
                problems.push_back(view + ": Orca met no focus at " + stop(next) + " (its log from byte " +
                                   std::to_string(static_cast<long long>(keyMark)) + "); it said: " + said);
                continue;
            }
            const auto& focus = focuses.back();
            ++stops;
            if (focus.role == "combo box" && !next.names.empty() && !next.names.front().empty()) combos.push_back(next.names.front());
            if (!checked.insert(focus.role + "|" + focus.name + "|" + where).second) continue;
            const bool segment = !next.names.empty() && next.names.front() == "segment";
            if (const auto why = unheard(focus, said, segment); !why.empty())
                problems.push_back(view + ": " + focus.role + " '" + focus.name + "' (" + stop(next) + "): " + why + "; Orca said: " + said);
            if (!ringed(next, window, focus.role))
                problems.push_back(view + ": no focus ring on " + focus.role + " '" + focus.name + "' (" + stop(next) + ") " +
                                   session_.grab("no-ring-" + where, window).string());
        }
        problems.push_back(view + ": Tab never came back round to its first stop");
        return combos;
    }

    // A view of one stop: the keys it opens with are heard, and neither Tab nor Shift+Tab takes them
    // away.
    void onlyStop(const std::string& view, int window, std::streamoff opening) {
        std::vector<OrcaFocus> focuses;
        session_.waitUntil([&] {
            std::streamoff from = opening;
            focuses = focusesSince(from);
            return !focuses.empty() && !context(focuses.back().role) && !focuses.back().said.empty();
        }, kOrcaHearsWithin);
        if (focuses.empty()) problems.push_back(view + ": Orca met no focus as it opened");
        else if (const auto why = unheard(focuses.back(), focuses.back().said); !why.empty())
            problems.push_back(view + ": " + focuses.back().role + " '" + focuses.back().name + "': " + why);
        const auto at = session_.focused(window).item;
        for (const char* key : {"Tab", "shift+Tab"}) {
            orca_.afterKey(key, [](const std::vector<std::string>&) { return true; }, 4s);
            if (session_.focused(window).item != at) problems.push_back(view + ": " + key + " took the keys to " + stop(session_.focused(window)));
        }
    }

    // A ring shows round the control: the window's, or the one a kit control draws itself. A
    // text field shows its caret and its own frame instead.
    bool ringed(const FocusedItem& focus, int window, const std::string& role) {
        static const std::set<std::string> fields{"text", "password text", "entry", "paragraph", "document text"};
        if (fields.contains(role) || focus.type.empty()) return true;
        // A scrolled pane brings the control into view first.
        return session_.waitUntil([&] {
            return std::ranges::any_of(session_.itemsNamedOneOf({"focusRingOutline", "focusRing", "inkFocusRing", "themeSwatchFocusRing"}),
                                       [&](const ViewItem& ring) { return ring.window == window; });
        }, 2s);
    }

    // Shift+Tab once round: no stop keeps the keys, and it comes back round.
    void shiftTabRound(const std::string& view, int window) {
        FocusedItem at = session_.focused(window);
        const std::string start = at.item;
        for (int step = 0; step < 90; ++step) {
            pacedKey(multiLine(at) ? "Ctrl+Shift+Tab" : "Shift+Tab", window);
            FocusedItem next = session_.focused(window);
            if (next.item == at.item) {
                problems.push_back(view + ": Shift+Tab stays on " + stop(at));
                return;
            }
            if (next.item == start) return;
            at = next;
        }
        problems.push_back(view + ": Shift+Tab never came back round");
    }

    // Each combo box's list opened from the keyboard and closed with Escape, the keys back on it.
    void popups(const std::string& view, int window, const std::vector<std::string>& combos) {
        for (const auto& combo : combos) {
            for (int i = 0; i < 80 && !session_.focused(window).in(combo); ++i) pacedKey("Tab", window);
            if (!session_.focused(window).in(combo)) {
                problems.push_back(view + ": Tab doesn't reach " + combo + " again");
                continue;
            }
            const auto before = session_.focused(window).item;
            // A combo box keeps the keys while its list is open, and shows itself down.
            const auto down = [&] {
                return session_.request({{"cmd", "property"}, {"window", window}, {"objectName", combo}, {"name", "down"}})
                           .value("value", nlohmann::json()) == true;
            };
            const auto handled = [](const std::vector<std::string>&) { return true; };
            orca_.afterKey("space", handled, 4s);
            if (!session_.waitUntil(down, 5s)) problems.push_back(view + ": Space on " + combo + " opened no list");
            orca_.afterKey("Escape", handled, 4s);
            if (!session_.waitUntil([&] { return !down() && session_.focused(window).item == before; }, 5s))
                problems.push_back(view + ": Escape in " + combo + "'s list left it open or the keys on " +
                                   stop(session_.focused(window)));
            alive(view + " after " + combo + "'s list");
        }
    }

    // A key the walk presses to move the focus without listening to what Orca says of it (the
    // Shift+Tab round, Tab on to a control) waits until Orca has taken in the focus it moved, or
    // a moment. Unpaced, a sheet's round and its lists leave Orca hundreds of events behind: past
    // fifty queued it weighs every queued event against the app for each one it takes, and the
    // next view's first stops wait tens of seconds for it to catch up.
    void pacedKey(const std::string& key, int window) {
        const std::streamoff mark = logEnd();
        session_.key(key, window);
        const auto limit = std::chrono::steady_clock::now() + 1s;
        for (std::streamoff from = mark; focusesSince(from).empty() && std::chrono::steady_clock::now() < limit; from = mark)
            std::this_thread::sleep_for(20ms);
    }

    // ---- Menus: they go by the arrows, not by Tab ----

    // The roles a menu's stop has: a command, a check or radio entry, a submenu's title; and the
    // menu itself, which holds the keys where all its entries are dim.
    static bool menuEntryRole(const std::string& role) {
        return role == "menu item" || role == "check menu item" || role == "radio menu item" || role == "menu" || role == "popup menu";
    }
    // The menu holding the keys itself: it has no entry to go round.
    static bool menuItself(const OrcaFocus& focus) { return focus.role == "popup menu"; }
    // A submenu's title, by its role where the toolkit has one for it, else by its name.
    static bool submenuEntry(const OrcaFocus& focus) { return focus.role == "menu" || focus.name.ends_with(", submenu"); }

    // Presses the key through the X server, as a person does, and waits until Orca has taken a
    // stop (tookAStop): the focuses it logged from the key on. Only a slow entry waits the limit.
    // The key is done once Orca has logged it: Qt's screen-reader bridge holds the keys behind one
    // Orca hasn't answered, and on a busy machine let one go late, after the walk's next key (an
    // Escape held back closed the menu the next title's key had opened).
    std::vector<OrcaFocus> pressHeard(const std::string& key, std::chrono::milliseconds limit = 8s) {
        const std::streamoff from = logEnd();
        orca_.afterKey(key, [&](const std::vector<std::string>&) { return tookAStop(from); }, limit, true);
        std::streamoff read = from;
        return focusesSince(read);
    }

    // Down until the keys are on the item of that name, or Orca has the entry whose name starts with
    // it; false when Down stops first. A menu opening for the first time may not have the keys yet at
    // the first Down.
    bool downTo(const std::string& name) {
        if (session_.focused(window_).in(name)) return true;
        for (int step = 0, stuck = 0; step < 60 && stuck < 3; ++step) {
            const auto before = session_.focused(window_).item;
            const auto focuses = pressHeard("Down");
            if (session_.focused(window_).in(name) || (!focuses.empty() && focuses.back().name.starts_with(name))) return true;
            stuck = session_.focused(window_).item == before ? stuck + 1 : 0;
        }
        return false;
    }

    // The entry the keys are on, as Orca heard it: named, said, a menu's role, its state where it
    // has one. False when Orca heard no focus there.
    bool heardEntry(const std::string& view, const std::vector<OrcaFocus>& focuses, const FocusedItem& at, const std::string& key) {
        if (focuses.empty()) {
            problems.push_back(view + ": after " + key + " Orca met no focus at " + stop(at) + ": the entry is silent");
            return false;
        }
        const auto& focus = focuses.back();
        ++stops;
        std::string said;
        for (const auto& f : focuses) said += f.said;
        if (!menuEntryRole(focus.role))
            problems.push_back(view + ": after " + key + " the keys are on " + focus.role + " '" + focus.name + "' (" + stop(at) +
                               "), no menu's entry; Orca said: " + said);
        else if (const auto why = unheard(focus, said); !why.empty())
            problems.push_back(view + ": " + focus.role + " '" + focus.name + "' (" + stop(at) + "): " + why + "; Orca said: " + said);
        // A check entry the toolkit gives as a plain menu item says its state all the same.
        else if (!at.names.empty() && !at.names.front().empty() && said.find("checked") == std::string::npos &&
                 session_.request({{"cmd", "property"}, {"window", window_}, {"objectName", at.names.front()}, {"name", "checkable"}})
                         .value("value", nlohmann::json()) == true)
            problems.push_back(view + ": the check entry '" + focus.name + "' (" + stop(at) + ") is heard without whether it is checked; Orca said: " + said);
        return true;
    }

    // Down once round the open menu, from the entry the keys are on back to it: each entry heard;
    // a submenu's entry opened with Right, its entries walked, and closed with Left back to it.
    void entriesRound(const std::string& view, int window, int depth) {
        const FocusedItem first = session_.focused(window);
        FocusedItem at = first;
        for (int step = 0; step < 60; ++step) {
            const auto focuses = pressHeard("Down");
            const FocusedItem next = session_.focused(window);
            if (next.item == first.item) return;
            if (next.item == at.item) {
                problems.push_back(view + ": Down stays on " + stop(at) + ": the menu doesn't go round to its first entry");
                return;
            }
            if (next.type.empty()) {
                problems.push_back(view + ": Down from " + stop(at) + " leaves the keys nowhere");
                return;
            }
            at = next;
            if (heardEntry(view, focuses, next, "Down") && submenuEntry(focuses.back()) && depth < 3) submenu(view, window, next, depth);
        }
        problems.push_back(view + ": Down never came back round to the menu's first entry");
    }

    void submenu(const std::string& view, int window, const FocusedItem& entry, int depth) {
        const std::string name = view + " \u203a submenu";
        const auto focuses = pressHeard("Right");
        const FocusedItem inner = session_.focused(window);
        if (inner.item == entry.item) {
            problems.push_back(name + ": Right on " + stop(entry) + " opens no submenu");
            return;
        }
        if (heardEntry(name, focuses, inner, "Right") && !menuItself(focuses.back())) entriesRound(name, window, depth + 1);
        pressHeard("Left");
        if (!session_.waitUntil([&] { return session_.focused(window).item == entry.item; }, 3s))
            problems.push_back(name + ": Left left the keys on " + stop(session_.focused(window)) + ", not back on its entry");
    }

    // A menu opened by the keys: the keys are on an entry Orca says, and Down goes once round its
    // entries. The menus of a bar after the first: Escape closes the one open, the keys are back on
    // `opener`, and the next title's key opens the next one, walked the same way.
    void menuWalk(const std::string& view, int window, std::streamoff opening, const std::vector<std::string>& barKeys,
                  const FocusedItem& opener) {
        const auto opened = [&](std::streamoff from) {
            std::vector<OrcaFocus> focuses;
            session_.waitUntil([&] {
                std::streamoff read = from;
                focuses = focusesSince(read);
                return !focuses.empty() && menuEntryRole(focuses.back().role) && !focuses.back().said.empty();
            }, 10s);
            return focuses;
        };
        const auto first = opened(opening);
        if (!heardEntry(view, first, session_.focused(window), "opening")) return;
        std::vector<std::string> firsts{first.back().name};
        if (!menuItself(first.back())) entriesRound(view, window, 0);
        for (const auto& key : barKeys) {
            pressHeard("Escape");
            if (!session_.waitUntil([&] { return session_.focused(window).item == opener.item; }, 3s))
                problems.push_back(view + ": Escape left the keys on " + stop(session_.focused(window)) + ", not back on " + stop(opener));
            const auto focuses = opened(pressTitle(key, window));
            if (!heardEntry(view + " (" + key + ")", focuses, session_.focused(window), key)) continue;
            firsts.push_back(focuses.back().name);
            if (!menuItself(focuses.back())) entriesRound(view + " (" + key + ")", window, 0);
        }
        // The round needs every menu of the bar heard, and the last one open.
        if (!barKeys.empty() && firsts.size() == barKeys.size() + 1) barRound(view, window, firsts);
    }

    // The app's own focus events in Orca's log from `from` on (what took the focus, as the
    // accessibility bus told it), the ones Orca passed over too: a focus that comes and goes at
    // once may never become Orca's.
    std::vector<OrcaFocus> appFocusesSince(std::streamoff from) const {
        std::vector<OrcaFocus> found;
        for (const auto& told : orca_.focusesToldSince(from)) found.push_back({told.role, told.name, {}});
        return found;
    }

    // The key takes the keys straight to the bar's menu whose first entry is `first`: Orca comes to
    // that entry, and nothing outside the menus takes the keys on the way, not even for a moment,
    // neither as Orca hears it nor as the app tells it.
    bool barStep(const std::string& name, int window, const std::string& key, const std::string& first) {
        const std::streamoff from = logEnd();
        std::vector<OrcaFocus> focuses;
        orca_.afterKey(key, [&](const std::vector<std::string>&) {
            std::streamoff read = from;
            focuses = focusesSince(read);
            return !focuses.empty() && focuses.back().name == first && !focuses.back().said.empty();
        }, 8s);
        const FocusedItem at = session_.focused(window);
        std::vector<OrcaFocus> took = appFocusesSince(from);
        took.insert(took.end(), focuses.begin(), focuses.end());
        for (const auto& focus : took)
            if (!menuEntryRole(focus.role)) problems.push_back(name + ": the keys went to " + focus.role + " '" + focus.name + "' outside the menus");
        if (at.type.empty()) problems.push_back(name + ": the keys went nowhere");
        if (focuses.empty() || focuses.back().name != first) {
            problems.push_back(name + ": Orca last heard " +
                               (focuses.empty() ? std::string("nothing") : focuses.back().role + " '" + focuses.back().name + "'") +
                               ", the keys on " + stop(at) + " " + session_.grab("bar-" + key + "-to-" + first, window).string());
            return false;
        }
        ++stops;
        return true;
    }

    // From the last menu of the bar, Right goes round the bar's menus back to it and Left round
    // the other way, past both ends, each menu opening with the keys on the entry its title's key
    // gave them (`firsts`, in the bar's order). Right in a submenu of the menu before the last (on
    // an entry that opens nothing) goes on to the last menu the same way.
    void barRound(const std::string& view, int window, const std::vector<std::string>& firsts) {
        const std::size_t count = firsts.size();
        for (const std::string key : {"Right", "Left"}) {
            for (std::size_t step = 1; step <= count; ++step) {
                const std::size_t to = key == "Right" ? (count - 1 + step) % count : (2 * count - 1 - step) % count;
                if (!barStep(view + " (" + key + " to " + firsts[to] + ")", window, key, firsts[to])) return;
            }
        }
        const std::string name = view + " (Right in a submenu)";
        if (!barStep(name, window, "Left", firsts[count - 2])) return;
        for (int step = 0; step < 60; ++step) {
            const auto focuses = pressHeard("Down");
            if (focuses.empty() || focuses.back().name == firsts[count - 2]) return;
            if (!submenuEntry(focuses.back())) continue;
            const auto inner = pressHeard("Right");
            if (!inner.empty() && !submenuEntry(inner.back())) barStep(name, window, "Right", firsts[count - 1]);
            return;
        }
    }

    void alive(const std::string& view) {
        const auto status = AppDesktop(session_).exitStatus();
        if (status || !session_.request({{"cmd", "ping"}}).value("ok", false))
            problems.push_back(view + ": the app ended (status " + std::to_string(status.value_or(-1)) +
                               ", 128 + n: signal n) " + session_.logFile().string());
    }

    ViewTestSession& session_;
    OrcaSpeech& orca_;
    int window_ = -1;
    int main_ = -1;
};

// What a group's start has beyond the signed-in app: a tray, what is set up before the app starts,
// and what its rows' `given` steps bring about.
struct ViewGroupStart {
    bool tray = false;
    std::function<void(SignedInApp&)> before;
    std::function<bool(SignedInApp&, const std::string&, int)> given;
};
// The walk's message: a mailing list's, with a file, so that the reader offers to unsubscribe and
// to preview the file.
std::string viewWalkMessage(const fixtures::MailServerEnv& env, const std::string& subject) {
    return "From: Alice <" + env.user("alice").address + ">\r\nTo: " + env.user(kViewWalkUser).address + "\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + Uuid::random().string() +
           "@example.test>\r\nList-Id: <walk.lists.example.test>\r\n"
           "List-Unsubscribe: <https://lists.example.test/leave?u=walk>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"walk-part\"\r\n\r\n"
           "--walk-part\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAbout " + subject + ".\r\n"
           "--walk-part\r\nContent-Type: text/plain; charset=utf-8; name=\"notes.txt\"\r\n"
           "Content-Disposition: attachment; filename=\"notes.txt\"\r\n\r\nThe notes of the walk.\r\n"
           "--walk-part--\r\n";
}

// What a group's start finds in the app's data folder: a template with a blank to fill, the drafts
// a crash left (two more than get a window each, so that two are listed), a saved tab to delete.
std::map<std::filesystem::path, std::string> viewGroupData(const std::string& group) {
    using nlohmann::json;
    std::map<std::filesystem::path, std::string> files;
    if (group == "compose") {
        files["Templates.json"] = json::array({{{"id", Uuid::random().string()},
                                                {"name", "Weekly notes"},
                                                {"subject", "Notes of {{date}}"},
                                                {"body", "Hi {{first_name}},\n\nhere are the notes of {{date}}."}}})
                                      .dump();
    }
    if (group == "restored") {
        for (int i = 1; i <= 7; ++i) {
            const auto id = Uuid::random().string();
            const json draft = {{"id", id},
                                {"to", ""},
                                {"cc", ""},
                                {"bcc", ""},
                                {"subject", "Kept draft " + std::to_string(i)},
                                {"body", "Written before the crash."},
                                {"references", json::array()},
                                {"savedAsDraft", false},
                                {"hasPendingAttachments", false}};
            files[std::filesystem::path("Drafts") / id / "draft.json"] =
                json{{"schemaVersion", 1}, {"draft", draft}, {"attachments", json::array()}, {"savedAt", "2026-12-31T09:00:00Z"}}.dump();
        }
    }
    if (group == "sheets") {
        const json tab = {{"id", Uuid::random().string()},
                          {"name", "Receipts"},
                          {"symbol", "tag"},
                          {"conditions",
                           {{"match", "all"},
                            {"conditions", json::array({{{"id", Uuid::random().string()}, {"field", "subject"}, {"op", "contains"}, {"value", "invoice"}}})}}}};
        files["Organizer.json"] = json{{"customTabs", json::array({tab})}}.dump();
    }
    return files;
}

// Walks the rows of one group in one app start with Orca beside it.
void walkViewGroup(const std::string& group, const ViewGroupStart& start = {}) {
    const auto started = std::chrono::steady_clock::now();
    SignedInApp app(kViewWalkUser, "view-walk-" + group, R"({"corvane.onboardingShown": true})", OrcaSpeech::runBeside, false,
                    false, false, start.tray);
    auto& session = app.session;
    const std::string subject = "Walk every view " + Uuid::random().string().substr(0, 6);
    ImapFolder{app.env, kViewWalkUser, "INBOX"}.clear();
    submitThroughPostfix(app.env, kViewWalkUser, session.home(), viewWalkMessage(app.env, subject));
    for (const auto& [file, text] : viewGroupData(group)) {
        const auto path = session.dataHome() / "Corvane" / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    if (start.before) start.before(app);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const auto row = [&] {
        for (const auto& r : session.itemsNamed("rowSubject"))
            if (r.text == subject) return std::optional<ViewItem>(r);
        return std::optional<ViewItem>();
    };
    // The inbox files the list's message under Promotions.
    const auto promotions = [&] {
        const auto tabs = session.itemsNamed("tab_promotions");
        return tabs.empty() ? std::optional<ViewItem>() : std::optional<ViewItem>(tabs.front());
    };
    ASSERT_TRUE(session.waitUntil([&] { return row().has_value() || (session.click(promotions()) && row().has_value()); }, 60s))
        << session.logFile() << " " << session.grab("no-row", mainWindowIndex(session));
    const int main = mainWindowIndex(session);
    ASSERT_TRUE(session.waitUntil([&] {
        session.click(row());
        return session.waitUntil([&] { return shows(session, "readerSubject", subject); }, 5s);
    })) << session.logFile();
    OrcaSpeech orca(session);
    ViewWalker walker(session, orca, main);
    if (start.given) walker.given = [&](const std::string& what, int window) { return start.given(app, what, window); };
    std::map<std::string, AppView::Kind> kinds;
    for (const auto& view : viewWalkList()) kinds[view.name] = view.kind;
    int walked = 0;
    for (const auto& r : viewWalkRows()) {
        if (r.group != group) continue;
        SCOPED_TRACE(r.views.front());
        const auto kind = kinds.find(r.views.front());
        walker.walk(r, kind != kinds.end() && (kind->second == AppView::Kind::sheet || kind->second == AppView::Kind::popup));
        walked += static_cast<int>(r.views.size());
    }
    for (const auto& problem : walker.problems) ADD_FAILURE() << problem;
    std::printf("[view walk] %s: %d views, %d stops in %lld s\n", group.c_str(), walked, walker.stops,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()));
    EXPECT_FALSE(AppDesktop(session).exitStatus()) << session.logFile();
}

TEST(ViewWalk, TheMainWindowItsPalettesComposeAndTheCloseQuestion) { walkViewGroup("main"); }
TEST(ViewWalk, ComposesPopovers) { walkViewGroup("compose"); }
TEST(ViewWalk, TheDraftsACrashLeftListedAtTheStart) { walkViewGroup("restored"); }
TEST(ViewWalk, TheSettingsWindowAndItsFirstPanes) { walkViewGroup("settings"); }
TEST(ViewWalk, TheSettingsWindowsLaterPanes) { walkViewGroup("settings2"); }
TEST(ViewWalk, TheSheetsOfTheSettingsPanesWithTheirListsOpenedAndClosedBothWays) { walkViewGroup("sheets"); }

// The "prompted" group's start: the account is a Gmail account (by its provider, whatever its
// server), AI access is on, the tray takes the app's icon; its `given` steps are a code mailed in,
// the tray icon clicked with a new message unread, an AI app asking, and the port of the
// harness's server whose certificate has expired typed.
TEST(ViewWalk, WhatComesUpFromOutsideTheCodeCardTrayPanelAIPanelsCertificateSheetAndGmailLabels) {
    std::vector<std::unique_ptr<MCPBridge>> aiApps;
    ViewGroupStart start;
    start.tray = true;
    start.before = [](SignedInApp& app) {
        auto gmail = app.account;
        gmail.presetID = "gmail";
        EXPECT_TRUE(AccountStore(app.session.dataHome() / "Corvane").save({gmail}));
        std::ofstream(app.session.dataHome() / "Corvane" / "mcp-access.json")
            << nlohmann::json{{"isEnabled", true},
                              {"enabledWriteTools", nlohmann::json::array()},
                              {"disabledReadTools", nlohmann::json::array()},
                              {"excludedAccounts", nlohmann::json::array()},
                              {"clients", nlohmann::json::array()}}
                   .dump();
    };
    start.given = [&](SignedInApp& app, const std::string& what, int window) {
        auto& session = app.session;
        if (what == "codeMail") {
            // A sender and a code of their own each time: the card shows every one.
            const auto tag = Uuid::random().string().substr(0, 8);
            const auto code = std::to_string(100000 + std::hash<std::string>{}(tag) % 900000);
            submitThroughPostfix(app.env, kViewWalkUser, session.home(),
                                 verificationCodeMail(app.env, kViewWalkUser, tag, "Your Acme sign-in code", code));
            return !::testing::Test::HasFatalFailure() &&
                   session.waitUntil([&] { return windowIndex(session, "Verification code") >= 0; }, 60s);
        }
        if (what == "trayIcon") {
            // With a message unread, for the panel's list of the newest: one like the walk's own,
            // so that it shows in the inbox tab the walk has open.
            const std::string subject = "For the tray " + Uuid::random().string().substr(0, 6);
            submitThroughPostfix(app.env, kViewWalkUser, session.home(), viewWalkMessage(app.env, subject));
            const AppDesktop desktop(session);
            return session.waitUntil([&] { return shows(session, "rowSubject", subject); }, 60s) && session.waitUntil([&] {
                const auto items = desktop.tray("Items");
                return items && items->find("/StatusNotifierItem") != std::string::npos;
            }) && desktop.tray("Activate").has_value();
        }
        if (what == "aiAppAsks") {
            const auto socket = session.runtimeDirectory() / "corvane" / "mcp.sock";
            if (!session.waitUntil([&] { return std::filesystem::exists(socket); })) return false;
            aiApps.push_back(std::make_unique<MCPBridge>(CORVANE_MCP_BRIDGE, session.runtimeDirectory()));
            return aiApps.back()->pid > 0 && aiApps.back()->introduce("Walk Helper");
        }
        if (what == "expiredImapsPort") return session.type(std::to_string(app.env.expiredImapsPort()), window);
        return false;
    };
    walkViewGroup("prompted", start);
}

}  // namespace
}  // namespace corvane::testing
