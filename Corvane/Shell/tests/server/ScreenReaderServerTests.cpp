// The real app as a screen reader meets it, against the harness's Dovecot: the desktop's
// screen-reader flag on (as a running Orca sets it) and the accessibility bus beside the app. Every
// message body is in the AT-SPI tree with its text (a plain one, a formatted one with its heading,
// paragraph, link and image text, and a conversation), and each move a person makes without
// leaving the keyboard sends the event a screen reader speaks: the list's next row takes the focus,
// and a multiple selection, the palette's highlight and a toast each show a notification named by
// what is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

constexpr int kHeading = 83;  // ATSPI_ROLE_HEADING
constexpr int kLink = 88;     // ATSPI_ROLE_LINK
constexpr int kImage = 27;    // ATSPI_ROLE_IMAGE
constexpr int kLabel = 29;    // ATSPI_ROLE_LABEL

// One message file in the user's Inbox, as delivery would leave it; `rest` starts with the
// message's remaining header lines.
void screenReaderDeliver(const MailServerEnv& env, const std::string& user, const std::string& from,
                         const std::string& subject, const std::string& rest, std::time_t when) {
    fixtures::MaildirDrop(env, user).make().intoCur(
        "From: " + from + "\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
            "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\n" + rest,
        when, "");
}

