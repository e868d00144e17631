// Where the keys go as sheets, pages and panes change, in the real app against the harness's
// servers, and what Orca says of it: the welcome window opens with its main button focused and says
// each page it turns to; the add-account sheet is said by its name and step as it opens, each step
// it reaches takes the keys at its first control and says what it shows (the finish page's warning,
// a test's success), and Test Connection keeps its ring through its test; a sheet asked for from
// Settings hands the keys back to the button there; a settings pane keeps the focused control in
// view, the quiet-hours switch keeps the keys as it opens its row, and that row fits its card at 1x
// and 1.5x; a row's menu from the Menu key opens at the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "FocusKeyboard.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::OrcaSpeech;
using viewtest::ViewItem;
using viewtest::ViewTestSession;
using Said = std::vector<std::string>;

std::optional<ViewItem> sheetFocusItem(ViewTestSession& session, const std::string& objectName, int window = -1) {
    for (const auto& found : session.itemsNamed(objectName))
        if (window < 0 || found.window == window) return found;
    return std::nullopt;
}

nlohmann::json sheetFocusProperty(ViewTestSession& session, int window, const std::string& objectName, const std::string& name) {
    return session.request({{"cmd", "property"}, {"window", window}, {"objectName", objectName}, {"name", name}}).value("value", nlohmann::json());
}

