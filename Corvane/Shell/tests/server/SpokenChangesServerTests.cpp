// What Orca itself says of the changes a person makes from the keyboard, against the harness's
// Dovecot: a toast once and never again as it goes, a palette's and the snooze picker's highlight
// alone, a move's toast after the list that takes the keys back, the search's count, a filter
// chip's, a search chip's, a switch's and a theme's state, a combo box's and a spin box's new value,
// a toolbar button's new title, a new recipient, a menu or a question as it opens, and the set-up
// wizard's steps and failed test; what a control holds (a value, a chosen segment or tab, a range)
// as it is reached; and the list's count of its rows, a row's unread state and a group's fold.
// Each is read from Orca's log ("SPEECH OUTPUT") and waited for; only the absence of an empty
// repeat is waited out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "AtspiTree.h"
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

// One plain message in the user's Inbox, as delivery would leave it, already read unless `flags`
// say otherwise (marking a message read as the list reaches it floods Orca with changes, and a
// flooded Orca drops all but the focus); `headers` end the header, a reply's references.
void spokenChangesDeliver(const fixtures::MailServerEnv& env, const std::string& user, const std::string& subject,
                          const std::string& id, std::time_t when, const std::string& headers = "",
                          const std::string& flags = "S") {
    fixtures::MaildirDrop(env, user).make().intoCur(
        "From: Eva Ernst <eva@example.test>\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
            "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" + id + "@example.test>\r\n" +
            headers + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + subject + ".\r\n",
        when, flags);
}

// Holds once a line said is exactly `line`.
OrcaSpeech::Heard sayingLine(const std::string& line) {
    return [line](const Said& said) { return std::ranges::find(said, line) != said.end(); };
}

// A state said on its own line, or ending the line that says the control as a click gives it the
// focus (which of the two Orca hears first depends on how busy it is).
OrcaSpeech::Heard sayingState(const std::string& state) {
    return [state](const Said& said) {
        return std::ranges::any_of(said, [&](const std::string& line) {
            if (line == state) return true;
            if (!line.ends_with(" " + state + ".")) return false;
            return state.starts_with("not ") || !line.ends_with(" not " + state + ".");
        });
    };
}

// Holds once lines said contain each of `words`, one line after the other.
OrcaSpeech::Heard sayingInOrder(const std::vector<std::string>& words) {
    return [words](const Said& said) {
        auto at = said.begin();
        for (const auto& word : words) {
            at = std::ranges::find_if(at, said.end(),
                                      [&](const std::string& line) { return line.find(word) != std::string::npos; });
            if (at == said.end()) return false;
            ++at;
        }
        return true;
    };
}

// An announcement with nothing in it: a notification shown again as its view went.
bool holdsEmptyNotification(const Said& said) {
    return std::ranges::any_of(said, [](const std::string& line) { return line == "notification." || line == "notification"; });
}

// Said with the window or a dialog around it.
bool holdsSurroundings(const Said& said) {
    return std::ranges::any_of(said, [](const std::string& line) {
        return line.find("dialog") != std::string::npos || line.find("Corvane") != std::string::npos;
    });
}

// The items whose object names start with `prefix`, top to bottom.
std::vector<ViewItem> spokenChangesRows(ViewTestSession& session, const std::string& prefix) {
    std::vector<ViewItem> rows;
    for (const auto& item : session.items())
        if (item.objectName.starts_with(prefix)) rows.push_back(item);
    std::ranges::stable_sort(rows, {}, &ViewItem::y);
    return rows;
}

// The app with Orca beside it, its keys pressed through the X server as a person's are.
struct SpokenApp {
    SpokenApp(const std::string& user, const std::string& name, int messages)
        : app(user, name, nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
              [](ViewTestSession::Options& o) { OrcaSpeech::runBeside(o); }),
          session(app.session),
          desktop(app.session) {
        const std::time_t now = std::time(nullptr);
        for (int i = 0; i < messages; ++i) {
            subjects.push_back("Spoken " + std::to_string(i) + " " + tag);
            spokenChangesDeliver(app.env, user, subjects.back(), "spoken-" + std::to_string(i) + "-" + tag,
                                 now - 100 - static_cast<std::time_t>(i) * 60);
        }
    }

    // Started, its rows shown and the first one holding the keys.
    void start() {
        const auto failed = session.start();
        ASSERT_FALSE(failed) << *failed;
        orca = std::make_unique<OrcaSpeech>(session);
        ASSERT_TRUE(session.waitUntil([&] { return row(subjects.front()).has_value(); }, std::chrono::seconds(60)))
            << session.logFile();
        // The list has the keys from the start (the first key may only say the row it is on):
        // down to the second row and back, each row said.
        Said said;
        for (int presses = 0; presses < 3 && !OrcaSpeech::saying("subject " + subjects.at(1))(said); ++presses)
            said = key("Down", OrcaSpeech::saying("subject "));
        ASSERT_TRUE(OrcaSpeech::saying("subject " + subjects.at(1))(said)) << OrcaSpeech::shown(said);
        said = key("Up", OrcaSpeech::saying("subject " + subjects.front()));
        ASSERT_TRUE(OrcaSpeech::saying("subject " + subjects.front())(said)) << OrcaSpeech::shown(said);
    }