std::optional<ViewItem> screenReaderItem(ViewTestSession& session, const std::string& objectName,
                                         const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

// The app started, the row of `subject` shown: its tree as a screen reader reaches it; none, the
// test failed, when either doesn't come.
std::optional<AtspiTree> screenReaderStarted(ViewTestSession& session, const std::string& subject) {
    if (const auto failed = session.start()) {
        ADD_FAILURE() << *failed;
        return std::nullopt;
    }
    if (!session.waitUntil([&] { return screenReaderItem(session, "rowSubject", subject).has_value(); }, std::chrono::seconds(60))) {
        ADD_FAILURE() << "no row " << subject << ": " << session.logFile();
        return std::nullopt;
    }
    auto tree = AtspiTree::of(session);
    if (!tree) ADD_FAILURE() << "no accessibility bus";
    return tree;
}

// The walk, for a failure's message.
std::string shown(const std::vector<AtspiTree::TextElement>& elements) {
    std::string out;
    for (const auto& element : elements)
        if (!element.name.empty() || !element.text.empty())
            out += "\n  " + std::to_string(element.role) + " '" + element.name + "' '" + element.text.substr(0, 80) + "'";
    return out;
}

bool holds(const std::vector<AtspiTree::TextElement>& elements, const std::string& words, int role = 0) {
    return std::ranges::any_of(elements, [&](const AtspiTree::TextElement& element) {
        return (role == 0 || element.role == role) &&
               (element.name.find(words) != std::string::npos || element.text.find(words) != std::string::npos);
    });
}

TEST(ScreenReader, EveryBodyIsInTheTreeWithItsText) {
    const std::string user = "otto";
    SignedInApp app(user, "screen-reader-bodies", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    const std::string plain = "Plain note " + tag, formatted = "Formatted plan " + tag, thread = "Thread steps " + tag,
                      followUp = "Formatted follow-up " + tag;
    screenReaderDeliver(app.env, user, "Ann Archer <ann@example.test>", plain,
                        "Message-ID: <plain-" + tag + "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                        "The plain body says hello " + tag + ".\r\n",
                        now - 300);
    // A one-pixel PNG: the image is there without a load from anywhere.
    screenReaderDeliver(app.env, user, "Bea Brandt <bea@example.test>", formatted,
                        "Message-ID: <html-" + tag + "@example.test>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n"
                        "<html><body><h2>Quarterly outline " + tag + "</h2><p>The paragraph of the plan " + tag +
                        ".</p><p><a href=\"https://example.test/plan\">Read the whole plan</a></p>"
                        "<p><img alt=\"Chart of the sales " + tag + "\" width=\"40\" height=\"20\" "
                        "src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==\">"
                        "</p></body></html>\r\n",
                        now - 200);
    // The next row down, formatted too: the page stays while the list moves onto it.
    screenReaderDeliver(app.env, user, "Bea Brandt <bea@example.test>", followUp,
                        "Message-ID: <html2-" + tag + "@example.test>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n"
                        "<html><body><p>The follow-up page " + tag + ".</p></body></html>\r\n",
                        now - 250);
    screenReaderDeliver(app.env, user, "Cai Cole <cai@example.test>", thread,
                        "Message-ID: <t1-" + tag + "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                        "The first step " + tag + ".\r\n",
                        now - 150);
    screenReaderDeliver(app.env, user, "Dan Dorn <dan@example.test>", "Re: " + thread,
                        "Message-ID: <t2-" + tag + "@example.test>\r\nIn-Reply-To: <t1-" + tag +
                            "@example.test>\r\nReferences: <t1-" + tag +
                            "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe second step " + tag +
                            ".\r\n",
                        now - 100);
    const auto found = screenReaderStarted(session, thread);
    ASSERT_TRUE(found);
    const AtspiTree& tree = *found;
    std::vector<AtspiTree::TextElement> elements;

    // The plain body: read-only text holding the whole of it.
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", plain)));
    EXPECT_TRUE(session.waitUntil([&] { return holds(elements = tree.everything(), "The plain body says hello " + tag); },
                                  std::chrono::seconds(60)))
        << shown(elements);
    session.grab("plain");

    // The formatted one: the page's heading, paragraph, link and image, each with its text.
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", formatted)));
    EXPECT_TRUE(session.waitUntil(
        [&] {
            elements = tree.everything();
            return holds(elements, "Quarterly outline " + tag, kHeading) && holds(elements, "Read the whole plan", kLink);
        },
        std::chrono::seconds(60)))
        << shown(elements);
    EXPECT_TRUE(holds(elements, "The paragraph of the plan " + tag)) << shown(elements);
    EXPECT_TRUE(holds(elements, "Chart of the sales " + tag, kImage)) << shown(elements);
    session.grab("formatted");

    // Down in the list onto the next formatted message: the row it lands on says it holds the
    // focus, and no other row does, nor the page beside it.
    ASSERT_TRUE(session.key("Down", 0));
    EXPECT_TRUE(session.waitUntil([&] { return holds(elements = tree.everything(), "The follow-up page " + tag); },
                                  std::chrono::seconds(60)))
        << shown(elements);
    std::vector<std::string> focusedRows;  // role and name
    const auto focusedNow = [&] {
        focusedRows.clear();
        for (const auto& element : tree.showing())
            if ((element.role == "list item" || element.role == "web document") && element.has(AtspiTree::kFocused))
                focusedRows.push_back(element.role + " '" + element.name + "'");
        return focusedRows.size() == 1 && focusedRows[0].starts_with("list item") &&
               focusedRows[0].find("subject " + followUp) != std::string::npos;
    };
    EXPECT_TRUE(session.waitUntil(focusedNow)) << [&] {
        std::string out;
        for (const auto& name : focusedRows) out += "\n  " + name.substr(0, 80);
        return out;
    }();
    session.grab("formatted-list-focus");

    // The conversation: both messages' words.
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", thread)));
    EXPECT_TRUE(session.waitUntil(
        [&] {
            elements = tree.everything();
            return holds(elements, "The first step " + tag) && holds(elements, "The second step " + tag);
        },
        std::chrono::seconds(60)))
        << shown(elements);
    session.grab("thread");
}

// The events of one kind from the log past `from`, as "name" for each: what a screen reader
// would say for them.
std::vector<std::string> spoken(ViewTestSession& session, std::size_t from, const std::string& event,
                                const std::string& detail, int role) {
    std::vector<std::string> out;
    const auto events = AtspiTree::events(session);
    for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].event == event && events[i].detail == detail && events[i].detail1 == 1 && events[i].role == role)
            out.push_back(events[i].name);
    return out;
}

bool saidOnce(ViewTestSession& session, std::size_t from, const std::string& event, const std::string& detail,
              int role, const std::string& words) {
    const auto names = spoken(session, from, event, detail, role);
    return std::ranges::any_of(names, [&](const std::string& name) { return name.find(words) != std::string::npos; });
}