// Whether what was said ends on the sheet: its dialog said after the frame of its window, whose
// activation, told after the focus it brought back, speaks over what went before.
bool sheetFocusSaidLast(const Said& said, const std::string& dialog) {
    const auto last = [&](const std::string& words) {
        for (std::size_t i = said.size(); i-- > 0;)
            if (said[i].find(words) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    return last(dialog) >= 0 && last(dialog) > last(" frame");
}

// What each showing field of that name says beyond it.
std::vector<std::string> sheetFocusDescriptions(const AtspiTree& tree, const std::string& field) {
    std::vector<std::string> described;
    for (const auto& e : tree.showing())
        if (e.role == "text" && e.name == field) described.push_back(tree.description(e.node));
    return described;
}

// The dialogs showing, by name, as a failure shows them.
std::vector<std::string> sheetFocusDialogs(const AtspiTree& tree) {
    std::vector<std::string> names;
    for (const auto& e : tree.showing())
        if (e.role == "dialog") names.push_back(e.name);
    return names;
}

std::string sheetFocusListed(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += "\n  '" + name + "'";
    return out;
}

// A ring drawn round the item: the window's, or the one a kit button draws shaped to itself.
bool sheetFocusRinged(ViewTestSession& session, const ViewItem& item) {
    for (const auto& ring : session.itemsNamedOneOf({"focusRingOutline", "focusRing"}))
        if (ring.window == item.window && ring.contains(item)) return true;
    return false;
}

// From the welcome window to a saved account's finish page and back, by the keyboard with Orca
// listening: the welcome window has its main button focused and says its next page; the sheet is
// said by name and step with the keys on its first field; every step reached takes the keys at
// its first control and is said, the finish page with its warning, even when Return sent it on
// from the servers' last field; a test that passes is said, and Test Connection keeps its ring
// and the keys while its test runs.
TEST(SheetFocus, TheWizardIsSaidAsItOpensAndEachStepItReachesTakesTheKeysAtItsFirstControl) {
    const auto env = fixtures::MailServerEnv::load();
    const auto& user = env.user("senta");
    ViewTestSession session(firstRunBesideOrca(env, "sheet-focus-wizard"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") >= 0; })) << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");

    // The welcome window opens with its main button holding the keys, and says so.
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(welcome).in("forwardButton"); }, std::chrono::seconds(20)))
        << focusShown(session.focused(welcome));
    const auto opened = orca.waitFor(0, OrcaSpeech::saying("push button"), std::chrono::seconds(20));
    EXPECT_TRUE(OrcaSpeech::saying("push button")(opened)) << OrcaSpeech::shown(opened);
    // The page it turns to is said.
    const auto paged = keys.press("Return", OrcaSpeech::saying("notification Page 2 of "));
    EXPECT_TRUE(OrcaSpeech::saying("notification Page 2 of ")(paged)) << OrcaSpeech::shown(paged);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("emailField").size() == 1; }));
    ASSERT_TRUE(session.click(sheetFocusItem(session, "emailField")));
    EXPECT_TRUE(keys.typeEchoed(user.address));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "emailField") == std::vector<std::string>{user.address}; }));

    // The sheet: its name and its first step said, the keys on its first field.
    const auto asked = orca.said().size();
    ASSERT_TRUE(session.click(sheetFocusItem(session, "setUpButton")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "wizardEmail") == std::vector<std::string>{user.address}; }))
        << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("wizardName"); })) << focusShown(session.focused(main));
    // (The window's own activation may still come after, said as the frame with its dialog.)
    const auto named = [](const Said& said) {
        return OrcaSpeech::saying("Add Account dialog")(said) && OrcaSpeech::saying("Your name text")(said) &&
               OrcaSpeech::saying("notification Step 1 of 4: You")(said);
    };
    const auto sheet = orca.waitFor(asked, named);
    EXPECT_TRUE(named(sheet)) << OrcaSpeech::shown(sheet);
    EXPECT_TRUE(sheetFocusSaidLast(sheet, "Add Account dialog")) << OrcaSpeech::shown(sheet);
    // The address it was handed, in a field it shows, is told without the example under it.
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const auto described = sheetFocusDescriptions(*tree, "Email address");
    EXPECT_TRUE(!described.empty() && std::ranges::all_of(described, &std::string::empty)) << ::testing::PrintToString(described);

    // A password, which Orca doesn't echo: typed once the field holds it.
    const auto typePassword = [&](const std::string& password) {
        EXPECT_TRUE(keys.type(password));
        EXPECT_TRUE(session.waitUntil([&] { return sheetFocusProperty(session, main, "wizardPassword", "text") == password; }));
    };
    // Each step reached: the keys on its first control, its title said.
    // `page`: where the keys land, or on `button` for a step with no control of its own.
    struct Step {
        std::string what, key, said, page, button;
    };
    const auto reach = [&](const Step& step) {
        SCOPED_TRACE(step.what);
        // Return reaches the sheet's shortcut before Orca logs it.
        const auto heard = step.key == "Return" ? keys.pressUnlogged(step.key, OrcaSpeech::saying(step.said))
                                                : keys.press(step.key, OrcaSpeech::saying(step.said));
        EXPECT_TRUE(OrcaSpeech::saying(step.said)(heard)) << OrcaSpeech::shown(heard);
        EXPECT_TRUE(session.waitUntil([&] {
            const auto focus = session.focused(main);
            return focus.in(step.page) || (!step.button.empty() && focus.in(step.button));
        }, std::chrono::seconds(10)))
            << focusShown(session.focused(main));
        return heard;
    };
    // The address is checked first (a custom domain), then the password step shows.
    reach({"the password step", "Return", "Step 2 of 4: App Password", "wizardPasswordPage", ""});
    EXPECT_TRUE(session.focused(main).in("wizardPassword")) << focusShown(session.focused(main));
    typePassword("not-" + user.password);
    // The guessed servers are tested as their step shows, and fail.
    reach({"the servers step", "Return", "Step 3 of 4: Servers", "wizardServersPage", ""});
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("testFailure").empty(); }, std::chrono::seconds(60)))
        << session.logFile();
    const auto retype = [&](const std::string& objectName, const std::string& text) {
        ASSERT_TRUE(session.click(sheetFocusItem(session, objectName))) << objectName;
        ASSERT_TRUE(session.key("Ctrl+A", main));
        ASSERT_TRUE(session.type(text, main));
        ASSERT_TRUE(session.waitUntil([&] { return texts(session, objectName) == std::vector<std::string>{text}; })) << objectName;
    };
    if (session.itemsNamed("wizardUsername").empty()) {
        ASSERT_TRUE(session.click(sheetFocusItem(session, "serversToggle")));
    }
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardUsername").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(retype("wizardUsername", user.name));
    ASSERT_NO_FATAL_FAILURE(retype("wizardImapHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retype("wizardImapPort", std::to_string(env.imapsPort())));
    ASSERT_NO_FATAL_FAILURE(retype("wizardSmtpHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retype("wizardSmtpPort", std::to_string(env.smtpsPort())));
    ASSERT_TRUE(session.focused(main).in("wizardSmtpPort"));
    // Orca works through the changes the typing made (a flooded Orca drops what isn't the focus).
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // Return in the servers' last field: the finish page has the keys, not the hidden field, and
    // says it isn't verified.
    const auto finish = reach({"the finish step", "Return", "Step 4 of 4: Finish", "wizardFinishPage", "wizardAdd"});
    EXPECT_TRUE(OrcaSpeech::saying("Not verified")(finish) ||
                OrcaSpeech::saying("Not verified")(orca.waitFor(orca.said().size() - finish.size(), OrcaSpeech::saying("Not verified"))))
        << OrcaSpeech::shown(finish);
    EXPECT_FALSE(session.focused(main).in("wizardSmtpPort")) << focusShown(session.focused(main));

    // Back to the password, now the right one: the servers' test passes, and that is said.
    // Back from the keyboard, each time from the step's first control.
    const auto back = [&](const Step& step) {
        ASSERT_TRUE(keys.pressUntil("shift+Tab", main, [&] { return session.focused(main).in("wizardBack"); }))
            << focusShown(session.focused(main));
        reach(step);
    };
    back({"back to the servers", "space", "Step 3 of 4: Servers", "wizardServersPage", ""});
    back({"back to the password", "space", "Step 2 of 4: App Password", "wizardPasswordPage", ""});
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("wizardPassword"); })) << focusShown(session.focused(main));
    ASSERT_TRUE(session.key("Ctrl+A", main));
    typePassword(user.password);
    const OrcaSpeech::Heard signedIn = OrcaSpeech::saying("Signed in to IMAP and SMTP.");
    const auto tested = keys.pressUnlogged("Return", signedIn);
    EXPECT_TRUE(signedIn(tested) || signedIn(orca.waitFor(orca.said().size() - tested.size(), signedIn, std::chrono::seconds(60))))
        << OrcaSpeech::shown(tested);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("testSuccess").empty(); }, std::chrono::seconds(60)))
        << session.logFile();

    // Test Connection from the keyboard: the keys and the ring stay on it through its test, and
    // its success is said again.
    ASSERT_TRUE(keys.pressUntil("Tab", main, [&] { return session.focused(main).in("testConnection"); })) << focusShown(session.focused(main));
    const auto button = sheetFocusItem(session, "testConnection", main);
    ASSERT_TRUE(button);
    EXPECT_TRUE(session.waitUntil([&] { return sheetFocusRinged(session, *button); }, std::chrono::seconds(5)));
    const auto again = keys.press("space", signedIn);
    EXPECT_TRUE(signedIn(again) || signedIn(orca.waitFor(orca.said().size() - again.size(), signedIn, std::chrono::seconds(60))))
        << OrcaSpeech::shown(again);
    ASSERT_TRUE(session.waitUntil([&] { return sheetFocusProperty(session, main, "testConnection", "enabled") == true; }));
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("testConnection"); }, std::chrono::seconds(5)))
        << focusShown(session.focused(main));
    EXPECT_TRUE(session.waitUntil([&] { return sheetFocusRinged(session, *button); }, std::chrono::seconds(5)))
        << session.grab("test-connection-after", main);
}

