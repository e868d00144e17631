// The main window's palettes against the harness's servers, used the way a person uses them: keys
// into the command palette to switch the middle column, and a message moved through the move
// palette, then found in the folder it went to; ticked rows put the bulk panel in the reader column.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "SignedInApp.h"
#include "ServerMail.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;

const char* kPaletteUser = "nora";

// The app signed in as the palette tests' own server user, past the welcome window, with
// `defaults` as its settings file.
struct PaletteApp : SignedInApp {
    PaletteApp(const std::string& name, const std::string& defaults)
        : SignedInApp(kPaletteUser, name, defaults) {}
    // A snapshot of the main window in light and dark, named `name`.
    bool snapshot(const std::string& name) {
        return session
            .request({{"cmd", "snapshot"}, {"window", 0}, {"name", name}, {"folder", options.outputDirectory.string()},
                      {"theme", "Corvane.Kit/Theme"}})
            .value("ok", false);
    }

};

TEST(MainWindowPalettes, KeysRunCommandsAndTheMovePaletteMovesOnTheServer) {
    PaletteApp app("main-window-palettes", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    const auto& env = app.env;
    const auto& account = app.account;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string keep = "Harbour visit " + tag;
    const std::string moving = "Garden plans " + tag;
    for (const auto& subject : {keep, moving}) sendThroughPostfix(env, kPaletteUser, session.home(), subject, "About " + subject + ".");

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", keep) && shows(session, "rowSubject", moving); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const int main = 0;

    // Ctrl+K, a few letters, Down past the search row, Return: the Outbox takes the list's place.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.type("outbox", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandRow_go-outbox").empty(); }));
    EXPECT_FALSE(session.itemsNamed("commandRow_search-mail").empty()) << "typed text offers a mail search first";
    EXPECT_TRUE(app.snapshot("CommandPalette"));
    ASSERT_TRUE(session.key("Down", main));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("outboxView").empty(); }))
        << session.logFile();
    EXPECT_TRUE(session.itemsNamed("commandPalette").empty());
    EXPECT_FALSE(shows(session, "rowSubject", keep));

    // Escape closes the palette and runs nothing; then back to the inbox the same way.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("commandPalette").empty(); }));
    EXPECT_FALSE(session.itemsNamed("outboxView").empty());
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.type("inbox", main));
    const auto inboxRow = "commandRow_box-" + account.id.string() + "-INBOX";
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed(inboxRow).empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed(inboxRow).front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", moving); })) << session.logFile();

    // Ctrl+A ticks every row: the bulk panel takes the reader's place.
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == keep) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", keep); }));
    ASSERT_TRUE(session.key("Ctrl+A", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("bulkSelectionPanel").empty(); })) << session.logFile();
    EXPECT_TRUE(session.itemsNamed("readerSubject").empty());
    EXPECT_TRUE(app.snapshot("BulkPanel"));

    // Select a message, Move to Folder… in the toolbar, type, Return: it leaves the list.
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == moving) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", moving); }));
    ASSERT_FALSE(session.itemsNamed("toolbar_move").empty());
    ASSERT_TRUE(session.click(session.itemsNamed("toolbar_move").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); })) << session.logFile();
    EXPECT_FALSE(session.itemsNamed("folderRow_Archive").empty());
    ASSERT_TRUE(session.type("archi", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("folderRow_Trash").empty(); }));
    EXPECT_TRUE(app.snapshot("MovePalette"));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("movePalette").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] { return !shows(session, "rowSubject", moving); })) << session.logFile();
    EXPECT_TRUE(shows(session, "rowSubject", keep));

    // The Archive folder, opened through the palette, holds it once the server has it.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.type("archive", main));
    const auto archiveRow = "commandRow_box-" + account.id.string() + "-Archive";
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed(archiveRow).empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed(archiveRow).front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", moving); }, std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_FALSE(shows(session, "rowSubject", keep));
}

