// The real app with a screen reader listening, against the harness's Dovecot: the settings
// window's panes, each after every other one, and a quit with one open, with the desktop's
// screen-reader flag on; what Orca itself says as a person moves through the main window from
// the keyboard; the names and states a screen reader reads, as they are drawn; and the hints,
// sheets' names and sender it is told, with no focus left in a closed window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::OrcaSpeech;
using viewtest::ViewTestSession;

// The settings of an app whose welcome window was seen.
std::string welcomed() { return nlohmann::json{{"corvane.onboardingShown", true}}.dump(); }

// The list's row of the message with this subject, once shown.
std::optional<viewtest::ViewItem> rowOf(ViewTestSession& session, const std::string& subject) {
    for (const auto& item : session.itemsNamed("rowSubject"))
        if (item.text == subject) return item;
    return std::nullopt;
}

// The settings panes in the sidebar's order.
const std::vector<std::string> kSettingsPanes{"general", "accounts", "profiles", "inbox", "reading",
                                              "writing", "notifications", "rules", "shortcuts", "privacy",
                                              "security", "ai", "storage", "updates"};

// A walk through the panes in which each follows every other one: a, b, a, c, … a, z, then b, c,
// b, d, …
std::vector<std::string> everyPaneAfterEveryOther() {
    std::vector<std::string> walk;
    for (std::size_t i = 0; i < kSettingsPanes.size(); ++i)
        for (std::size_t j = i + 1; j < kSettingsPanes.size(); ++j) {
            walk.push_back(kSettingsPanes[i]);
            walk.push_back(kSettingsPanes[j]);
        }
    walk.push_back(kSettingsPanes.front());
    return walk;
}