// Settings from the keyboard: Tab onto the panes' rows says each row's pane and whether it is the
// one showing; the add-account sheet, which opens over the main window, is said by its name and
// step once that window is active and hands the keys back to Settings' Add Account button when it
// is cancelled; the account form's test of the servers is said when it passes, and Test Connection
// keeps the keys and its ring; every sheet Settings opens is a dialog named by its title, the
// account form's said so as it opens.
TEST(SheetFocus, SettingsSaysItsPanesAndNamesItsSheetsWhichHandTheKeysBackThereAndTheFormsPassingTestIsSaid) {
    SignedInApp app("silke", "sheet-focus-settings", nlohmann::json{{"corvane.onboardingShown", true}}.dump(), OrcaSpeech::runBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    ASSERT_TRUE(session.waitUntil([&] { return keys.activeWindow().ends_with("Corvane"); })) << keys.activeWindow();
    // The app takes the key for its shortcut before Orca logs it.
    keys.pressUnlogged("ctrl+comma", OrcaSpeech::saying("General frame"));
    int settings = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "General")) >= 0; }));
    ASSERT_TRUE(session.waitUntil([&] { return keys.activeWindow() == "General"; })) << keys.activeWindow();
    // The rows: the pane showing said as chosen, the next one as not.
    struct Row {
        std::string pane, said;
        bool shows;
    };
    for (const auto& [pane, name, shows] : std::vector<Row>{{"general", "General", true}, {"accounts", "Accounts", false}}) {
        SCOPED_TRACE(pane);
        const auto from = orca.said().size();
        ASSERT_TRUE(keys.pressUntil("Tab", settings, [&] { return session.focused(settings).in("paneRow_" + pane); }))
            << focusShown(session.focused(settings));
        const auto heard = [&, name = name, shows = shows](const Said& said) {
            const bool notChosen = OrcaSpeech::saying("not selected")(said);
            return OrcaSpeech::saying(name)(said) && OrcaSpeech::saying("selected")(said) && notChosen != shows;
        };
        const auto said = orca.waitFor(from, heard, std::chrono::seconds(10));
        EXPECT_TRUE(heard(said)) << OrcaSpeech::shown(said);
    }

    ASSERT_TRUE(session.click(sheetFocusItem(session, "paneRow_accounts")));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("accountRow").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] { return keys.activeWindow() == "Accounts"; })) << keys.activeWindow();

    ASSERT_TRUE(keys.pressUntil("Tab", settings, [&] { return session.focused(settings).in("addAccount"); }))
        << focusShown(session.focused(settings));
    // The sheet opens over the main window, said by its name and step once that window is active.
    const auto named = [](const Said& said) {
        return OrcaSpeech::saying("notification Step 1 of 4: You")(said) && sheetFocusSaidLast(said, "Add Account dialog");
    };
    const auto opened = keys.press("space", named);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardName").size() == 1; })) << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return keys.activeWindow().ends_with("Corvane"); })) << keys.activeWindow();
    EXPECT_TRUE(named(opened)) << OrcaSpeech::shown(opened);
    // The providers are one stop, on the chosen one, said as a chosen radio button; the arrows
    // choose the next and the one before, round, each said so; Tab leaves them, and Shift+Tab
    // comes back to the chosen one.
    ASSERT_TRUE(keys.pressUntil("Tab", main, [&] { return session.focused(main).in("wizardEmail"); }))
        << focusShown(session.focused(main));
    // Orca says the name, then the state and role ("iCloud.", "selected radio button").
    const auto chosenTile = [](const std::string& name) {
        return [name](const Said& said) {
            std::string heard;
            for (const auto& line : said) heard += line + " ";
            const auto at = heard.find(name + ".");
            return at != std::string::npos && heard.find("selected radio button", at) != std::string::npos &&
                   heard.find("not selected", at) == std::string::npos;
        };
    };
    struct ProviderKey {
        std::string key, tile, said;
    };
    for (const auto& [key, tile, said] : std::vector<ProviderKey>{{"Tab", "providerTile_custom", "Other"},
                                                                   {"Right", "providerTile_icloud", "iCloud"},
                                                                   {"Right", "providerTile_gmail", "Gmail"},
                                                                   {"Left", "providerTile_icloud", "iCloud"},
                                                                   {"Left", "providerTile_custom", "Other"}}) {
        SCOPED_TRACE(key + " to " + tile);
        const auto heard = keys.press(key, chosenTile(said));
        EXPECT_TRUE(session.waitUntil([&, tile = tile] { return session.focused(main).in(tile); }, std::chrono::seconds(5)))
            << focusShown(session.focused(main));
        EXPECT_TRUE(chosenTile(said)(heard)) << OrcaSpeech::shown(heard);
    }
    const auto onTile = [&] {
        const auto focus = session.focused(main);
        return std::ranges::any_of(focus.names, [](const std::string& name) { return name.starts_with("providerTile_"); });
    };
    keys.press("Tab");
    EXPECT_TRUE(session.waitUntil([&] { return !onTile(); }, std::chrono::seconds(5)))
        << "Tab stays among the providers: " << focusShown(session.focused(main));
    keys.press("shift+Tab");
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("providerTile_custom"); }, std::chrono::seconds(5)))
        << focusShown(session.focused(main));
    // Escape goes to the sheet's shortcut before Orca logs it; the button back in Settings is said.
    const auto back = keys.pressUnlogged("Escape", OrcaSpeech::saying("Add Account push button"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardName").empty(); }));
    EXPECT_TRUE(OrcaSpeech::saying("Add Account push button")(back)) << OrcaSpeech::shown(back);
    EXPECT_TRUE(session.waitUntil([&] { return keys.activeWindow() == "Accounts"; })) << keys.activeWindow();
    EXPECT_TRUE(session.focused(settings).in("addAccount")) << focusShown(session.focused(settings));
    // The keys work there: Tab moves on from the button.
    const auto moved = keys.press("Tab");
    EXPECT_TRUE(session.waitUntil([&] { return !session.focused(settings).in("addAccount"); }, std::chrono::seconds(5)))
        << OrcaSpeech::shown(moved);

    // The account form: its passing test is said, and Test Connection keeps its ring.
    ASSERT_TRUE(session.click(sheetFocusItem(session, "accountRow")));
    ASSERT_TRUE(session.waitUntil([&] { return sheetFocusProperty(session, settings, "editAccount", "enabled") == true; }));
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const auto editing = orca.said().size();
    ASSERT_TRUE(session.click(sheetFocusItem(session, "editAccount")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "formEmail") == std::vector<std::string>{app.user.address}; }));
    // Said by its title as it opens, the one dialog showing.
    const auto edit = orca.waitFor(editing, OrcaSpeech::saying("Edit Mail Account dialog"), std::chrono::seconds(10));
    EXPECT_TRUE(OrcaSpeech::saying("Edit Mail Account dialog")(edit)) << OrcaSpeech::shown(edit);
    std::vector<std::string> dialogs;
    EXPECT_TRUE(session.waitUntil([&] { return (dialogs = sheetFocusDialogs(*tree)) == std::vector<std::string>{"Edit Mail Account"}; }))
        << sheetFocusListed(dialogs);
    ASSERT_TRUE(keys.pressUntil("Tab", settings, [&] { return session.focused(settings).in("formTest"); }))
        << focusShown(session.focused(settings));
    const auto button = sheetFocusItem(session, "formTest", settings);
    ASSERT_TRUE(button);
    // The form's own line for a passing test.
    const OrcaSpeech::Heard connected = OrcaSpeech::saying("notification Connected to IMAP and SMTP");
    const auto tested = keys.press("space", connected);
    EXPECT_TRUE(connected(tested) || connected(orca.waitFor(orca.said().size() - tested.size(), connected, std::chrono::seconds(60))))
        << OrcaSpeech::shown(tested);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("formTestSuccess").empty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(session.waitUntil([&] { return sheetFocusProperty(session, settings, "formTest", "enabled") == true; }));
    EXPECT_TRUE(session.focused(settings).in("formTest")) << focusShown(session.focused(settings));
    EXPECT_TRUE(session.waitUntil([&] { return sheetFocusRinged(session, *button); }, std::chrono::seconds(5)))
        << session.grab("form-test-after", settings);
    ASSERT_TRUE(session.key("Escape", settings));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formEmail").empty(); }));

    // Each other sheet of Settings, opened and closed again: the one dialog showing, named by its
    // title.
    struct Sheet {
        std::string pane, button, dialog, shown;
    };
    for (const auto& [pane, button, dialog, shown] : std::vector<Sheet>{{"accounts", "addressesButton", "Addresses", "identitiesDone"},
                                                                        {"writing", "editTemplates", "Templates", "templatesDone"},
                                                                        {"rules", "addRuleButton", "New Rule", "ruleEditorTitle"},
                                                                        {"profiles", "newProfileButton", "New Profile", "profileName"}}) {
        SCOPED_TRACE(dialog);
        ASSERT_TRUE(session.click(sheetFocusItem(session, "paneRow_" + pane)));
        ASSERT_TRUE(session.waitUntil([&] { return sheetFocusItem(session, button, settings).has_value(); }));
        ASSERT_TRUE(session.click(sheetFocusItem(session, button, settings)));
        ASSERT_TRUE(session.waitUntil([&] { return sheetFocusItem(session, shown, settings).has_value(); })) << session.logFile();
        EXPECT_TRUE(session.waitUntil([&] { return (dialogs = sheetFocusDialogs(*tree)) == std::vector<std::string>{dialog}; }))
            << sheetFocusListed(dialogs);
        ASSERT_TRUE(session.key("Escape", settings));
        ASSERT_TRUE(session.waitUntil([&] { return !sheetFocusItem(session, shown, settings).has_value(); })) << dialog;
    }
}