// A visible item showing exactly `text` (menus carry no object names).
std::optional<viewtest::ViewItem> itemShowing(ViewTestSession& session, const std::string& text) {
    for (const auto& item : session.itemsShowing(text))
        if (item.text == text) return item;
    return std::nullopt;
}

std::string savedDefaults(ViewTestSession& session) {
    std::ifstream file(session.configHome() / "Corvane" / "Defaults.json");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(MainWindowPalettes, TheToolbarAndColumnWidthsAreKeptAcrossLaunchesAndJunkReadsWithItsNote) {
    PaletteApp app("main-window-toolbar", R"({"corvane.onboardingShown": true, "corvane.main": ["archive", "commands"], "CorvaneMainColumns": ["300", "400"]})");
    auto& session = app.session;
    const auto& env = app.env;
    const auto& account = app.account;
    const std::string junk = "Prize waiting " + Uuid::random().string().substr(0, 6);
    sendThroughPostfix(env, kPaletteUser, session.home(), junk, "Claim it now.");

    auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", junk); })) << session.logFile();
    EXPECT_FALSE(session.itemsNamed("toolbar_commands").empty()) << "the saved arrangement";
    EXPECT_TRUE(session.itemsNamed("toolbar_move").empty());
    // The column widths kept from an earlier run.
    ASSERT_FALSE(session.itemsNamed("sidebarPane").empty());
    EXPECT_EQ(session.itemsNamed("sidebarPane").front().width, 300);
    EXPECT_EQ(session.itemsNamed("listPane").front().width, 400);

    // View ▸ Customize Toolbar…: add Move to Junk, remove Command Bar, Done.
    const auto view = itemShowing(session, "&View");
    ASSERT_TRUE(view);
    ASSERT_TRUE(session.click(*view));
    ASSERT_TRUE(session.waitUntil([&] { return itemShowing(session, "Customize Toolbar…").has_value(); }));
    ASSERT_TRUE(session.click(itemShowing(session, "Customize Toolbar…")));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("add_junk").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("add_junk").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("shownItem_junk").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("remove_commands").front()));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("shownItem_commands").empty(); }));
    EXPECT_TRUE(app.snapshot("CustomizeToolbar"));
    ASSERT_TRUE(session.click(session.itemsNamed("customizeDone").front()));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("toolbarCustomizeSheet").empty(); }));
    EXPECT_TRUE(session.itemsNamed("toolbar_commands").empty());
    EXPECT_NE(savedDefaults(session).find("\"junk\""), std::string::npos) << savedDefaults(session);

    // The new button moves the selected message to Junk; opened there, it reads with the note.
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == junk) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", junk); }));
    ASSERT_TRUE(session.click(session.itemsNamed("toolbar_junk").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !shows(session, "rowSubject", junk); })) << session.logFile();
    ASSERT_TRUE(session.key("Ctrl+K", 0));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }));
    ASSERT_TRUE(session.type("junk", 0));
    const auto junkRow = "commandRow_box-" + account.id.string() + "-Junk";
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed(junkRow).empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed(junkRow).front()));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", junk); })) << session.logFile();
    for (const auto& item : session.itemsNamed("rowSubject")) {
        if (item.text == junk) {
            ASSERT_TRUE(session.click(item));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("junkBar").empty(); })) << session.logFile();
    EXPECT_TRUE(app.snapshot("JunkReader"));

    // The next launch shows the arrangement made here.
    session.stop();
    failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("toolbar_junk").empty(); })) << session.logFile();
    EXPECT_TRUE(session.itemsNamed("toolbar_commands").empty());
    EXPECT_FALSE(session.itemsNamed("toolbar_archive").empty());
}

const char* kCatalogueUser = "uwe";

// The first visible item whose object name starts with `prefix`.
std::optional<viewtest::ViewItem> itemNamedLike(ViewTestSession& session, const std::string& prefix) {
    for (const auto& item : session.items())
        if (item.objectName.starts_with(prefix)) return item;
    return std::nullopt;
}