std::string logged(ViewTestSession& session, std::size_t from) {
    std::string out;
    const auto events = AtspiTree::events(session);
    for (std::size_t i = from; i < events.size(); ++i)
        out += "\n  " + events[i].event + " " + events[i].detail + " " + std::to_string(events[i].detail1) + " role " +
               std::to_string(events[i].role) + " '" + events[i].name + "'";
    return out;
}

// What the tree tells beyond the names: an attachment's chip says what pressing it does in this
// desktop's words, and a compose window from an account that isn't Gmail's holds no Gmail note
// (it shows only beside a Gmail alias).
TEST(ScreenReader, AChipSaysWhatItDoesHereAndComposeHoldsOnlyTheNotesThatShow) {
    const std::string user = "otto";
    SignedInApp app(user, "screen-reader-hints", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Notes attached " + tag, file = "notes-" + tag + ".txt";
    screenReaderDeliver(app.env, user, "Ann Archer <ann@example.test>", subject,
                        "Message-ID: <hint-" + tag + "@example.test>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                        "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe notes are attached.\r\n"
                        "--b1\r\nContent-Type: text/plain; name=\"" + file + "\"\r\nContent-Disposition: attachment; filename=\"" +
                            file + "\"\r\n\r\nSome notes.\r\n--b1--\r\n",
                        std::time(nullptr) - 60);
    const auto found = screenReaderStarted(session, subject);
    ASSERT_TRUE(found);
    const AtspiTree& tree = *found;

    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", subject)));
    std::vector<AtspiTree::Element> chips;
    ASSERT_TRUE(session.waitUntil([&] {
        chips.clear();
        for (auto& e : tree.showing())
            if (e.role == "push button" && e.name.starts_with("Attachment " + file)) chips.push_back(std::move(e));
        return !chips.empty();
    }, std::chrono::seconds(30))) << session.logFile();
    for (const auto& chip : chips) EXPECT_EQ(tree.description(chip.node), "Opens a preview") << chip.name;

    ASSERT_TRUE(session.key("Ctrl+N", mainWindowIndex(session)));
    ASSERT_TRUE(session.waitUntil([&] { return screenReaderItem(session, "toField").has_value(); })) << session.logFile();
    std::vector<AtspiTree::TextElement> elements;
    ASSERT_TRUE(session.waitUntil([&] { return holds(elements = tree.everything(), "To", 0) && holds(elements, "Subject"); }))
        << shown(elements);
    EXPECT_FALSE(holds(elements, "Send mail as")) << shown(elements);
}

TEST(ScreenReader, MovesSelectionsThePaletteAndToastsAreSpoken) {
    // A mailbox of its own: Down must reach this test's next message, not one another test of the
    // suite left dated between them.
    const std::string user = "oda";
    SignedInApp app(user, "screen-reader-moves",
                    nlohmann::json{{"corvane.onboardingShown", true}, {"undoSendSeconds", 2}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    const std::vector<std::string> subjects{"Move first " + tag, "Move second " + tag, "Move third " + tag};
    for (std::size_t i = 0; i < subjects.size(); ++i)
        screenReaderDeliver(app.env, user, "Eva Ernst <eva@example.test>", subjects[i],
                            "Message-ID: <move-" + std::to_string(i) + "-" + tag +
                                "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nStep " +
                                std::to_string(i) + ".\r\n",
                            now - 100 - static_cast<std::time_t>(i) * 60);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return std::ranges::all_of(
                subjects, [&](const std::string& subject) { return screenReaderItem(session, "rowSubject", subject).has_value(); });
        },
        std::chrono::seconds(60)))
        << session.logFile();
    const int main = 0;
    constexpr int kListItem = 32;  // ATSPI_ROLE_LIST_ITEM

    // Down: the next row takes the focus, with its spoken label.
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", subjects[0])));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("readerBody").empty(); })) << session.logFile();
    auto from = AtspiTree::events(session).size();
    ASSERT_TRUE(session.key("Down", main));
    EXPECT_TRUE(session.waitUntil([&] {
        return saidOnce(session, from, "Object:StateChanged", "focused", kListItem, "subject " + subjects[1]);
    })) << logged(session, from);

    // Shift+Down: the selection's size.
    from = AtspiTree::events(session).size();
    ASSERT_TRUE(session.key("Shift+Down", main));
    EXPECT_TRUE(session.waitUntil([&] {
        return saidOnce(session, from, "Object:StateChanged", "showing", AtspiTree::kNotification,
                        "2 conversations selected");
    })) << logged(session, from);

    // A toast: its text as it shows.
    from = AtspiTree::events(session).size();
    ASSERT_TRUE(session.click(screenReaderItem(session, "toolbar_archive")));
    std::optional<ViewItem> toast;
    ASSERT_TRUE(session.waitUntil([&] { return (toast = screenReaderItem(session, "toastText")).has_value(); }))
        << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] {
        return saidOnce(session, from, "Object:StateChanged", "showing", AtspiTree::kNotification, toast->text.value_or(""));
    })) << toast->text.value_or("") << logged(session, from);

    // The palette: each move of its highlight, while the typed text keeps the keys.
    ASSERT_TRUE(session.key("Ctrl+K", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.type("outbox", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("commandRow_go-outbox").empty(); }));
    from = AtspiTree::events(session).size();
    ASSERT_TRUE(session.key("Down", main));
    EXPECT_TRUE(session.waitUntil([&] {
        return saidOnce(session, from, "Object:StateChanged", "showing", AtspiTree::kNotification, "Outbox");
    })) << logged(session, from);
    session.grab("palette");
    EXPECT_TRUE(session.key("Escape", main));
}