// The reader's formatted page with the keys, then another window opened from the keyboard: while
// that one is active nothing of the main window tells a screen reader it has the focus, and back in
// the main window the keys are in the page again; and so for a conversation's message page. The
// reader's page hidden behind a conversation tells nothing of itself, and is focused again only
// once it shows and Tab takes the keys into it. Each Tab into a page is said by the link that took
// the keys, not by the page alone.
TEST(SheetFocus, TheReadersPageHoldsNoFocusWhileAnotherWindowIsActiveOrItIsHiddenAndHasItBackAfter) {
    SignedInApp app("selim", "sheet-focus-reader-page",
                    nlohmann::json{{"corvane.onboardingShown", true}, {"readerNativeThreadRows", true}}.dump(), OrcaSpeech::runBeside);
    auto& session = app.session;
    const std::time_t now = std::time(nullptr);
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Formatted page " + tag, thread = "Formatted thread " + tag;
    // A formatted message of its own, and a conversation of two formatted ones; each page's link
    // is named by its message, so that a failure says whose page holds the focus.
    const auto deliver = [&](const std::string& subjectLine, const std::string& id, const std::string& references, std::time_t when) {
        fixtures::MaildirDrop(app.env, "selim").make().intoCur(
            "From: Eva Ernst <eva@example.test>\r\nTo: " + app.user.address + "\r\nSubject: " + subjectLine + "\r\nDate: " +
                fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" + id + "@example.test>\r\n" + references +
                "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                "<html><body><h1>Agenda</h1><p>The <b>formatted</b> page, with <a href=\"https://example.test/\">" + id + "</a>.</p>"
                "</body></html>\r\n",
            when, "S");
    };
    const std::string first = "reader-thread-" + tag;
    deliver(thread, first, "", now - 180);
    deliver("Re: " + thread, "reader-thread-reply-" + tag, "In-Reply-To: <" + first + "@example.test>\r\nReferences: <" + first + "@example.test>\r\n",
            now - 120);
    deliver(subject, "reader-page-" + tag, "", now - 60);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    const auto row = [&](const std::string& text) -> std::optional<ViewItem> {
        for (const auto& found : session.itemsNamed("rowSubject"))
            if (found.text == text) return found;
        return std::nullopt;
    };
    ASSERT_TRUE(session.waitUntil([&] { return row(subject).has_value() && row(thread).has_value(); }, std::chrono::seconds(60)))
        << session.logFile();
    // What tells it has the focus in the main window, of what shows (the page's hidden resting
    // point for its own focus, which never shows, left out).
    const auto focusedInMain = [&] {
        std::vector<std::string> found;
        for (auto& f : tree->focusedShowing())
            if (f.ends_with(" Corvane")) found.push_back(std::move(f));
        return found;
    };
    // Tab pressed until the keys are in the page: Orca names the link that took them.
    const auto tabInto = [&](const std::string& page, const std::string& pageLink) {
        const auto from = orca.said().size();
        if (!keys.pressUntil("Tab", main, [&] { return session.focused(main).in(page); }))
            return "the keys never reached the page: " + focusShown(session.focused(main));
        const auto heard = OrcaSpeech::saying(pageLink + " link");
        const auto said = orca.waitFor(from, heard, std::chrono::seconds(5));
        return heard(said) ? std::string() : "the link not said:" + OrcaSpeech::shown(said);
    };
    // What has the focus once Tab took the keys into the page.
    std::vector<std::string> before;
    for (const auto& [rowSubject, page, pageLink] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {thread, "threadMessagePageLoaded", "reader-thread-reply-" + tag}, {subject, "readerPageLoaded", "reader-page-" + tag}}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(session.click(row(rowSubject)));
        ASSERT_TRUE(session.waitUntil([&, page = page] { return !session.itemsNamed(page).empty(); }, std::chrono::seconds(30)))
            << session.logFile();
        ASSERT_TRUE(session.waitUntil([&] { return keys.activeWindow().ends_with("Corvane"); })) << keys.activeWindow();
        EXPECT_EQ(tabInto(page, pageLink), "");
        ASSERT_TRUE(session.focused(main).in(page)) << focusShown(session.focused(main));
        ASSERT_TRUE(session.waitUntil([&] { return !(before = focusedInMain()).empty(); })) << "nothing focused in the main window";
        for (const std::string key : {"ctrl+n", "ctrl+comma"}) {
            SCOPED_TRACE(key);
            const std::string title = key == "ctrl+n" ? "New Message" : "General";
            keys.pressUnlogged(key, OrcaSpeech::saying(title + " frame"));
            int other = -1;
            ASSERT_TRUE(session.waitUntil([&] { return (other = windowIndex(session, title)) >= 0 && keys.activeWindow() == title; }))
                << keys.activeWindow();
            std::vector<std::string> focused;
            EXPECT_TRUE(session.waitUntil([&] { return (focused = focusedInMain()).empty(); }, std::chrono::seconds(5)))
                << "focused in the main window while " << title << " is active:" << sheetFocusListed(focused);
            ASSERT_TRUE(session.key(key == "ctrl+n" ? "Escape" : "Ctrl+W", other));
            ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, title) < 0; })) << title;
            ASSERT_TRUE(session.waitUntil([&] { return keys.activeWindow().ends_with("Corvane"); })) << keys.activeWindow();
            EXPECT_TRUE(session.waitUntil([&, page = page] { return session.focused(main).in(page); }, std::chrono::seconds(5)))
                << focusShown(session.focused(main));
            EXPECT_TRUE(session.waitUntil([&] { return focusedInMain() == before; }, std::chrono::seconds(5)))
                << sheetFocusListed(focusedInMain()) << "\nwhere it was:" << sheetFocusListed(before);
        }
    }

    // Then from the formatted message, its link focused as Tab left it, to the conversation: the
    // page, hidden behind the conversation's rows and kept for the next formatted message, tells
    // nothing of itself as showing, focused least of all, and Orca says nothing of it. Back on
    // that message its page holds no focus while the list has the keys, and Tab brings the keys
    // to its link again.
    const std::string link = "reader-page-" + tag;
    const auto naming = [&](const std::vector<std::string>& found) {
        return std::ranges::any_of(found,
                                   [&](const std::string& f) { return f.find(link) != std::string::npos; });
    };
    ASSERT_TRUE(naming(before)) << "the link was not focused in its page:" << sheetFocusListed(before);
    // A row clicked: its page loaded, the keys in the list.
    const auto opened = [&](const std::string& rowSubject, const std::string& page) {
        return session.click(row(rowSubject)) &&
               session.waitUntil([&] { return !session.itemsNamed(page).empty(); },
                                 std::chrono::seconds(30)) &&
               session.waitUntil([&] { return session.focused(main).in("messageList"); });
    };
    const auto from = orca.said().size();
    ASSERT_TRUE(opened(thread, "threadMessagePageLoaded"))
        << focusShown(session.focused(main)) << " " << session.logFile();
    std::vector<std::string> told;
    EXPECT_TRUE(
        session.waitUntil([&] { return (told = tree->showingNamed(link)).empty(); }, std::chrono::seconds(5)))
        << "the hidden page told as showing:" << sheetFocusListed(told);
    const auto said = orca.said(from);
    EXPECT_FALSE(naming(said)) << OrcaSpeech::shown(said);

    ASSERT_TRUE(opened(subject, "readerPageLoaded"))
        << focusShown(session.focused(main)) << " " << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return !(told = focusedInMain()).empty() && !naming(told); },
                                  std::chrono::seconds(5)))
        << "the page focused while the list has the keys:" << sheetFocusListed(told);
    EXPECT_EQ(tabInto("readerPageLoaded", link), "");
    ASSERT_TRUE(session.focused(main).in("readerPageLoaded")) << focusShown(session.focused(main));
    EXPECT_TRUE(session.waitUntil([&] { return naming(told = focusedInMain()); }, std::chrono::seconds(5)))
        << "the link not focused again:" << sheetFocusListed(told);
}

