// Where the keyboard focus goes after an action, in the real app against the harness's servers,
// with Orca running beside it as a screen-reader user's desktop runs it and every key pressed
// through the X server. A window, sheet or box that closes hands the keys back: a compose window
// to the list, a sent reply to the list, the add-account sheet to the welcome window that opened
// it; what an action keeps or moves to stays usable: a filter chip keeps the focus through
// Return, Back shows its step with a control focused, Return on a picker opens it, Ctrl+F reaches
// the search field after a dialog, Ctrl+Q quits from Settings; and a formatted page never takes
// the screen reader's focus from the list ("section.") as it loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "FocusKeyboard.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::FocusedItem;
using viewtest::OrcaSpeech;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::optional<ViewItem> focusItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

nlohmann::json focusProperty(ViewTestSession& session, int window, const std::string& objectName, const std::string& name) {
    return session.request({{"cmd", "property"}, {"window", window}, {"objectName", objectName}, {"name", name}}).value("value", nlohmann::json());
}

// The list or the reader has the keys, and no field in them: the next single key is a triage key.
bool listOrReaderHasKeys(const FocusedItem& focus) {
    return (focus.in("listPane") || focus.in("readerColumn")) && !focus.in("dockedReplyBody") && focus.type != "TextField" &&
           focus.type != "TextArea";
}

std::string formattedMessage(const fixtures::MailServerEnv& env, const std::string& user, const std::string& subject,
                             const std::string& body) {
    return "From: Alice <" + env.user("alice").address + ">\r\nTo: " + env.user(user).address + "\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + Uuid::random().string() +
           "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>" + body +
           "</p><p><a href=\"https://example.test/plan\">Read the plan</a></p></body></html>\r\n";
}