    std::optional<ViewItem> row(const std::string& subject) {
        for (const auto& found : session.itemsNamed("rowSubject"))
            if (found.text == subject) return found;
        return std::nullopt;
    }

    // A key Orca logs as handled: what it said since, once `heard` holds.
    Said key(const std::string& key, const OrcaSpeech::Heard& heard) { return orca->afterKey(key, heard); }
    // A key Orca never logs (the app takes Alt+F and the Menu key before they are passed on),
    // pressed all the same: what was said since, once `heard` holds.
    Said unloggedKey(const std::string& key, const OrcaSpeech::Heard& heard) {
        const auto from = orca->said().size();
        EXPECT_TRUE(desktop.onSession("xdotool key --clearmodifiers " + key)) << key;
        return orca->waitFor(from, heard);
    }
    // Text typed through the X server; back once Orca has echoed each character.
    void type(const std::string& text) {
        const auto from = orca->said().size();
        EXPECT_TRUE(desktop.onSession("xdotool type --delay 40 '" + text + "'"));
        orca->waitFor(from, [&](const Said& said) { return said.size() >= text.size(); });
    }
    bool gone(const std::string& objectName) {
        return session.waitUntil([&] { return session.itemsNamed(objectName).empty(); });
    }
    // What a click on the item of this name made Orca say, once `heard` holds.
    Said click(const std::string& objectName, const OrcaSpeech::Heard& heard, int window = -1) {
        std::optional<ViewItem> found;
        EXPECT_TRUE(session.waitUntil([&] {
            for (const auto& item : session.itemsNamed(objectName))
                if (window < 0 || item.window == window) found = item;
            return found.has_value();
        })) << objectName;
        const auto from = orca->said().size();
        EXPECT_TRUE(session.click(found)) << objectName;
        return orca->waitFor(from, heard);
    }

    SignedInApp app;
    ViewTestSession& session;
    AppDesktop desktop;
    const std::string tag = Uuid::random().string().substr(0, 6);
    std::vector<std::string> subjects;
    std::unique_ptr<OrcaSpeech> orca;
};

// Each case a key and what Orca must say after it; `unlogged`: a key Orca doesn't log.
struct SpokenStep {
    std::string what, key;
    OrcaSpeech::Heard heard;
    bool unlogged = false;
};

void runSpokenSteps(SpokenApp& spoken, const std::vector<SpokenStep>& steps) {
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto said = step.unlogged ? spoken.unloggedKey(step.key, step.heard) : spoken.key(step.key, step.heard);
        EXPECT_TRUE(step.heard(said)) << OrcaSpeech::shown(said);
        EXPECT_FALSE(holdsEmptyNotification(said)) << OrcaSpeech::shown(said);
    }
}

// Presses `key` until Orca names a control with `words`; what it said then.
Said spokenChangesReach(SpokenApp& spoken, const std::string& key, const std::string& words) {
    // A stop is said with its role: a line naming a button (a radio button, a check box's
    // neighbours) ends it.
    const auto stop = [](const Said& said) {
        return std::ranges::any_of(said, [](const std::string& line) {
            for (const char* role : {"button", "check box", "text", "panel", "list", "label"})
                if (line.find(role) != std::string::npos) return true;
            return false;
        });
    };
    Said reached;
    for (int presses = 0; presses < 12 && !OrcaSpeech::saying(words)(reached); ++presses) reached = spoken.key(key, stop);
    return reached;
}