// Quit with Ctrl+Q while a screen reader has read the windows: the app ends by itself, and what
// it saves on its way out (the main window's frame, just resized) is in the settings file.
TEST(ScreenReader, QuitEndsCleanlyAndKeepsTheLastSetting) {
    const std::string user = "otto";
    SignedInApp app(user, "screen-reader-quit", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    screenReaderDeliver(app.env, user, "Fay Falk <fay@example.test>", "Quit note " + tag,
                        "Message-ID: <quit-" + tag + "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                        "Read before the quit " + tag + ".\r\n",
                        std::time(nullptr) - 60);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return screenReaderItem(session, "rowSubject", "Quit note " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    // The body read out, as a person with a screen reader opens a message before quitting.
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", "Quit note " + tag)));
    std::vector<AtspiTree::TextElement> elements;
    ASSERT_TRUE(session.waitUntil([&] { return holds(elements = found->everything(), "Read before the quit " + tag); }))
        << shown(elements);

    const int main = 0;
    ASSERT_TRUE(session.resize(main, 1010, 710)) << session.logFile();
    const AppDesktop desktop(session);
    ASSERT_TRUE(session.key("Ctrl+Q", main));
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, std::chrono::seconds(20)))
        << "the app still runs 20 s after Ctrl+Q: " << session.logFile();
    EXPECT_EQ(*desktop.exitStatus(), 0) << "(128 + n: ended by signal n) " << session.logFile();
    std::ifstream file(session.configHome() / "Corvane" / "Defaults.json");
    const auto saved = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(saved.is_object() && saved.contains("CorvaneMainWindowFrame")) << saved.dump();
    EXPECT_NE(saved["CorvaneMainWindowFrame"].dump().find("1010"), std::string::npos) << saved.dump();
}