TEST(ScreenReader, EveryPaneOpensAfterEveryOtherAndTheAppQuitsWithOneOpen) {
    SignedInApp app("otto", "screen-reader-pane-walk", welcomed(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Sent").empty(); })) << session.logFile();
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    const AppDesktop desktop(session);
    // The settings window's title, which names its pane; none once the app has gone.
    const auto title = [&]() -> std::optional<std::string> {
        try {
            for (const auto& window : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
                if (window.value("index", -1) == settings) return window.value("title", "");
        } catch (const std::exception&) {
        }
        return std::nullopt;
    };

    std::string from = "general";
    for (const auto& pane : everyPaneAfterEveryOther()) {
        if (pane == from) continue;
        SCOPED_TRACE(from + " then " + pane);
        const auto before = title();
        ASSERT_TRUE(before) << session.logFile();
        const auto row = session.itemsNamed("paneRow_" + pane);
        ASSERT_FALSE(row.empty()) << session.logFile();
        ASSERT_TRUE(session.click(row.front()));
        // The old pane is deleted once the new one shows.
        ASSERT_TRUE(session.waitUntil([&] {
            const auto now = title();
            return !now || *now != *before;
        })) << session.logFile();
        from = pane;
    }
    ASSERT_TRUE(title()) << session.logFile();
    ASSERT_FALSE(desktop.exitStatus()) << "(128 + n: ended by signal n) " << session.logFile();

    // Quit with a pane open that holds a dialog: the windows go, and the app ends by itself.
    const auto before = title();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_security").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return title() != before; })) << session.logFile();
    ASSERT_TRUE(session.key("Ctrl+Q", mainWindowIndex(session)));
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(30)))
        << "the app still runs 30 s after Ctrl+Q: " << session.logFile();
    EXPECT_EQ(*desktop.exitStatus(), 0) << "(128 + n: ended by signal n) " << session.logFile();
}

// A message from Ann with two attached files, as delivery leaves it.
std::string orcaMessageWithFiles(const fixtures::MailServerEnv& env, const std::string& user, const std::string& subject) {
    return "From: Ann Archer <ann@example.test>\r\nTo: " + env.user(user).address + "\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + Uuid::random().string() +
           "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe plan and the figures.\r\n"
           "--b1\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"plan.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJSVFT0YK\r\n"
           "--b1\r\nContent-Type: text/csv\r\nContent-Disposition: attachment; filename=\"figures.csv\"\r\n\r\n"
           "a,b\r\n1,2\r\n--b1--\r\n";
}

// Orca said the name, then the role of a push button, as it does for the one that took the focus.
OrcaSpeech::Heard namedButton(const std::string& name) {
    return [name](const std::vector<std::string>& said) {
        return std::ranges::any_of(said, [&](const std::string& line) {
            const auto at = line.find(name);
            return at != std::string::npos && line.find("push button", at + name.size()) != std::string::npos;
        });
    };
}

// Tab by Tab through the main window with Orca listening, as a person who can't see the screen
// goes: each control that takes the focus is spoken with its name and its role. The toolbar's
// buttons, the sidebar's toggle, the attachment chips and the sender's avatar (which shows the
// person's card) among them.
TEST(ScreenReader, OrcaNamesTheToolbarTheSidebarToggleTheChipsAndTheAvatar) {
    const std::string user = "olaf";
    SignedInApp app(user, "screen-reader-orca-focus", welcomed(),
                    OrcaSpeech::runBeside);
    auto& session = app.session;
    const std::string subject = "Figures " + Uuid::random().string().substr(0, 6);
    submitThroughPostfix(app.env, user, app.options.outputDirectory, orcaMessageWithFiles(app.env, user, subject));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const auto row = [&] { return rowOf(session, subject); };
    ASSERT_TRUE(session.waitUntil([&] { return row().has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(row()));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("attachmentChip1").size() == 1; })) << session.logFile();
    OrcaSpeech orca(session);
    const int main = mainWindowIndex(session);

    // What each control is called, by the object name the probe reports for the focus.
    std::vector<std::pair<std::string, std::string>> controls{
        {"attachmentChip0", "plan.pdf"}, {"attachmentChip1", "figures.csv"}, {"peopleCardButton", "Show card for Ann Archer"}};
    for (const auto& item : session.items())
        if (item.objectName.starts_with("toolbar_") || item.objectName == "sidebarButton" || item.objectName == "newMessageButton")
            controls.emplace_back(item.objectName, item.text.value_or(""));
    std::vector<std::string> heard;  // the controls Orca named as they took the focus
    std::string missed, walked;
    // Key by key from the list, until the focus reaches the reply box (which keeps Tab) or the
    // window's other end.
    const auto walk = [&](const std::string& key) {
        walked += "\n " + key + ":";
        std::string before = session.focused(main).item;
        for (int step = 0; step < 30 && heard.size() < controls.size(); ++step) {
            const auto from = orca.said().size();
            orca.afterKey(key, [](const std::vector<std::string>&) { return true; });
            // Orca may speak before the app has moved the focus (on a busy machine, a late line of
            // the last control's): the next key then went two steps and one control was never met.
            session.waitUntil([&] { return session.focused(main).item != before; }, std::chrono::seconds(5));
            const auto now = session.focused(main);
            before = now.item;
            walked += "\n  " + now.type + (now.names.empty() ? "" : " " + now.names.front());
            if (now.in("composeBody")) return;
            for (const auto& [name, spoken] : controls) {
                if (!now.in(name) || std::ranges::find(heard, name) != heard.end()) continue;
                const auto said = orca.waitFor(from, namedButton(spoken), std::chrono::seconds(10));
                if (namedButton(spoken)(said)) heard.push_back(name);
                else missed += "\n" + name + " (\"" + spoken + "\"):" + OrcaSpeech::shown(said);
            }
        }
    };
    walk("Tab");
    ASSERT_TRUE(session.click(row()));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); })) << session.focused(main).type;
    walk("shift+Tab");
    for (const auto& [name, spoken] : controls)
        EXPECT_TRUE(std::ranges::find(heard, name) != heard.end()) << name << " was not named as it took the focus";
    EXPECT_TRUE(missed.empty()) << missed;
    if (heard.size() < controls.size()) ADD_FAILURE() << "the focus went, Tab by Tab:" << walked;

    // The avatar says what it does under the pointer too, and a screen reader presses it: the
    // card opens.
    const auto avatar = session.itemsNamed("peopleCardButton");
    ASSERT_EQ(avatar.size(), 1U);
    ASSERT_TRUE(session.hover(&avatar.front()));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Show Ann Archer\u2019s Card").empty(); }))
        << session.logFile();
    ASSERT_TRUE(session.hover(nullptr));
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const auto avatars = tree->buttonsNamed("Show card for Ann Archer");
    ASSERT_EQ(avatars.size(), 1U) << tree->walked();
    ASSERT_TRUE(tree->doAction(avatars.front(), "Press"));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsNamed("peopleCardTitle").empty(); })) << session.logFile();
}