// A toast is said once: neither its going (as its time runs out or Undo takes it) nor anything
// later shows its announcement again. A highlight moved in the move palette, the command palette
// or the snooze picker says the row alone, without the window and the dialog it sits in; and a
// move's toast is said after the list that takes the keys back, not cut off by it.
TEST(SpokenChanges, ToastsOnceAndEachHighlightAloneAfterAnyFocusChange) {
    SpokenApp spoken("hedda", "spoken-toasts", 6);
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;
    auto& orca = *spoken.orca;

    for (const std::string how : {"runs out", "undone"}) {
        SCOPED_TRACE(how);
        const auto archived = spoken.key("e", OrcaSpeech::saying("notification Archived \u201C"));
        ASSERT_TRUE(OrcaSpeech::saying("notification Archived \u201C")(archived)) << OrcaSpeech::shown(archived);
        const auto mark = orca.said().size();
        const auto undoing = orca.logEnd();
        if (how == "undone") {
            EXPECT_TRUE(spoken.desktop.onSession("xdotool key --clearmodifiers ctrl+z"));
        }
        ASSERT_TRUE(spoken.gone("undoToast")) << session.logFile();
        // What the going, or the time after it, makes Orca say.
        const auto after = orca.waitFor(mark, holdsEmptyNotification, std::chrono::seconds(12));
        EXPECT_FALSE(holdsEmptyNotification(after)) << OrcaSpeech::shown(after);
        // The row put back takes its place without the focus passing through another row on the
        // way: each row the focus passes is told to a screen reader, which must keep up. Orca's log
        // cuts a long name short ("… (...) "), each at its own length.
        const auto told = orca.focusesToldSince(undoing);
        const auto sameRow = [](std::string a, std::string b) {
            for (auto* name : {&a, &b})
                if (const auto cut = name->find(" (...)"); cut != std::string::npos) name->resize(cut);
            const auto shorter = std::min(a.size(), b.size());
            return shorter > 0 && a.compare(0, shorter, b, 0, shorter) == 0;
        };
        for (const auto& focus : told)
            EXPECT_TRUE(focus.role != "list item" || sameRow(focus.name, told.back().name))
                << "the focus passed through the row '" << focus.name << "' on its way to '" << told.back().name << "'";
        // On to the next row for the next round.
        const auto next = spoken.key("Down", OrcaSpeech::saying("subject "));
        EXPECT_TRUE(OrcaSpeech::saying("subject ")(next)) << OrcaSpeech::shown(next);
    }

    // Down lands on the row `landsOn` (the snooze picker starts with none highlighted): a folder
    // says its name, a snooze time its title and date.
    struct Highlight {
        std::string what, opens, opened, typed, rows;
        std::size_t landsOn = 1;
        std::string landed;  // when the probe shows no row text
    };
    const std::vector<Highlight> highlights{
        {"the move palette", "v", "to folder dialog", "", "folderRow_", 1, ""},
        {"the command palette", "ctrl+k", "Command Bar dialog", "outbox", "commandRow_", 1, "notification Outbox"},
        {"the snooze picker", "h", "Type when", "", "whenPresetTitle", 0, ""},
    };
    for (const auto& h : highlights) {
        SCOPED_TRACE(h.what);
        const auto opened = spoken.key(h.opens, OrcaSpeech::saying(h.opened));
        ASSERT_TRUE(OrcaSpeech::saying(h.opened)(opened)) << OrcaSpeech::shown(opened);
        if (!h.typed.empty()) spoken.type(h.typed);
        std::vector<ViewItem> rows;
        ASSERT_TRUE(session.waitUntil([&] { return (rows = spokenChangesRows(session, h.rows)).size() >= 2; }))
            << session.logFile();
        const std::string landed = !h.landed.empty()        ? h.landed
                                   : h.rows == "folderRow_" ? "notification " + rows[h.landsOn].objectName.substr(h.rows.size())
                                                            : "notification " + rows[h.landsOn].text.value_or("") + ", ";
        const auto moved = spoken.key("Down", OrcaSpeech::saying(landed));
        EXPECT_TRUE(OrcaSpeech::saying(landed)(moved)) << OrcaSpeech::shown(moved);
        EXPECT_FALSE(holdsSurroundings(moved)) << OrcaSpeech::shown(moved);
        spoken.key("Escape", OrcaSpeech::saying("subject "));
    }

    // The snooze picker's steppers: each is said with what it sets, Tab goes from one to the
    // next (their arrows are for the pointer), and Up says the new value.
    const auto picker = spoken.key("h", OrcaSpeech::saying("Type when"));
    ASSERT_TRUE(OrcaSpeech::saying("Type when")(picker)) << OrcaSpeech::shown(picker);
    const auto day = spokenChangesReach(spoken, "Tab", "Day, ");
    ASSERT_TRUE(OrcaSpeech::saying("Day, ")(day)) << OrcaSpeech::shown(day);
    runSpokenSteps(spoken, {
                               {"the hour", "Tab", OrcaSpeech::saying("Hour, ")},
                               {"an hour later", "Up", OrcaSpeech::saying("notification ")},
                               {"the minute", "Tab", OrcaSpeech::saying("Minute, ")},
                           });
    spoken.key("Escape", OrcaSpeech::saying("subject "));

    // A move's toast follows the list's speech as the list takes the keys back.
    const auto opened = spoken.key("v", OrcaSpeech::saying("to folder dialog"));
    ASSERT_TRUE(OrcaSpeech::saying("to folder dialog")(opened)) << OrcaSpeech::shown(opened);
    spoken.type("Archive");
    ASSERT_TRUE(session.waitUntil([&] { return spokenChangesRows(session, "folderRow_").size() == 1; }));
    const auto moved = spoken.key("Return", [](const Said& said) {
        return OrcaSpeech::saying("subject ")(said) && OrcaSpeech::saying("notification Moved \u201C")(said);
    });
    EXPECT_TRUE(sayingInOrder({"subject ", "notification Moved \u201C"})(moved)) << OrcaSpeech::shown(moved);
    EXPECT_TRUE(OrcaSpeech::saying("\u201D to \u201CArchive\u201D")(moved)) << OrcaSpeech::shown(moved);
}