std::optional<viewtest::ViewItem> namedShowing(ViewTestSession& session, const std::string& objectName,
                                               const std::string& text) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text == text) return item;
    return std::nullopt;
}

// The app signed in as the catalogue tests' user, with one message in the Inbox whose subject is
// `subject` and a tag of this run; start() waits for its row.
struct CatalogueApp : SignedInApp {
    CatalogueApp(const std::string& name, const std::string& defaults, const std::string& subjectStart)
        : SignedInApp(kCatalogueUser, name, defaults), subject(subjectStart + " " + tag) {}
    void start() {
        sendThroughPostfix(env, kCatalogueUser, session.home(), subject, "See you there at ten.");
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", subject); }, std::chrono::seconds(60)))
            << session.logFile();
        main = mainWindowIndex(session);
        ASSERT_GE(main, 0);
    }
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::string subject;
    int main = -1;
};

// Opens the palette on the main window and types `text`.
void paletteTyping(ViewTestSession& session, int main, const std::string& text) {
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.type(text, main));
}

// A template written in Settings › Templates is in the palette at once, and Return on it opens a
// compose window with its subject; with a message open, "Open in New Window" gives the message
// its own window.
TEST(MainWindowPalettes, ATemplateFromSettingsStartsAMessageAndOpenInNewWindowOpensTheMessage) {
    CatalogueApp app("palette-catalogue", R"({"corvane.onboardingShown": true})", "Lighthouse tour");
    ASSERT_NO_FATAL_FAILURE(app.start());
    auto& session = app.session;
    const int main = app.main;
    const std::string& subject = app.subject;
    const std::string templateName = "Ferry timetable " + app.tag;
    const std::string templateSubject = "Ferry times for the weekend " + app.tag;

    // Settings › Writing › Templates: a new template, named and written as a person does.
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0);
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_writing").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("editTemplates").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("editTemplates").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("templateEditor").empty(); })) << session.logFile();
    const auto rowsBefore = session.itemsNamed("templateRow").size();
    ASSERT_TRUE(session.click(session.itemsNamed("addTemplate").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateRow").size() == rowsBefore + 1; }));
    for (const auto& [field, text] : {std::pair<std::string, std::string>{"templateName", templateName},
                                      {"templateSubject", templateSubject},
                                      {"templateBody", "The ferry leaves at nine."}}) {
        ASSERT_TRUE(session.click(session.itemsNamed(field).at(0)));
        ASSERT_TRUE(session.key("Ctrl+A", settings));
        ASSERT_TRUE(session.type(text, settings));
    }
    ASSERT_TRUE(session.waitUntil([&] { return namedShowing(session, "templateRow", templateName).has_value(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("templatesDone").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateEditor").empty(); }));

    // Ctrl+K, the template's name, Down past the search row, Return: a compose window with its subject.
    ASSERT_NO_FATAL_FAILURE(paletteTyping(session, main, "ferry timetable"));
    ASSERT_TRUE(session.waitUntil([&] { return itemNamedLike(session, "commandRow_template-").has_value(); }))
        << session.logFile();
    EXPECT_FALSE(session.grab("palette-template", main).empty());
    ASSERT_TRUE(session.key("Down", main));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "subjectField", templateSubject); }))
        << ::testing::PrintToString(texts(session, "subjectField")) << " " << session.logFile();
    EXPECT_TRUE(session.itemsNamed("commandPalette").empty());

    // The message selected and shown, then "Open in New Window" from the palette. The compose
    // window is in front: the click goes to the main window's row itself.
    const auto rows = texts(session, "rowSubject");
    const auto at = std::ranges::find(rows, subject);
    ASSERT_NE(at, rows.end());
    ASSERT_TRUE(session.request({{"cmd", "click"}, {"objectName", "rowSubject"}, {"index", at - rows.begin()}})
                    .value("ok", false));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", subject); })) << session.logFile();
    ASSERT_NO_FATAL_FAILURE(paletteTyping(session, main, "open in new window"));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandRow_openWindow").empty(); }))
        << session.logFile();
    ASSERT_TRUE(session.key("Down", main));
    ASSERT_TRUE(session.key("Return", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("messageWindowToolbar").empty(); }))
        << session.logFile();
    EXPECT_GE(windowIndex(session, subject), 0);
}