// What a screen reader reads off the elements matches what is drawn: the window's menu entries by
// their titles as shown ("New Message", never "&New Message"); Settings › Accounts' Remove,
// Addresses… and Edit… as unavailable while no account is chosen, available once one is; a
// picker as a combo box named by its label and value, with no text field of its own; each field of
// quiet hours by what it sets; the wizard's chosen provider as chosen; the account form's app password
// field by its label.
TEST(ScreenReader, NamesRolesAndStatesReadAsTheyAreDrawn) {
    SignedInApp app("otto", "screen-reader-names-states", welcomed(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Sent").empty(); })) << session.logFile();
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const int main = mainWindowIndex(session);

    // The account wizard's provider tiles: the chosen one says it is.
    ASSERT_TRUE(session.click(session.itemsNamed("addAccountButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("providerTile_custom").empty(); })) << session.logFile();
    std::vector<std::string> chosen;
    EXPECT_TRUE(session.waitUntil([&] {
        // The tiles are the radio buttons beside the "Other" tile.
        chosen.clear();
        const auto elements = tree->showing();
        const auto other = std::ranges::find_if(elements, [](const auto& e) { return e.role == "radio button" && e.name == "Other"; });
        if (other == elements.end()) return false;
        for (const auto& e : elements)
            if (e.role == "radio button" && e.within == other->within && e.has(AtspiTree::kChecked)) chosen.push_back(e.name);
        return chosen == std::vector<std::string>{"Other"};
    })) << chosen.size() << " chosen";
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("providerTile_custom").empty(); })) << session.logFile();

    const auto file = session.itemsShowing("&File");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(session.click(file.front()));
    std::vector<std::string> entries;
    ASSERT_TRUE(session.waitUntil([&] {
        entries.clear();
        for (const auto& element : tree->showing())
            if (element.role == "menu item") entries.push_back(element.name);
        return std::ranges::find(entries, "New Message") != entries.end();
    })) << [&] {
        std::string out;
        for (const auto& name : entries) out += "\n  " + name;
        return out;
    }();
    for (const auto& name : entries) EXPECT_EQ(name.find('&'), std::string::npos) << name;
    ASSERT_TRUE(session.key("Escape", main));

    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("editAccount").empty(); })) << session.logFile();
    // Each button as drawn (enabled or not) and as a screen reader reads it.
    const auto buttonsRead = [&](bool drawnEnabled) {
        std::string wrong;
        const auto elements = tree->showing();
        for (const auto& [object, name] : std::vector<std::pair<std::string, std::string>>{
                 {"removeAccount", "Remove Account"}, {"addressesButton", "Addresses\u2026"}, {"editAccount", "Edit\u2026"}}) {
            const auto drawn = session.request({{"cmd", "property"}, {"window", settings}, {"objectName", object}, {"name", "enabled"}});
            if (drawn.value("value", !drawnEnabled) != drawnEnabled) wrong += "\n" + object + " is not drawn as expected";
            const auto found = std::ranges::find_if(elements, [&](const AtspiTree::Element& e) {
                return e.role == "push button" && e.name == name;
            });
            if (found == elements.end()) wrong += "\nno push button " + name;
            else if (found->has(AtspiTree::kEnabled) != drawnEnabled || found->has(AtspiTree::kSensitive) != drawnEnabled)
                wrong += "\n" + name + (drawnEnabled ? " is read as unavailable" : " is read as available");
        }
        return wrong;
    };
    std::string wrong;
    EXPECT_TRUE(session.waitUntil([&] { return (wrong = buttonsRead(false)).empty(); }, std::chrono::seconds(20))) << wrong;
    session.grab("accounts-nothing-chosen", settings);
    ASSERT_TRUE(session.click(session.itemsNamed("accountRow").at(0)));
    EXPECT_TRUE(session.waitUntil([&] { return (wrong = buttonsRead(true)).empty(); }, std::chrono::seconds(20))) << wrong;

    // A picker that takes no typing is a combo box named by its label and its value, with no text
    // field inside.
    constexpr int kEditable = 7;  // ATSPI_STATE_EDITABLE
    for (const auto& [pane, label] : std::vector<std::pair<std::string, std::string>>{{"reading", "Reader font"},
                                                                                     {"shortcuts", "Shortcuts"}}) {
        SCOPED_TRACE(pane);
        ASSERT_TRUE(session.click(session.itemsNamed("paneRow_" + pane).at(0)));
        std::vector<AtspiTree::Element> elements;
        ASSERT_TRUE(session.waitUntil([&] {
            elements = tree->showing();
            return std::ranges::any_of(elements, [&](const AtspiTree::Element& e) {
                return e.role == "combo box" && e.name.starts_with(label + ", ") && e.name.size() > label.size() + 2;
            });
        })) << label;
        for (const auto& e : elements) {
            if (e.role == "combo box") {
                EXPECT_FALSE(e.has(kEditable)) << e.name;
            }
            if (e.parentRole == "combo box") ADD_FAILURE() << "a " << e.role << " '" << e.name << "' in the combo box " << e.within;
        }
    }
    // Quiet hours' four fields, each named: the "From", ":" and "to" around them are only drawn.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_notifications").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("accountNotificationLabel").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("accountNotificationLabel").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("quietHours").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("quietHours").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("quietStartHour").empty(); })) << session.logFile();
    std::vector<std::string> spins;
    EXPECT_TRUE(session.waitUntil([&] {
        spins.clear();
        for (const auto& e : tree->showing())
            if (e.role == "spin box") spins.push_back(e.name);
        return spins == std::vector<std::string>{"Quiet from, hour", "Quiet from, minutes", "Quiet until, hour", "Quiet until, minutes"};
    })) << [&] {
        std::string out;
        for (const auto& name : spins) out += "\n  '" + name + "'";
        return out;
    }();

    // The account's form: its pickers by their labels, each followed by the value it shows.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("accountRow").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("accountRow").at(0)));
    ASSERT_TRUE(session.click(session.itemsNamed("editAccount").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("formImapSecurity").empty(); })) << session.logFile();
    std::vector<std::string> pickers;
    EXPECT_TRUE(session.waitUntil([&] {
        pickers.clear();
        for (const auto& e : tree->showing())
            if (e.role == "combo box") pickers.push_back(e.name);
        return std::ranges::all_of(std::vector<std::string>{"Provider", "IMAP security", "SMTP security"}, [&](const std::string& name) {
            return std::ranges::any_of(pickers, [&](const std::string& picker) { return picker.starts_with(name + ", "); });
        });
    })) << [&] {
        std::string out;
        for (const auto& name : pickers) out += "\n  " + name;
        return out;
    }();
    // Its app password field says what it is, though Qt Quick hides a password field's name.
    ASSERT_TRUE(session.click(session.itemsNamed("formPassword").at(0)));
    std::vector<std::string> fields;
    EXPECT_TRUE(session.waitUntil([&] {
        fields.clear();
        for (const auto& e : tree->showing())
            if (e.role == "text" || e.role == "password text") fields.push_back(e.name + " / " + tree->description(e.node));
        return std::ranges::any_of(fields, [](const std::string& f) { return f.starts_with(" / App Password. "); });
    })) << [&] {
        std::string out;
        for (const auto& f : fields) out += "\n  " + f;
        return out;
    }();
}