// A palette is named by its title alone (not with its footer's keys) and says the row Return
// runs as the typed text changes it, the search row first; the sheet a command opens takes the
// keys from the palette, the list behind never saying itself between; a compose window opened
// with its key is said by its title.
TEST(SpokenChanges, APaletteSaysTheRowReturnRunsAndWhatItOpensTakesTheKeys) {
    SpokenApp spoken("hedda", "spoken-palette", 2);
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;
    auto& orca = *spoken.orca;
    const int main = mainWindowIndex(session);

    const auto opened = spoken.key("ctrl+k", sayingInOrder({"Command Bar dialog", "Type to filter"}));
    EXPECT_TRUE(sayingLine("Command Bar dialog")(opened)) << OrcaSpeech::shown(opened);
    EXPECT_FALSE(OrcaSpeech::saying("Arrow")(opened)) << OrcaSpeech::shown(opened);
    auto from = orca.said().size();
    spoken.type("add");
    const auto topRow = OrcaSpeech::saying("notification Search Mail for \u201Cadd\u201D");
    const auto typed = orca.waitFor(from, topRow);
    EXPECT_TRUE(topRow(typed)) << OrcaSpeech::shown(typed);
    const auto down = spoken.key("Down", OrcaSpeech::saying("notification Add Account\u2026"));
    ASSERT_TRUE(OrcaSpeech::saying("notification Add Account\u2026")(down)) << OrcaSpeech::shown(down);

    from = orca.said().size();
    spoken.key("Return", sayingLine("return "));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("wizardName").empty(); })) << session.logFile();
    // What the palette's going makes Orca say, waited out.
    const auto behind = orca.waitFor(from, OrcaSpeech::saying("List with"), std::chrono::seconds(5));
    EXPECT_FALSE(OrcaSpeech::saying("List with")(behind)) << OrcaSpeech::shown(behind);
    EXPECT_FALSE(OrcaSpeech::saying("subject ")(behind)) << OrcaSpeech::shown(behind);
    EXPECT_FALSE(session.focused(main).in("listPane")) << "the keys went back to the list";
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(spoken.gone("wizardName"));
    spoken.orca->waitFor(from, OrcaSpeech::saying("subject "));

    // A new message from its key, pressed through the X server: the window's title, then the field.
    from = orca.said().size();
    const auto compose = spoken.unloggedKey("ctrl+n", OrcaSpeech::saying("To text"));
    EXPECT_TRUE(sayingInOrder({"New Message", "To text"})(compose)) << OrcaSpeech::shown(compose);
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") >= 0; }));
    EXPECT_TRUE(session.key("Escape", windowIndex(session, "New Message")));
    EXPECT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") < 0; })) << session.logFile();
}

// The search's count once its results are in, a filter chip's state as Space chooses it, and a
// menu as it opens from the keyboard (the row's Menu key), with the entry that has the keys.
TEST(SpokenChanges, TheSearchCountAChipsStateAndEachMenuAsItOpens) {
    SpokenApp spoken("ines", "spoken-search-menus", 4);
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;

    spoken.key("slash", OrcaSpeech::saying("Search"));
    const auto from = spoken.orca->said().size();
    spoken.type(spoken.tag);
    const auto counted = spoken.orca->waitFor(from, sayingLine("notification 4 results."));
    EXPECT_TRUE(sayingLine("notification 4 results.")(counted)) << OrcaSpeech::shown(counted);
    EXPECT_EQ(texts(session, "searchStatus"), std::vector<std::string>{"4 results"});
    // A show-only chip of the search, back from its results, keeps the keys as Space or Return
    // turns it on or off, and says its new state.
    const auto found = spoken.orca->said().size();
    ASSERT_TRUE(session.click(spoken.row(spoken.subjects.front())));
    spoken.orca->waitFor(found, OrcaSpeech::saying("subject " + spoken.subjects.front()), std::chrono::seconds(5));
    const auto chip = spokenChangesReach(spoken, "shift+Tab", "Starred check box");
    ASSERT_TRUE(OrcaSpeech::saying("Starred check box not checked")(chip)) << OrcaSpeech::shown(chip);
    runSpokenSteps(spoken, {
                               {"on with Space", "space", sayingState("checked")},
                               {"off with Return", "Return", sayingState("not checked")},
                           });
    spoken.key("slash", OrcaSpeech::saying("Search"));
    spoken.key("Escape", OrcaSpeech::saying("subject "));
    // Back on the list.
    const auto listed = spoken.orca->said().size();
    ASSERT_TRUE(session.click(spoken.row(spoken.subjects.front())));
    spoken.orca->waitFor(listed, OrcaSpeech::saying("subject " + spoken.subjects.front()), std::chrono::seconds(5));

    // Back from the list to the Unread chip, a radio button, which Space chooses; then All again.
    const auto unread = spokenChangesReach(spoken, "shift+Tab", "Unread filter");
    ASSERT_TRUE(OrcaSpeech::saying("Unread filter")(unread)) << OrcaSpeech::shown(unread);
    EXPECT_TRUE(OrcaSpeech::saying("radio button")(unread)) << OrcaSpeech::shown(unread);
    runSpokenSteps(spoken, {
                               {"the chip chosen", "space", sayingLine("selected")},
                               {"the All chip", "shift+Tab", OrcaSpeech::saying("radio button")},
                               {"All chosen", "space", sayingLine("selected")},
                           });

    // The menus, each said with the entry that has the keys.
    // Orca says nothing of a click's focus change, so the list is asked: a Menu key pressed before
    // the click has given it the keys opens the row's menu while the focus is still moving, and
    // Orca says neither.
    ASSERT_TRUE(session.click(spoken.row(spoken.subjects[1])));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(mainWindowIndex(session)).in("messageList"); }));
    runSpokenSteps(spoken, {
                               {"the row's menu", "Menu", OrcaSpeech::saying("Mark as"), true},
                               {"the row's menu closed", "Escape", OrcaSpeech::saying("subject ")},
                           });
}