TEST(FocusAfterAction, WhatClosesHandsTheKeysBackAndAFormattedPageTakesNoFocusAsItLoads) {
    const std::string user = "jara";
    SignedInApp app(user, "focus-after-action", nlohmann::json{{"corvane.onboardingShown", true}}.dump(), OrcaSpeech::runBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    // What an earlier round left would only push these rows down.
    ImapFolder{app.env, user, "INBOX"}.clear();
    // Oldest first: the list shows them the other way round, Plain note at the top.
    const std::vector<std::string> pages{"Page one " + tag, "Page two " + tag, "Page three " + tag};
    for (const auto& subject : pages)
        submitThroughPostfix(app.env, user, session.home(), formattedMessage(app.env, user, subject, "The words of " + subject));
    const std::string plain = "Plain note " + tag, folder = "Projects " + tag;
    sendThroughPostfix(app.env, user, session.home(), plain, "A plain body.");
    ImapFolder{app.env, user, "INBOX"}.curl("", "CREATE \"" + folder + "\"");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    ASSERT_TRUE(session.waitUntil([&] {
        for (const auto& subject : {pages[0], pages[1], pages[2], plain})
            if (!focusItem(session, "rowSubject", subject)) return false;
        return true;
    })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    const auto readerSubject = [&] {
        const auto subject = focusItem(session, "readerSubject");
        return subject ? subject->text.value_or("") : std::string();
    };
    const auto openRow = [&](const std::string& subject) {
        return session.click(focusItem(session, "rowSubject", subject)) &&
               session.waitUntil([&] { return readerSubject() == subject && listOrReaderHasKeys(session.focused(main)); });
    };
    // A triage key acts: J moves the selection on.
    const auto singleKeyActs = [&] {
        const auto before = readerSubject();
        keys.press("j");
        return session.waitUntil([&] { return !readerSubject().empty() && readerSubject() != before; }, std::chrono::seconds(20));
    };

    struct Flow {
        std::string name;
        std::string from;                    // the row open when it starts
        std::function<void()> act;           // what the person does (asserting its own steps)
        std::function<bool()> holds;         // where the keys are then
        std::function<std::string()> shown;  // what a failure shows
    };
    const auto focusNow = [&] { return focusShown(session.focused(main)); };
    const std::vector<Flow> flows{
        {"a compose window opened from New Message closes", plain,
         [&] {
             ASSERT_TRUE(keys.pressUntil("shift+Tab", main, [&] { return session.focused(main).in("newMessageButton"); })) << focusNow();
             keys.press("Return");
             ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") >= 0; })) << session.logFile();
             keys.press("Escape");
             ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") < 0; })) << session.logFile();
         },
         [&] { return listOrReaderHasKeys(session.focused(main)) && singleKeyActs(); }, focusNow},
        {"a reply sent from the reply box", plain,
         [&] {
             keys.press("r");
             ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("dockedReplyBody"); })) << focusNow();
             ASSERT_TRUE(keys.type("Thanks"));
             ASSERT_TRUE(session.waitUntil([&] { return texts(session, "composeBody") == std::vector<std::string>{"Thanks"}; }));
             keys.press("ctrl+Return");
             // The box is empty again once the reply went out.
             ASSERT_TRUE(session.waitUntil([&] { return texts(session, "composeBody") != std::vector<std::string>{"Thanks"}; }))
                 << session.logFile();
         },
         [&] { return listOrReaderHasKeys(session.focused(main)) && singleKeyActs(); }, focusNow},
        {"Return on the Unread chip, then on All", plain,
         [&] {
             ASSERT_TRUE(keys.pressUntil("shift+Tab", main, [&] { return session.focused(main).in("filter_unread"); })) << focusNow();
             keys.press("Return");
             ASSERT_TRUE(session.waitUntil([&] { return focusProperty(session, main, "filter_unread", "checked") == true; }));
         },
         [&] {
             if (!session.waitUntil([&] { return session.focused(main).in("filter_unread"); }, std::chrono::seconds(5))) return false;
             keys.press("shift+Tab");
             if (!session.waitUntil([&] { return session.focused(main).in("filter_all"); }, std::chrono::seconds(10))) return false;
             keys.press("Return");
             return session.waitUntil([&] { return focusProperty(session, main, "filter_all", "checked") == true; }) &&
                    session.waitUntil([&] { return session.focused(main).in("filter_all"); }, std::chrono::seconds(5));
         },
         focusNow},
        {"the rename-folder dialog closed, then Ctrl+F and letters", plain,
         [&] {
             ASSERT_TRUE(session.rightClick(itemWithText(session, folder)));
             ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Rename\u2026").has_value(); }));
             const auto from = orca.said().size();
             ASSERT_TRUE(session.click(itemWithText(session, "Rename\u2026")));
             ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("folderNameField"); })) << focusNow();
             // The dialog is heard by its title as it takes the keys.
             const auto named = OrcaSpeech::saying("Rename \u201C" + folder + "\u201D dialog");
             const auto heard = orca.waitFor(from, named, std::chrono::seconds(10));
             EXPECT_TRUE(named(heard)) << OrcaSpeech::shown(heard);
             keys.press("Escape");
             ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("folderNameField").empty(); }));
             keys.press("ctrl+f");
         },
         [&] {
             if (!session.waitUntil([&] { return session.focused(main).in("searchField"); }, std::chrono::seconds(10)))
                 return false;
             // P would pin and E archive, were they single keys.
             const bool typed = keys.type("pe") &&
                                session.waitUntil([&] { return focusProperty(session, main, "searchField", "text") == "pe"; },
                                                  std::chrono::seconds(10));
             const bool kept = focusItem(session, "rowSubject", plain).has_value();
             keys.press("Escape");
             return typed && kept && session.waitUntil([&] { return listOrReaderHasKeys(session.focused(main)); });
         },
         focusNow},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        ASSERT_TRUE(openRow(flow.from)) << focusNow() << " " << session.logFile();
        flow.act();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(flow.holds()) << flow.shown();
    }

    // J onto a formatted message, a move onto the next one, a change of theme: the page loads
    // each time while the list keeps the keys, and Orca hears the row, never the page's own
    // focus. How long it could take to come is bounded: a page's focus follows its load at once.
    const auto pageLoaded = [&] { return !session.itemsNamed("readerPageLoaded").empty(); };
    const auto noSectionHeard = [&](std::size_t from) {
        const auto said = orca.waitFor(from, OrcaSpeech::saying("section"), std::chrono::seconds(5));
        return !OrcaSpeech::saying("section")(said) && listOrReaderHasKeys(session.focused(main));
    };
    ASSERT_TRUE(openRow(plain));
    auto from = orca.said().size();
    // The rows under Plain note: Page three, two, one.
    keys.press("j");
    ASSERT_TRUE(session.waitUntil([&] { return readerSubject() == pages[2] && pageLoaded(); })) << readerSubject();
    EXPECT_TRUE(noSectionHeard(from)) << "J onto a formatted message:" << OrcaSpeech::shown(orca.said(from)) << "\n" << focusNow();

    from = orca.said().size();
    keys.press("v");
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); }));
    ASSERT_TRUE(keys.type("archi"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("folderRow_Trash").empty(); }));
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return !focusItem(session, "rowSubject", pages[2]).has_value(); }));
    ASSERT_TRUE(session.waitUntil([&] { return readerSubject() == pages[1] && pageLoaded(); })) << readerSubject();
    EXPECT_TRUE(noSectionHeard(from)) << "a move onto a formatted message:" << OrcaSpeech::shown(orca.said(from)) << "\n"
                                      << focusNow();

    from = orca.said().size();
    const auto switched = session.request({{"cmd", "appearance"}, {"window", main}, {"theme", "Corvane.Kit/Theme"}, {"mode", "dark"}});
    ASSERT_TRUE(switched.value("ok", false)) << switched.dump();
    ASSERT_TRUE(session.waitUntil(pageLoaded));
    EXPECT_TRUE(noSectionHeard(from)) << "a change of theme:" << OrcaSpeech::shown(orca.said(from)) << "\n" << focusNow();

    // The page's own focus is still heard once the person Tabs into it. Each Tab waits for what
    // Orca says of the control it reaches (a few say nothing).
    const auto saysMoreThanTheKey = [](const std::vector<std::string>& said) {
        return std::ranges::any_of(said, [](const std::string& line) { return !line.starts_with("tab"); });
    };
    std::vector<std::string> enteringThePage;
    for (int i = 0; i < 25 && !session.focused(main).in("readerPageLoaded"); ++i)
        enteringThePage = orca.afterKey("Tab", saysMoreThanTheKey, std::chrono::seconds(4));
    EXPECT_TRUE(session.focused(main).in("readerPageLoaded")) << focusNow();
    EXPECT_TRUE(saysMoreThanTheKey(enteringThePage)) << "the page's focus went unheard:" << OrcaSpeech::shown(enteringThePage);

    // Ctrl+Q from Settings › AI quits the app, as from the main window.
    keys.press("ctrl+comma");
    int settings = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "General")) >= 0; })) << session.logFile();
    ASSERT_TRUE(session.click(focusItem(session, "paneRow_ai")));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "AI") >= 0 && keys.activeWindow() == "AI"; }))
        << keys.activeWindow();
    const AppDesktop desktop(session);
    keys.press("ctrl+q");
    EXPECT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(30)))
        << "the app still runs 30 s after Ctrl+Q in Settings › AI: " << session.logFile();
    EXPECT_EQ(desktop.exitStatus().value_or(-1), 0) << "(128 + n: ended by signal n) " << session.logFile();
}