// From the keyboard alone: a menu entry's keys are read as key names, the Menu key and Shift+F10
// open the chosen sidebar row's own menu, as a right click does, and the account's header is one
// of the rows the arrows reach.
TEST(ScreenReader, MenuKeysAreReadAsNamesAndRowMenusOpenFromTheKeyboard) {
    const std::string user = "olaf";
    SignedInApp app(user, "screen-reader-menu-keys", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    AtspiTree::screenReaderBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return screenReaderItem(session, "mailboxTitle", "Sent").has_value(); }))
        << session.logFile();
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    const int main = 0;

    // File › New Message's keys: "Control N", never the letters of "Ctrl".
    const auto file = session.itemsShowing("&File");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(session.click(file.front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Ctrl+N").empty(); })) << session.logFile();
    std::vector<std::string> labels;
    for (const auto& label : found->elements(kLabel, "")) labels.push_back(label.name);
    const auto named = [&](const std::string& name) { return std::ranges::find(labels, name) != labels.end(); };
    EXPECT_TRUE(named("Control N")) << found->walked();
    EXPECT_TRUE(named("Control Q")) << found->walked();
    EXPECT_FALSE(named("Ctrl+N"));
    session.grab("file-menu");
    ASSERT_TRUE(session.key("Escape", main));

    // The sidebar's chosen row: its menu from either key, with the keyboard's focus in the list.
    for (const std::string key : {"Menu", "Shift+F10"}) {
        SCOPED_TRACE(key);
        // The account's own Sent, below the Favorites' one: a folder's menu, "Pin to Sidebar" first.
        std::optional<ViewItem> sent;
        for (const auto& title : session.itemsNamed("mailboxTitle"))
            if (title.text == "Sent") sent = title;
        ASSERT_TRUE(session.click(sent));
        ASSERT_TRUE(session.waitUntil([&] { return session.focused(main).in("sidebarList"); }))
            << session.focused(main).type;
        ASSERT_TRUE(session.key(key, main));
        EXPECT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Pin to Sidebar").empty(); })) << session.logFile();
        session.grab("sidebar-row-menu-" + key);
        ASSERT_TRUE(session.key("Escape", main));
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsShowing("Pin to Sidebar").empty(); }));
    }

    // Up from the account's folders lands on its header, which is spoken by its name; the Menu
    // key opens the account's menu, colours and all; Return folds its folders and Space unfolds
    // them, as its chevron does.
    const auto onHeader = [&] { return session.focused(main).in("accountHeader"); };
    const auto from = AtspiTree::events(session).size();
    for (int step = 0; step < 12 && !onHeader(); ++step) {
        ASSERT_TRUE(session.key("Up", main));
        session.waitUntil(onHeader, std::chrono::milliseconds(400));
    }
    const auto focusNames = [&] {
        const auto now = session.focused(main);
        std::string out = now.type;
        for (const auto& name : now.names) out += " < " + name;
        return out;
    };
    ASSERT_TRUE(onHeader()) << focusNames();
    constexpr int kListItem = 32;  // ATSPI_ROLE_LIST_ITEM
    const std::string address = user + "@" + app.env.domain();
    EXPECT_TRUE(session.waitUntil([&] { return saidOnce(session, from, "Object:StateChanged", "focused", kListItem, address); }))
        << logged(session, from);
    ASSERT_TRUE(session.key("Menu", main));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Edit Account\u2026").empty(); })) << session.logFile();
    EXPECT_FALSE(session.itemsShowing("Colour").empty());
    session.grab("account-header-menu");
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsShowing("Edit Account\u2026").empty(); }));
    const auto folders = [&] { return session.itemsNamed("mailboxTitle").size(); };
    const auto unfolded = folders();
    ASSERT_TRUE(session.key("Return", main));
    EXPECT_TRUE(session.waitUntil([&] { return folders() < unfolded; })) << session.logFile();
    EXPECT_TRUE(onHeader());
    session.grab("account-header-folded");
    ASSERT_TRUE(session.key("Space", main));
    EXPECT_TRUE(session.waitUntil([&] { return folders() == unfolded; })) << session.logFile();
}