// A switch is a check box whose state is said, a theme tile a radio button, and a combo box's new
// value is said as the arrows change it; in a new message a recipient is said as it becomes a
// chip, and the question on closing is said as it opens, with the button Return answers.
TEST(SpokenChanges, SwitchesTilesAndCombosSayTheirStateAndANewMessageItsRecipientAndQuestion) {
    SpokenApp spoken("jost", "spoken-settings-compose", 2);
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;

    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    // A click on the switch turns it off (it starts on).
    const auto clicked = spoken.click("menuBarSwitch", sayingState("not checked"), settings);
    ASSERT_TRUE(sayingState("not checked")(clicked)) << OrcaSpeech::shown(clicked);
    runSpokenSteps(spoken, {
                               {"switched on", "space", sayingLine("checked")},
                               {"switched off", "space", sayingLine("not checked")},
                               {"its neighbour", "shift+Tab", OrcaSpeech::saying("Open Corvane at login check box")},
                               {"the switch again", "Tab", OrcaSpeech::saying("Show Corvane in the menu bar check box not checked")},
                               {"switched on again", "space", sayingLine("checked")},
                           });
    const auto tile = spokenChangesReach(spoken, "shift+Tab", "radio button");
    ASSERT_TRUE(OrcaSpeech::saying("not selected radio button")(tile)) << OrcaSpeech::shown(tile);
    runSpokenSteps(spoken, {{"a theme chosen", "space", sayingLine("selected")}});

    // A combo box, its list closed: each value the arrows choose is said.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("darkMailPicker").size() == 1; }));
    ASSERT_TRUE(session.click(session.itemsNamed("darkMailPicker").at(0)));
    spoken.key("Escape", sayingLine("escape "));
    const auto value = [&] {
        return session.request({{"cmd", "property"}, {"window", settings}, {"objectName", "darkMailPicker"}, {"name", "displayText"}})
            .value("value", "");
    };
    const std::string first = value();
    for (const std::string key : {"Down", "Up"}) {
        SCOPED_TRACE(key);
        const auto said = spoken.key(key, [&](const Said& lines) { return sayingLine("notification " + value() + ".")(lines); });
        EXPECT_TRUE(sayingLine("notification " + value() + ".")(said)) << OrcaSpeech::shown(said);
    }
    EXPECT_EQ(value(), first);
    ASSERT_TRUE(session.key("Ctrl+W", settings));

    // A new message: a typed address becomes a chip, and closing asks.
    ASSERT_TRUE(session.key("Ctrl+N", mainWindowIndex(session)));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") >= 0; })) << session.logFile();
    spoken.orca->waitFor(0, OrcaSpeech::saying("To text"));
    const auto typed = spoken.orca->said().size();
    spoken.type("nobody@example.test,");
    const auto chip = spoken.orca->waitFor(typed, OrcaSpeech::saying("notification Added nobody@example.test"));
    EXPECT_TRUE(OrcaSpeech::saying("notification Added nobody@example.test")(chip)) << OrcaSpeech::shown(chip);
    spoken.type("half");
    const OrcaSpeech::Heard question = sayingInOrder({"Do you want to save this message as a draft? dialog", "Save push button"});
    runSpokenSteps(spoken, {{"the question", "ctrl+w", question}});
    // Don't Save: the window goes without a draft.
    EXPECT_TRUE(spoken.desktop.onSession("xdotool key --clearmodifiers ctrl+d"));
    EXPECT_TRUE(session.waitUntil([&] { return windowIndex(session, "New Message") < 0; })) << session.logFile();
}