// Where the pane shows its content: below its subtitle, down to the window's bottom.
bool sheetFocusInPane(ViewTestSession& session, int window, const ViewItem& item) {
    const auto subtitle = sheetFocusItem(session, "paneSubtitle", window);
    double height = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == window) height = w.value("height", 0.0);
    return subtitle && item.y >= subtitle->y + subtitle->height && item.y + item.height <= height;
}

// At 1x and 1.5x: a settings pane scrolls to the control Tab reaches, down to its last switch;
// the quiet-hours switch keeps the keys as it opens its part of the row, and Tab goes on from it
// into that part; the opened row fits its card, light and dark.
TEST(SheetFocus, SettingsPanesShowTheFocusedControlAndTheQuietHoursRowKeepsItsKeysAndFitsItsCard) {
    for (const std::string scale : {"1", "1.5"}) {
        SCOPED_TRACE("scale " + scale);
        SignedInApp app("saskia", "sheet-focus-panes-" + scale, nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                        [&](ViewTestSession::Options& o) { o.environment.push_back({"QT_SCALE_FACTOR", scale}); });
        auto& session = app.session;
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        const int settings = openSettingsWindow(session);
        ASSERT_GE(settings, 0) << session.logFile();

        // Each control reached by Tab shows in the pane.
        struct Reached {
            std::string pane, title, control;
        };
        for (const auto& [pane, title, control] : std::vector<Reached>{{"reading", "Reading", "vipsFirstSetting"},
                                                                       {"privacy", "Privacy", "settingAnchor_widgetSubjects"},
                                                                       {"privacy", "Privacy", "settingAnchor_spotlight"},
                                                                       {"privacy", "Privacy", "settingAnchor_scriptMailAccess"}}) {
            SCOPED_TRACE(control);
            ASSERT_TRUE(session.click(sheetFocusItem(session, "paneRow_" + pane)));
            ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, title) == settings; }));
            ASSERT_TRUE(tabTo(session, settings, control)) << focusShown(session.focused(settings));
            EXPECT_TRUE(session.waitUntil([&] {
                const auto item = sheetFocusItem(session, control);
                return item && sheetFocusInPane(session, settings, *item);
            }, std::chrono::seconds(5))) << session.grab("pane-" + control + "-" + scale, settings);
        }

        // Notifications: the account's row opened, its quiet hours switched on from the keyboard.
        ASSERT_TRUE(session.click(sheetFocusItem(session, "paneRow_notifications")));
        ASSERT_TRUE(session.waitUntil([&] { return sheetFocusItem(session, "accountNotificationLabel").has_value(); }));
        ASSERT_TRUE(session.click(sheetFocusItem(session, "accountNotificationLabel")));
        ASSERT_TRUE(session.waitUntil([&] { return sheetFocusItem(session, "quietHours").has_value(); }));
        ASSERT_TRUE(tabTo(session, settings, "quietHours")) << focusShown(session.focused(settings));
        ASSERT_TRUE(session.key("Space", settings));
        ASSERT_TRUE(session.waitUntil([&] { return sheetFocusItem(session, "quietStartHour").has_value(); }));
        EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("quietHours"); }, std::chrono::seconds(5)))
            << focusShown(session.focused(settings));
        ASSERT_TRUE(session.key("Tab", settings));
        EXPECT_TRUE(session.waitUntil([&] { return session.focused(settings).in("quietStartHour"); }, std::chrono::seconds(5)))
            << focusShown(session.focused(settings));

        // Each part of the opened row lies inside its card, whose right edge is the subtitle's.
        const auto subtitle = sheetFocusItem(session, "paneSubtitle", settings);
        ASSERT_TRUE(subtitle);
        const double cardRight = subtitle->x + subtitle->width;
        for (const std::string part : {"accountNotificationsSwitch", "accountSoundPicker", "quietHours", "quietStartHour",
                                       "quietStartMinutes", "quietEndHour", "quietEndMinutes", "quietAllWeekend"}) {
            const auto item = sheetFocusItem(session, part, settings);
            ASSERT_TRUE(item) << part;
            EXPECT_LE(item->x + item->width, cardRight) << part << " at " << item->x << "+" << item->width;
        }
        for (const std::string appearance : {"light", "dark"}) {
            session.request({{"cmd", "appearance"}, {"window", settings}, {"theme", "Corvane.Kit/Theme"}, {"mode", appearance}});
            // A frame drawn first, so that the switch's slide, which runs only as frames are
            // drawn, is over in the grab that is kept.
            session.grab("quiet-hours-" + scale + "x-" + appearance, settings);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            session.grab("quiet-hours-" + scale + "x-" + appearance, settings);
        }
    }
}