// At one and a half times scale a screen reader is told where each element is drawn, in the
// screen's pixels, as a magnifier or a click on it needs: a button, the list's row (an element the
// app makes itself) and the formatted page with its heading (the web view's page was told to lie
// at the window's corner); and asked what lies at the button's middle, it is told the button.
TEST(ScreenReader, AtOneAndAHalfTimesScaleEachElementIsToldWhereItIsDrawn) {
    const std::string user = "olaf";
    SignedInApp app(user, "screen-reader-extents", nlohmann::json{{"corvane.onboardingShown", true}}.dump(),
                    [](ViewTestSession::Options& o) {
                        AtspiTree::screenReaderBeside(o);
                        o.screen = "1400x900x24";
                        o.environment.push_back({"QT_SCALE_FACTOR", "1.5"});
                    });
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Scaled page " + tag;
    screenReaderDeliver(app.env, user, "Bea Brandt <bea@example.test>", subject,
                        "Message-ID: <scaled-" + tag + "@example.test>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n"
                        "<html><body><h2>Scaled heading " + tag + "</h2><p>The scaled paragraph.</p></body></html>\r\n",
                        std::time(nullptr) - 60);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return screenReaderItem(session, "rowSubject", subject).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.click(screenReaderItem(session, "rowSubject", subject)));
    ASSERT_TRUE(session.waitUntil([&] { return screenReaderItem(session, "readerPageLoaded").has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    const AtspiTree& tree = *found;
    constexpr double scale = 1.5;

    // Each element as drawn (the probe's item, in the screen's pixels) and as told.
    const auto row = [&]() -> std::optional<ViewItem> {
        const auto title = screenReaderItem(session, "rowSubject", subject);
        for (const auto& candidate : session.itemsNamed("messageRow"))
            if (title && candidate.contains(*title)) return candidate;
        return std::nullopt;
    };
    struct Drawn {
        std::string role, name;
        std::function<std::optional<ViewItem>()> item;
    };
    const std::vector<Drawn> drawn{
        {"push button", "New Message", [&] { return screenReaderItem(session, "newMessageButton"); }},
        {"list item", "subject " + subject, row},
        {"web document", "", [&] { return screenReaderItem(session, "readerPageLoaded"); }},
    };
    std::string wrong;
    const auto told = [&](const AtspiTree::Element& element, const ViewItem& item) {
        const auto box = tree.box(element.node);
        if (!box) return std::string("no extents");
        const auto [x, y, width, height] = *box;
        const bool placed = std::abs(x + width / 2.0 - item.screenCenterX) <= 2 && std::abs(y + height / 2.0 - item.screenCenterY) <= 2 &&
                            std::abs(width - item.width * scale) <= 2 && std::abs(height - item.height * scale) <= 2;
        if (placed) return std::string();
        return "told " + tree.extents(element.node) + ", drawn round " + std::to_string(item.screenCenterX) + "," +
               std::to_string(item.screenCenterY) + " " + std::to_string(int(item.width * scale)) + "x" +
               std::to_string(int(item.height * scale));
    };
    std::optional<AtspiTree::Element> page, button;
    EXPECT_TRUE(session.waitUntil([&] {
        wrong.clear();
        const auto elements = tree.showing();
        for (const auto& want : drawn) {
            const auto item = want.item();
            const auto element = std::ranges::find_if(elements, [&](const AtspiTree::Element& e) {
                return e.role == want.role && e.name.find(want.name) != std::string::npos;
            });
            if (!item || element == elements.end()) {
                wrong += "\n" + want.role + " '" + want.name + "': not found";
                continue;
            }
            if (const auto problem = told(*element, *item); !problem.empty()) wrong += "\n" + want.role + " '" + want.name + "': " + problem;
            if (want.role == "web document") page = *element;
            if (want.role == "push button") button = *element;
        }
        return wrong.empty();
    })) << wrong;
    session.grab("scaled-extents");

    // The page's heading lies inside the page.
    ASSERT_TRUE(page && button);
    const auto pageBox = tree.box(page->node);
    std::optional<std::array<int, 4>> heading;
    for (const auto& element : tree.showing())
        if (element.role == "heading" && element.name.find("Scaled heading " + tag) != std::string::npos) heading = tree.box(element.node);
    ASSERT_TRUE(pageBox && heading) << "the page's heading is not in the tree";
    EXPECT_TRUE((*heading)[0] >= (*pageBox)[0] && (*heading)[1] >= (*pageBox)[1] &&
                (*heading)[0] + (*heading)[2] <= (*pageBox)[0] + (*pageBox)[2] &&
                (*heading)[1] + (*heading)[3] <= (*pageBox)[1] + (*pageBox)[3])
        << "heading " << (*heading)[0] << "," << (*heading)[1] << " outside the page " << tree.extents(page->node);

    // What lies at the button's middle, in the screen's pixels: the button.
    const auto item = screenReaderItem(session, "newMessageButton");
    ASSERT_TRUE(item);
    std::optional<std::pair<AtspiTree::Node, std::string>> hit;
    for (const auto& element : tree.showing())
        if (element.role == "frame" && element.name.find("Corvane") != std::string::npos)
            hit = tree.at(element.node, item->screenCenterX, item->screenCenterY);
    ASSERT_TRUE(hit) << "nothing at " << item->screenCenterX << "," << item->screenCenterY;
    EXPECT_EQ(hit->second, "New Message");
}

}  // namespace
}  // namespace corvane::testing