// What a control holds is said with it: the inbox tab that shows is chosen and the others not; a
// segmented picker says its chosen segment as Tab reaches it and the one each arrow picks; a combo
// box says its value as it is reached and as its open list closes on a new one; a spin box tells
// its real range; a field that holds a value is said without its placeholder.
TEST(SpokenChanges, ValuesAndChosenStatesAreSaidWithTheirControls) {
    SpokenApp spoken("hedda", "spoken-values", 2);
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << session.logFile();

    // The tabs, each "<title> tab, <n> unread".
    std::vector<AtspiTree::Element> tabs;
    for (auto& e : tree->showing())
        if (e.name.find(" tab, ") != std::string::npos && e.name.ends_with(" unread")) tabs.push_back(std::move(e));
    ASSERT_GE(tabs.size(), 2U);
    std::string chosenTabs;
    for (const auto& tab : tabs) {
        EXPECT_EQ(tab.role, "radio button") << tab.name;
        if (tab.has(AtspiTree::kChecked)) chosenTabs += tab.name + ";";
    }
    EXPECT_EQ(std::ranges::count(chosenTabs, ';'), 1) << chosenTabs;

    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    const auto property = [&](const std::string& objectName, const std::string& name) {
        return session.request({{"cmd", "property"}, {"window", settings}, {"objectName", objectName}, {"name", name}});
    };

    // The appearance picker, back from the switch below it: reached, its chosen mode is said; each
    // arrow says the mode it picks.
    spoken.click("menuBarSwitch", sayingState("not checked"), settings);
    const auto reached = spokenChangesReach(spoken, "shift+Tab", "Appearance");
    ASSERT_TRUE(OrcaSpeech::saying("Appearance")(reached)) << OrcaSpeech::shown(reached);
    EXPECT_TRUE(OrcaSpeech::saying("selected radio button")(reached)) << OrcaSpeech::shown(reached);
    const bool last = property("appearanceModePicker", "selection").value("value", "") == "dark";
    runSpokenSteps(spoken, {
                               {"the next mode picked", last ? "Left" : "Right", OrcaSpeech::saying("selected radio button")},
                               {"the first again", last ? "Right" : "Left", OrcaSpeech::saying("selected radio button")},
                           });

    // A combo box: its value on the way in and after a choice from its open list.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_reading").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("darkMailPicker").size() == 1; }));
    const auto value = [&] { return property("darkMailPicker", "displayText").value("value", ""); };
    const auto first = value();
    ASSERT_TRUE(session.click(session.itemsNamed("darkMailPicker").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return property("darkMailPicker", "down").value("value", false); }));
    const auto heardValue = [&](const Said& said) { return OrcaSpeech::saying(value() + " combo box")(said); };
    EXPECT_TRUE(session.key("Down", settings));
    const auto chosen = spoken.key("Return", [&](const Said& said) { return sayingLine("notification " + value() + ".")(said); });
    EXPECT_NE(value(), first);
    EXPECT_TRUE(sayingLine("notification " + value() + ".")(chosen)) << OrcaSpeech::shown(chosen);
    spoken.key("Tab", OrcaSpeech::saying("button"));
    const auto back = spoken.key("shift+Tab", heardValue);
    EXPECT_TRUE(heardValue(back)) << OrcaSpeech::shown(back);

    // The Text size picker's chosen size, read from the tree.
    std::string sizes;
    for (const auto& e : tree->showing())
        if (e.within == "Text size" && e.role == "radio button" && e.has(AtspiTree::kChecked)) sizes += e.name + ";";
    EXPECT_EQ(std::ranges::count(sizes, ';'), 1) << sizes;

    // A quiet-hours spin box: its range and value.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_notifications").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("settingAnchor_accountNotifications").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("accountNotificationLabel").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("quietHours").empty(); }));
    if (!property("quietHours", "checked").value("value", false)) {
        ASSERT_TRUE(session.click(session.itemsNamed("quietHours").at(0)));
    }
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("quietStartHour").empty(); }));
    std::optional<AtspiTree::Element> spin;
    std::string quiet;
    ASSERT_TRUE(session.waitUntil([&] {
        quiet.clear();
        for (auto& e : tree->showing()) {
            if (e.name.starts_with("Quiet")) quiet += e.role + " '" + e.name + "'; ";
            if (e.role == "spin box" && e.name == "Quiet from, hour") spin = std::move(e);
        }
        return spin.has_value();
    })) << quiet;
    const auto range = tree->range(spin->node);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 23);
    const int hour = property("quietStartHour", "value").value("value", -1);
    EXPECT_EQ(range.current, hour);
    // An arrow on it says the hour it steps to, as the number it is.
    const auto beforeFocus = spoken.orca->said().size();
    ASSERT_TRUE(session.click(session.itemsNamed("quietStartHour").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(settings).in("quietStartHour"); }));
    // On a busy machine Orca says the focus late; said after the arrow, it would count as the arrow's.
    spoken.orca->waitFor(beforeFocus, OrcaSpeech::saying("Quiet from, hour"), std::chrono::seconds(10));
    const int stepped = hour < 23 ? hour + 1 : hour - 1;
    const auto said = spoken.key(hour < 23 ? "Up" : "Down", sayingLine(std::to_string(stepped)));
    EXPECT_TRUE(sayingLine(std::to_string(stepped))(said)) << OrcaSpeech::shown(said);
    EXPECT_FALSE(std::ranges::any_of(said, [](const std::string& line) { return line.size() > 12; })) << OrcaSpeech::shown(said);

    // The account's fields hold values: none is described by its placeholder.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("accountRow").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("accountRow").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return property("editAccount", "enabled").value("value", false); }));
    ASSERT_TRUE(session.click(session.itemsNamed("editAccount").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "formEmail") == std::vector<std::string>{spoken.app.user.address}; }));
    std::string fields;
    for (const auto& e : tree->showing())
        if (e.role == "text") fields += "'" + e.name + "' (" + tree->description(e.node) + "); ";
    EXPECT_FALSE(fields.empty());
    EXPECT_EQ(fields.find("you@example.com"), std::string::npos) << fields;
}