// Orca said every one of the words, each in something it said.
OrcaSpeech::Heard heardAll(std::vector<std::string> words) {
    return [words = std::move(words)](const std::vector<std::string>& said) {
        return std::ranges::all_of(words, [&](const std::string& word) { return OrcaSpeech::saying(word)(said); });
    };
}

// What a screen reader is told beyond a control's name, and what a sheet is called, with Orca
// listening: the command bar's field says how it is worked; the snooze sheet and the account
// sheet are dialogs named by their titles; compose's From button reads its sender; an account's
// sidebar row says what choosing it does. Once Settings has closed, nothing in it still says it
// holds the keys beside the main window's control that does.
TEST(ScreenReader, OrcaHearsTheHintsTheSheetsNamesAndTheSenderAndAClosedWindowHoldsNoFocus) {
    const std::string user = "olaf";
    SignedInApp app(user, "screen-reader-orca-hints", welcomed(),
                    OrcaSpeech::runBeside);
    auto& session = app.session;
    const std::string subject = "Hints " + Uuid::random().string().substr(0, 6);
    sendThroughPostfix(app.env, user, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const auto row = [&] { return rowOf(session, subject); };
    ASSERT_TRUE(session.waitUntil([&] { return row().has_value(); }, std::chrono::seconds(60))) << session.logFile();
    ASSERT_TRUE(session.click(row()));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(mainWindowIndex(session)).in("messageList"); }));
    OrcaSpeech orca(session);
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    const int main = mainWindowIndex(session);

    auto said = orca.afterKey("ctrl+k", OrcaSpeech::saying("Return runs"));
    EXPECT_TRUE(heardAll({"Command", "Type to filter; Up and Down choose; Return runs"})(said)) << OrcaSpeech::shown(said);
    orca.afterKey("Escape", [](const std::vector<std::string>&) { return true; });
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageList"); })) << session.focused(main).type;

    said = orca.afterKey("h", OrcaSpeech::saying("dialog"));
    EXPECT_TRUE(OrcaSpeech::saying("Snooze until\u2026 dialog")(said)) << OrcaSpeech::shown(said);
    orca.afterKey("Escape", [](const std::vector<std::string>&) { return true; });
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("snoozeSheet").empty(); })) << session.logFile();

    // The From button reads the sender it shows (its row stays hidden while there is one address
    // to send from, so the tree is asked).
    orca.afterKey("ctrl+n", OrcaSpeech::saying("To text"));
    const std::string from = "push button 'From, " + app.user.address + "' in ";
    std::vector<std::string> buttons;
    EXPECT_TRUE(session.waitUntil([&] {
        buttons = tree->inState(AtspiTree::kEnabled);
        return std::ranges::any_of(buttons, [&](const std::string& b) { return b.starts_with(from); });
    })) << "no From button reading " << app.user.address;
    orca.afterKey("Escape", [](const std::vector<std::string>&) { return true; });
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("subjectField").empty(); })) << session.logFile();

    // The account's row in the sidebar, and the account sheet: what the tree tells.
    EXPECT_TRUE(session.waitUntil([&] {
        return std::ranges::any_of(tree->showing(), [&](const AtspiTree::Element& e) {
            return e.role == "list item" && e.name.starts_with(app.user.address) &&
                   tree->description(e.node) == "Opens the Inbox";
        });
    })) << "no account row told as opening the Inbox";
    ASSERT_TRUE(session.click(session.itemsNamed("addAccountButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("providerTile_custom").empty(); })) << session.logFile();
    std::vector<std::string> dialogs;
    EXPECT_TRUE(session.waitUntil([&] {
        dialogs.clear();
        for (const auto& e : tree->showing())
            if (e.role == "dialog") dialogs.push_back(e.name);
        return dialogs == std::vector<std::string>{"Add Account"};
    })) << [&] {
        std::string out;
        for (const auto& name : dialogs) out += "\n  dialog '" + name + "'";
        return out;
    }();
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("providerTile_custom").empty(); })) << session.logFile();

    // Settings from the keyboard, then closed: only the main window's control holds the keys.
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    for (int step = 0; step < 3; ++step) orca.afterKey("Tab", [](const std::vector<std::string>&) { return true; });
    ASSERT_TRUE(session.waitUntil([&] { return !session.focused(settings).type.empty(); })) << session.logFile();
    ASSERT_TRUE(session.key("Ctrl+W", settings));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "General") < 0 && windowIndex(session, "Accounts") < 0; }));
    // What holds the keys, and what shows, of every window open or closed.
    const auto listed = [](const std::vector<std::string>& found) {
        std::string out;
        for (const auto& f : found) out += "\n  " + f;
        return out;
    };
    std::vector<std::string> focused;
    EXPECT_TRUE(session.waitUntil([&] {
        focused = tree->inState(AtspiTree::kFocused);
        return !focused.empty() && std::ranges::all_of(focused, [](const std::string& f) { return f.ends_with(" Corvane"); });
    })) << listed(focused);
    std::vector<std::string> stillShowing;
    for (const auto& f : tree->inState(AtspiTree::kShowing))
        if (!f.ends_with(" Corvane") && !f.ends_with(" in ")) stillShowing.push_back(f);
    EXPECT_TRUE(stillShowing.empty()) << "shown from a closed window:" << listed(stillShowing);
}

}  // namespace
}  // namespace corvane::testing