// A new message from a template with blanks: the sheet asks for the one nobody knows, the date
// goes in by itself, and the window opens on the filled subject and body, titled with that subject.
TEST(MainWindowPalettes, ANewMessageFromATemplateFillsItsBlanksAndIsTitledWithTheFilledSubject) {
    CatalogueApp app("palette-template-blanks", R"({"corvane.onboardingShown": true})", "Harbour walk");
    const std::string templateName = "Weekly notes " + app.tag;
    std::filesystem::create_directories(app.session.dataHome() / "Corvane");
    std::ofstream(app.session.dataHome() / "Corvane" / "Templates.json")
        << nlohmann::json::array({{{"id", Uuid::random().string()},
                                   {"name", templateName},
                                   {"subject", "Notes of {{date}}"},
                                   {"body", "Hi {{first_name}},\n\nhere are the notes of {{date}}."}}})
               .dump();
    ASSERT_NO_FATAL_FAILURE(app.start());
    auto& session = app.session;

    ASSERT_NO_FATAL_FAILURE(paletteTyping(session, app.main, "weekly notes"));
    ASSERT_TRUE(session.waitUntil([&] { return itemNamedLike(session, "commandRow_template-").has_value(); }))
        << session.logFile();
    ASSERT_TRUE(session.key("Down", app.main));
    ASSERT_TRUE(session.key("Return", app.main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateBlankField").size() == 2; }))
        << session.logFile();
    const auto blanks = session.itemsNamed("templateBlankField");
    EXPECT_FALSE(blanks[0].text.value_or("").empty()) << "the date is known";
    ASSERT_TRUE(session.click(blanks[1]));
    ASSERT_TRUE(session.type("Bob", blanks[1].window));
    EXPECT_FALSE(session.grab("template-blanks-sheet", blanks[1].window).empty());
    ASSERT_TRUE(session.click(session.itemsNamed("templateInsert").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateFillSheet").empty(); }));

    const auto subject = texts(session, "subjectField");
    ASSERT_EQ(subject.size(), 1u);
    EXPECT_TRUE(subject[0].starts_with("Notes of ") && subject[0].find("{{") == std::string::npos) << subject[0];
    EXPECT_TRUE(session.waitUntil([&] { return windowIndex(session, subject[0]) >= 0; })) << "titled with the filled subject";
    const auto body = texts(session, "bodyField");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_TRUE(body[0].starts_with("Hi Bob,")) << body[0];
    EXPECT_EQ(body[0].find("{{"), std::string::npos) << body[0];
    EXPECT_NE(body[0].find(subject[0].substr(std::string("Notes of ").size())), std::string::npos) << body[0];
    EXPECT_FALSE(session.grab("template-filled", windowIndex(session, subject[0])).empty());
}

// The search's operator menu, made while the app is light, turns dark with the window when the
// appearance changes while the app runs: its entries read in the dark palette's text colour.
TEST(MainWindowPalettes, TheSearchOperatorMenuTakesTheDarkPaletteAfterALiveSwitch) {
    CatalogueApp app("palette-operator-menu", R"({"corvane.onboardingShown": true, "tandrel.appearance": "light"})",
                     "Kite festival");
    ASSERT_NO_FATAL_FAILURE(app.start());
    auto& session = app.session;
    const int main = app.main;
    ASSERT_TRUE(session.click(session.itemsNamed("searchField").at(0)));
    ASSERT_TRUE(session.type("kite " + app.tag, main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("searchOperatorMenuButton").empty(); }))
        << session.logFile();

    // Every choice of the open menu reads in the application palette's text colour; the menu
    // grabbed as `name`.
    const auto expectMenuInPalette = [&](const std::string& name) {
        const std::string text = session.request({{"cmd", "palette"}}).value("text", "");
        std::size_t checked = 0;
        for (const auto& entry : session.items()) {
            if (!entry.objectName.starts_with("operatorKeyword_") && !entry.objectName.starts_with("operatorShowOnly_"))
                continue;
            EXPECT_EQ(labelColor(session, entry), text) << name << ": " << entry.objectName;
            ++checked;
        }
        EXPECT_GT(checked, 4u) << name;
        EXPECT_FALSE(session.grab("search-operator-menu-" + name, main).empty());
    };
    const auto openMenu = [&] {
        ASSERT_TRUE(session.click(session.itemsNamed("searchOperatorMenuButton").at(0)));
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("operatorKeyword_subject:").empty(); }));
    };
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(expectMenuInPalette("light"));
    const std::string lightText = session.request({{"cmd", "palette"}}).value("text", "");

    // Switched while the menu is open: it turns dark where it is, and again when it opens anew.
    const auto switched = session.request(
        {{"cmd", "appearance"}, {"window", main}, {"theme", "Corvane.Kit/Theme"}, {"mode", "dark"}});
    ASSERT_TRUE(switched.value("ok", false)) << switched.dump();
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.request({{"cmd", "palette"}}).value("text", "") != lightText; }));
    ASSERT_NO_FATAL_FAILURE(expectMenuInPalette("dark"));
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("operatorKeyword_subject:").empty(); }));
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(expectMenuInPalette("dark-reopened"));
}