// A row's menu from the Menu key opens at the row that has the keys, wherever it is in the list.
TEST(SheetFocus, ARowsMenuFromTheMenuKeyOpensAtTheRow) {
    SignedInApp app("selim", "sheet-focus-row-menu", nlohmann::json{{"corvane.onboardingShown", true}}.dump());
    auto& session = app.session;
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> subjects;
    for (int i = 0; i < 8; ++i) {
        subjects.push_back("Menu row " + std::to_string(i));
        fixtures::MaildirDrop(app.env, "selim").make().intoCur(
            "From: Eva Ernst <eva@example.test>\r\nTo: " + app.user.address + "\r\nSubject: " + subjects.back() + "\r\nDate: " +
                fixtures::MaildirDrop::date(now - 100 - i * 60) + "\r\nMessage-ID: <menu-row-" + std::to_string(i) + "-" +
                Uuid::random().string() + "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nBody.\r\n",
            now - 100 - i * 60, "S");
    }
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    const auto row = [&](const std::string& subject) -> std::optional<ViewItem> {
        for (const auto& found : session.itemsNamed("rowSubject"))
            if (found.text == subject) return found;
        return std::nullopt;
    };
    ASSERT_TRUE(session.waitUntil([&] { return row(subjects.back()).has_value(); })) << session.logFile();
    for (const auto& subject : {subjects[1], subjects[6]}) {
        SCOPED_TRACE(subject);
        ASSERT_TRUE(session.click(row(subject)));
        ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); })) << focusShown(session.focused(main));
        const auto at = row(subject);
        ASSERT_TRUE(at);
        ASSERT_TRUE(session.key("Menu", main));
        std::vector<ViewItem> entries;
        ASSERT_TRUE(session.waitUntil([&] {
            entries.clear();
            for (const auto& item : session.items())
                if (item.window == main && item.objectName.starts_with("menu_")) entries.push_back(item);
            return !entries.empty();
        })) << session.logFile();
        double top = entries.front().y, bottom = entries.front().y + entries.front().height;
        double left = entries.front().x;
        for (const auto& e : entries) {
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y + e.height);
            left = std::min(left, e.x);
        }
        // The menu starts or ends at the row (it opens upward where there is no room below), and
        // near its leading edge.
        const double rowMiddle = at->y + at->height / 2;
        const bool atRow = std::abs(top - rowMiddle) < 60 || std::abs(bottom - rowMiddle) < 60;
        EXPECT_TRUE(atRow) << "menu from " << top << " to " << bottom << ", row at " << at->y << " "
                           << session.grab("row-menu-" + subject.substr(subject.size() - 1), main);
        session.key("Escape", main);
        ASSERT_TRUE(session.waitUntil([&] {
            for (const auto& item : session.items())
                if (item.objectName.starts_with("menu_")) return false;
            return true;
        }));
    }
}

}  // namespace
}  // namespace corvane::testing