// Escape from a search, again and again while the open message's page loads: the keys go back to
// the list's row, whose own item the search's end hid, and Orca says the row, never the page.
TEST(FocusAfterAction, EscapeFromASearchHandsTheKeysBackToTheListsRow) {
    const std::string user = "jara";
    SignedInApp app(user, "focus-after-search", nlohmann::json{{"corvane.onboardingShown", true}}.dump(), OrcaSpeech::runBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    ImapFolder{app.env, user, "INBOX"}.clear();
    const std::vector<std::string> pages{"Search page one " + tag, "Search page two " + tag};
    for (const auto& subject : pages)
        submitThroughPostfix(app.env, user, session.home(), formattedMessage(app.env, user, subject, "The words of " + subject));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    ASSERT_TRUE(session.waitUntil([&] { return focusItem(session, "rowSubject", pages[0]) && focusItem(session, "rowSubject", pages[1]); }))
        << session.logFile();
    const int main = mainWindowIndex(session);
    const auto focusNow = [&] { return focusShown(session.focused(main)); };
    ASSERT_TRUE(session.click(focusItem(session, "rowSubject", pages[1])));
    ASSERT_TRUE(session.hover(nullptr));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("readerPageLoaded").empty(); })) << session.logFile();

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        keys.press("ctrl+f");
        ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("searchField"); })) << focusNow();
        ASSERT_TRUE(keys.type(round % 2 == 0 ? "page one" : "page two"));
        ASSERT_TRUE(session.waitUntil([&] { return focusProperty(session, main, "searchField", "text").is_string() &&
                                                   focusProperty(session, main, "searchField", "text").get<std::string>().size() >= 8; }));
        const auto from = orca.said().size();
        keys.press("Escape");
        EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("messageRow"); }, std::chrono::seconds(10))) << focusNow();
        const auto said = orca.waitFor(from, OrcaSpeech::saying("subject "), std::chrono::seconds(10));
        EXPECT_TRUE(OrcaSpeech::saying("subject ")(said)) << OrcaSpeech::shown(said);
        EXPECT_FALSE(OrcaSpeech::saying("section")(said)) << OrcaSpeech::shown(said);
        // The page's load the search's end started, waited out: the list keeps the keys.
        session.waitUntil([&] { return !session.itemsNamed("readerPageLoaded").empty(); });
        EXPECT_TRUE(session.focused(main).in("messageRow")) << focusNow();
    }
}