// The command names of the palette's rows a person sees, top to bottom.
std::vector<std::string> commandRowsInSight(ViewTestSession& session) {
    std::vector<viewtest::ViewItem> rows;
    for (const auto& item : session.items())
        if (item.objectName.starts_with("commandRow_")) rows.push_back(item);
    std::ranges::stable_sort(rows, {}, &viewtest::ViewItem::y);
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.objectName);
    return names;
}

// The palette's rows stay built while it shows: a ranking shorter than the last shows its own rows
// and none of those it dropped, taking the letters back shows the first rows again as they were,
// and the arrows keep the highlighted row in sight past either edge of the list.
TEST(MainWindowPalettes, TheCommandListShowsOnlyItsRankingAndKeepsTheHighlightInSight) {
    CatalogueApp app("palette-command-list", R"({"corvane.onboardingShown": true})", "Glider club");
    ASSERT_NO_FATAL_FAILURE(app.start());
    auto& session = app.session;
    const int main = app.main;
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return commandRowsInSight(session).size() >= 6; })) << session.logFile();
    const auto unscrolled = commandRowsInSight(session);

    ASSERT_TRUE(session.type("zqxj", main));
    ASSERT_TRUE(session.waitUntil([&] { return commandRowsInSight(session) == std::vector<std::string>{"commandRow_search-mail"}; }))
        << ::testing::PrintToString(commandRowsInSight(session));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.key("BackSpace", main));
    ASSERT_TRUE(session.waitUntil([&] { return commandRowsInSight(session) == unscrolled; }))
        << ::testing::PrintToString(commandRowsInSight(session)) << " against " << ::testing::PrintToString(unscrolled);

    // Down past the bottom edge scrolls the list; Up as often brings its top back.
    const int steps = int(unscrolled.size()) + 2;
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(session.key("Down", main));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto rows = commandRowsInSight(session);
        return !rows.empty() && std::ranges::find(rows, unscrolled.front()) == rows.end();
    })) << ::testing::PrintToString(commandRowsInSight(session));
    EXPECT_GE(commandRowsInSight(session).size() + 2, unscrolled.size()) << "the scrolled list is as full as before";
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(session.key("Up", main));
    ASSERT_TRUE(session.waitUntil([&] { return commandRowsInSight(session) == unscrolled; }))
        << ::testing::PrintToString(commandRowsInSight(session));
}

}  // namespace
}  // namespace corvane::testing