// The list is counted by its rows, not by the rows it has built; a conversation reached says the
// unread state it had as it took the keys (reaching it marks it read) and how many of its
// messages are new; a toolbar button whose title its press changes says the new title; and a
// sender group tells whether it is expanded, and says the change Return makes.
TEST(SpokenChanges, TheListsRowsAreCountedAndARowSaysItsUnreadAndItsFold) {
    SpokenApp spoken("lotte", "spoken-rows", 30);
    // A conversation of four, the list's oldest, its two newest messages unread.
    const std::string thread = "Threaded " + spoken.tag;
    const std::time_t oldest = std::time(nullptr) - 100 - 40 * 60;
    std::string references;
    for (int k = 0; k < 4; ++k) {
        const std::string id = "threaded-" + std::to_string(k) + "-" + spoken.tag;
        const std::string headers = references.empty() ? "" : "In-Reply-To: " + references.substr(references.rfind('<')) +
                                                                 "\r\nReferences: " + references + "\r\n";
        spokenChangesDeliver(spoken.app.env, spoken.app.user.name, (k == 0 ? "" : "Re: ") + thread, id, oldest + k * 60,
                             headers, k < 2 ? "S" : "");
        references += (references.empty() ? "<" : " <") + id + "@example.test>";
    }
    ASSERT_NO_FATAL_FAILURE(spoken.start());
    auto& session = spoken.session;

    // Back into the list from the filter chips: it is said with every conversation it holds.
    const auto chips = spokenChangesReach(spoken, "shift+Tab", "filter");
    ASSERT_TRUE(OrcaSpeech::saying("filter")(chips)) << OrcaSpeech::shown(chips);
    const auto listed = spoken.key("Tab", OrcaSpeech::saying("List with "));
    EXPECT_TRUE(sayingLine("List with 31 items.")(listed)) << OrcaSpeech::shown(listed);

    // The conversation, reached: unread, two of its four new.
    const auto reached = spoken.key("End", OrcaSpeech::saying("subject " + thread));
    EXPECT_TRUE(OrcaSpeech::saying("unread, from Eva Ernst, subject " + thread)(reached)) << OrcaSpeech::shown(reached);
    EXPECT_TRUE(OrcaSpeech::saying("4 messages, 2 new of 4")(reached)) << OrcaSpeech::shown(reached);

    // The sidebar's button, back from the search field, pressed twice.
    spoken.key("slash", OrcaSpeech::saying("Search"));
    const auto button = spokenChangesReach(spoken, "shift+Tab", "Hide Sidebar");
    ASSERT_TRUE(OrcaSpeech::saying("Hide Sidebar")(button)) << OrcaSpeech::shown(button);
    runSpokenSteps(spoken, {
                               {"the sidebar hidden", "space", sayingLine("notification Show Sidebar.")},
                               {"the sidebar shown", "space", sayingLine("notification Hide Sidebar.")},
                           });

    // Grouped by sender: the one group of them all, unfolded while it holds the open conversation,
    // folded once it is the row reached, and unfolded and folded again with Return.
    ASSERT_TRUE(session.click(session.itemsNamed("viewOptionsButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("groupBySenderOption").size() == 1; }));
    ASSERT_TRUE(session.click(session.itemsNamed("groupBySenderOption").at(0)));
    const auto tree = AtspiTree::of(session);
    ASSERT_TRUE(tree) << session.logFile();
    const auto group = [&] {
        std::optional<AtspiTree::Element> found;
        for (auto& e : tree->showing())
            if (e.role == "list item" && e.name.find("conversations from Eva Ernst") != std::string::npos) found = std::move(e);
        return found;
    };
    ASSERT_TRUE(session.waitUntil([&] { return group().has_value(); })) << session.logFile();
    // A click on a conversation gives the list the keys (one on the group would fold it); Home
    // reaches the group.
    ASSERT_TRUE(session.click(spokenChangesRows(session, "messageRow").at(1)));
    ASSERT_TRUE(session.waitUntil([&] { return session.focused(mainWindowIndex(session)).in("messageList"); }));
    const auto top = spoken.key("Home", OrcaSpeech::saying("conversations from Eva Ernst"));
    ASSERT_TRUE(OrcaSpeech::saying("conversations from Eva Ernst")(top)) << OrcaSpeech::shown(top);
    const auto folded = [&](bool expanded) {
        const auto now = group();
        ASSERT_TRUE(now.has_value());
        EXPECT_TRUE(now->has(AtspiTree::kExpandable)) << now->name;
        EXPECT_EQ(now->has(AtspiTree::kExpanded), expanded) << now->name;
        EXPECT_EQ(now->has(AtspiTree::kCollapsed), !expanded) << now->name;
    };
    ASSERT_TRUE(session.waitUntil([&] { return group()->has(AtspiTree::kCollapsed); })) << group()->name;
    for (const std::string state : {"expanded", "collapsed"}) {
        SCOPED_TRACE(state);
        runSpokenSteps(spoken, {{"the group " + state, "Return", sayingLine("notification " + state + ".")}});
        folded(state == "expanded");
    }
}

// The set-up wizard: each step reached is said after its first control, and so is the failed test
// of the servers.
TEST(SpokenChanges, TheWizardsStepsAndItsFailedTestAreSaid) {
    const auto env = fixtures::MailServerEnv::load();
    const auto& user = env.user("kuno");
    ViewTestSession session(firstRunBesideOrca(env, "spoken-wizard"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    OrcaSpeech orca(session);
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Welcome to Corvane") >= 0; })) << session.logFile();
    const int welcome = windowIndex(session, "Welcome to Corvane");
    ASSERT_TRUE(session.key("Right", welcome));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("emailField").size() == 1; }));
    ASSERT_TRUE(session.click(session.itemsNamed("emailField").at(0)));
    ASSERT_TRUE(session.type(user.address, welcome));
    ASSERT_TRUE(session.click(session.itemsNamed("setUpButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "wizardEmail") == std::vector<std::string>{user.address}; }))
        << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);

    // From the keyboard, as a person who can't see the screen goes: each step shown takes the
    // keys at its first control.
    const AppDesktop desktop(session);
    const auto typed = [&](const std::string& text) {
        const auto from = orca.said().size();
        EXPECT_TRUE(desktop.onSession("xdotool type --delay 40 '" + text + "'"));
        orca.waitFor(from, [&](const Said& said) { return said.size() >= text.size(); });
    };
    const auto toContinue = [&] {
        Said said;
        for (int presses = 0; presses < 14 && !OrcaSpeech::saying("Continue push button")(said); ++presses)
            said = orca.afterKey("Tab", [](const Said& lines) { return lines.size() >= 2; }, std::chrono::seconds(5));
        return OrcaSpeech::saying("Continue push button")(said);
    };
    const auto clickSaid = [&](const std::string& objectName, const OrcaSpeech::Heard& heard) {
        const auto from = orca.said().size();
        EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed(objectName).size() == 1; })) << objectName;
        EXPECT_TRUE(session.click(session.itemsNamed(objectName).at(0))) << objectName;
        return orca.waitFor(from, heard);
    };
    const auto retype = [&](const std::string& objectName, const std::string& text) {
        ASSERT_TRUE(session.click(session.itemsNamed(objectName).at(0))) << objectName;
        ASSERT_TRUE(session.key("Ctrl+A", main));
        ASSERT_TRUE(session.type(text, main));
        ASSERT_TRUE(session.waitUntil([&] { return texts(session, objectName) == std::vector<std::string>{text}; })) << objectName;
    };

    // The sheet has the keys once its window is the active one.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardName").size() == 1; }));
    ASSERT_TRUE(toContinue());
    // The step's field takes the keys, and then the step is said.
    const auto stepAndField = [](const Said& said) {
        return OrcaSpeech::saying("password text")(said) && OrcaSpeech::saying("notification Step 2 of 4: ")(said);
    };
    const auto password = orca.afterKey("space", stepAndField);
    EXPECT_TRUE(OrcaSpeech::saying("notification Step 2 of 4: App Password")(password)) << OrcaSpeech::shown(password);
    ASSERT_TRUE(OrcaSpeech::saying("password text")(password)) << OrcaSpeech::shown(password);
    typed("not-" + user.password);
    ASSERT_TRUE(toContinue());
    // The guessed servers are tested as their step shows, and fail: the step and the failure are
    // both said.
    const auto stepAndFailure = [](const Said& said) {
        return OrcaSpeech::saying("notification Step 3 of 4: Servers")(said) && OrcaSpeech::saying("couldn't be found")(said);
    };
    const auto servers = orca.afterKey("space", stepAndFailure);
    EXPECT_TRUE(stepAndFailure(servers)) << OrcaSpeech::shown(servers);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("wizardImapHost").size() == 1; }));
    // The guessed servers are tested on entering the page: that test ends first.
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("testFailure").empty() || !session.itemsNamed("testSuccess").empty();
    }, std::chrono::seconds(60))) << session.logFile();

    ASSERT_NO_FATAL_FAILURE(retype("wizardUsername", user.name));
    ASSERT_NO_FATAL_FAILURE(retype("wizardImapHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retype("wizardImapPort", std::to_string(env.imapsPort())));
    ASSERT_NO_FATAL_FAILURE(retype("wizardSmtpHost", env.host()));
    ASSERT_NO_FATAL_FAILURE(retype("wizardSmtpPort", std::to_string(env.smtpsPort())));
    // Orca works through the changes the typing made (a flooded Orca drops what isn't the focus).
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const OrcaSpeech::Heard refused = OrcaSpeech::saying("notification The server didn't accept the username or password.");
    const auto tested = clickSaid("testConnection", refused);
    EXPECT_TRUE(refused(tested)) << OrcaSpeech::shown(tested);
    EXPECT_EQ(texts(session, "testFailure").size(), 1U);
}

}  // namespace
}  // namespace corvane::testing