// The add-account sheet the welcome window opened over the main window: Cancel gives the keys
// back to the welcome window; in the wizard, Back onto the first step puts them on its first
// field (its own button is gone with the step), and Return on a focused security picker opens
// its list instead of running Continue.
TEST(FocusAfterAction, TheWelcomeSheetCancelsBackToWelcomeAndTheWizardKeepsItsKeysOnWhatShows) {
    const auto env = fixtures::MailServerEnv::load();
    const auto& user = env.user("jorin");
    ViewTestSession session(firstRunBesideOrca(env, "focus-after-action-welcome"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    FocusKeyboard keys{session, orca};
    const std::string welcomeTitle = "Welcome to Corvane";
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, welcomeTitle) >= 0 && keys.activeWindow() == welcomeTitle; }))
        << keys.activeWindow() << " " << session.logFile();
    const int welcome = windowIndex(session, welcomeTitle);
    const auto welcomeFocus = [&] { return keys.activeWindow() + ": " + focusShown(session.focused(welcome)); };

    // The accounts page, the address typed, Set Up… from the keyboard.
    ASSERT_TRUE(session.click(focusItem(session, "forwardButton")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "pageTitle") == std::vector<std::string>{"Add your first account"}; }));
    ASSERT_TRUE(session.click(focusItem(session, "emailField")));
    ASSERT_TRUE(keys.type(user.address));
    ASSERT_TRUE(session.waitUntil([&] { return !texts(session, "guideTitle").empty(); }));
    const auto openSheet = [&] {
        ASSERT_TRUE(keys.pressUntil("Tab", welcome, [&] { return session.focused(welcome).in("setUpButton"); })) << welcomeFocus();
        keys.press("Return");
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardCancel").empty(); })) << session.logFile();
    };
    ASSERT_NO_FATAL_FAILURE(openSheet());
    const int main = windowIndex(session, "Corvane");
    ASSERT_GE(main, 0);
    const auto mainFocus = [&] { return focusShown(session.focused(main)); };

    // Cancel, from the keyboard.
    ASSERT_TRUE(keys.pressUntil("Tab", main, [&] { return session.focused(main).in("wizardCancel"); })) << mainFocus();
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardCancel").empty(); }));
    EXPECT_TRUE(session.waitUntil([&] { return keys.activeWindow() == welcomeTitle && !session.focused(welcome).type.empty(); },
                                  std::chrono::seconds(20)))
        << welcomeFocus();

    // Again, the first step filled in, Continue, then Back from the keyboard.
    ASSERT_NO_FATAL_FAILURE(openSheet());
    ASSERT_TRUE(session.click(focusItem(session, "wizardName")));
    ASSERT_TRUE(keys.type("Jorin"));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "wizardName") == std::vector<std::string>{"Jorin"}; }));
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardPassword").empty(); }, std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(keys.pressUntil("Tab", main, [&] { return session.focused(main).in("wizardBack"); })) << mainFocus();
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardName").empty(); }));
    EXPECT_TRUE(session.waitUntil([&] { return session.focused(main).in("wizardName"); }, std::chrono::seconds(10))) << mainFocus();

    // On to the servers, shown field by field; Return on the focused IMAP security picker.
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardPassword").empty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(session.click(focusItem(session, "wizardPassword")));
    ASSERT_TRUE(keys.type(user.password));
    keys.press("Return");
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("serversToggle").empty(); }, std::chrono::seconds(60)))
        << session.logFile();
    if (session.itemsNamed("wizardImapSecurity").empty()) {
        ASSERT_TRUE(session.click(focusItem(session, "serversToggle")));
    }
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardImapSecurity").empty(); }));
    ASSERT_TRUE(keys.pressUntil("Tab", main, [&] { return session.focused(main).in("wizardImapSecurity"); })) << mainFocus();
    keys.press("Return");
    EXPECT_TRUE(session.waitUntil([&] { return focusProperty(session, main, "wizardImapSecurity", "down") == true; },
                                  std::chrono::seconds(10)))
        << "the picker's list did not open";
    EXPECT_FALSE(session.itemsNamed("wizardImapHost").empty()) << "Return ran Continue";
    EXPECT_TRUE(session.focused(main).in("wizardImapSecurity")) << mainFocus();
}

}  // namespace
}  // namespace corvane::testing
