// Where the main window's single keys act, against the harness's servers: a menu title opens its
// menu after Escape closed it, a word typed while a menu, a popup or the sidebar holds the keys
// stars, archives and composes nothing, the same keys act once the list has them, and the list
// has them again whenever what was over it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kKeysUser = "kurt";

std::optional<ViewItem> keyItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

struct KeysApp : SignedInApp {
    explicit KeysApp(const std::string& name) : SignedInApp(kKeysUser, name, R"({"corvane.onboardingShown": true})") {}

    // A title of the window's menu bar, as it reads there.
    std::optional<ViewItem> menuTitle(const std::string& title) { return itemWithText(session, title); }
    bool menuShown(const std::string& entry) { return itemWithText(session, entry).has_value(); }
    // A row may still be sliding into place as mail arrives: a click that missed it is made again.
    bool openRow(const std::string& subject) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!session.waitUntil([&] { return keyItem(session, "rowSubject", subject).has_value(); })) return false;
            if (session.click(keyItem(session, "rowSubject", subject)) &&
                session.waitUntil([&] { return shows(session, "readerSubject", subject); }, std::chrono::seconds(10)))
                return true;
        }
        return false;
    }
    std::string star() {
        const auto button = keyItem(session, "headerStar");
        return button ? button->text.value_or("") : "";
    }
    std::size_t composeWindows() { return session.itemsNamed("subjectField").size(); }
    std::string readerSubject() {
        const auto subject = keyItem(session, "readerSubject");
        return subject ? subject->text.value_or("") : "";
    }
    // J moves the selection to the next row: the reader then shows another message.
    bool nextKeyActs(int window) {
        const auto before = readerSubject();
        return session.type("j", window) &&
               session.waitUntil([&] { return !readerSubject().empty() && readerSubject() != before; },
                                 std::chrono::seconds(10));
    }
};

TEST(SingleKeyFocus, MenuTitlesOpenAfterEscapeAndTypedWordsActOnlyWhileTheListHasTheKeys) {
    KeysApp app("single-key-focus");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string opened = "Keys stay put " + tag;
    // What an earlier round left in the inbox would only push these rows down.
    ImapFolder{app.env, kKeysUser, "INBOX"}.clear();
    for (const auto& subject : {opened, "Second note " + tag, "Third note " + tag})
        sendThroughPostfix(app.env, kKeysUser, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return keyItem(session, "rowSubject", opened).has_value(); })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    ASSERT_TRUE(app.openRow(opened)) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return app.star() == "Star"; })) << session.logFile();

    // A menu closed with Escape while the pointer rests on its title opens again at the next click
    // on that title, and on another.
    const std::string entry = "Command Bar\u2026";
    ASSERT_TRUE(session.click(app.menuTitle("M&essage")));
    ASSERT_TRUE(session.waitUntil([&] { return app.menuShown(entry); })) << session.logFile();
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return !app.menuShown(entry); }));
    ASSERT_TRUE(session.click(app.menuTitle("M&essage")));
    EXPECT_TRUE(session.waitUntil([&] { return app.menuShown(entry); })) << "the menu did not open again";
    EXPECT_FALSE(session.grab("menu-after-escape", main).empty());
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return !app.menuShown(entry); }));
    ASSERT_TRUE(session.click(app.menuTitle("&Mailbox")));
    EXPECT_TRUE(session.waitUntil([&] { return app.menuShown("Go to Inbox"); }));
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.waitUntil([&] { return !app.menuShown("Go to Inbox"); }));

    // S, E and C typed where the list doesn't have the keys: nothing is starred, archived or
    // composed. Each place is left as a person leaves it.
    struct Place {
        std::string name;
        std::function<bool()> enter;
        std::function<bool()> leave;
    };
    const std::vector<Place> places{
        {"the Message menu open",
         [&] { return session.click(app.menuTitle("M&essage")) && session.waitUntil([&] { return app.menuShown(entry); }); },
         [&] { return session.key("Escape", main) && session.waitUntil([&] { return !app.menuShown(entry); }); }},
        {"the list's filter menu open",
         [&] {
             return session.click(keyItem(session, "filterMenuButton")) &&
                    session.waitUntil([&] { return !session.itemsNamed("filterMenu_unread").empty(); });
         },
         [&] {
             return session.key("Escape", main) && session.waitUntil([&] { return session.itemsNamed("filterMenu_unread").empty(); });
         }},
        {"the sidebar",
         [&] { return session.click(keyItem(session, "mailboxTitle", "Inbox")); },
         [] { return true; }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_TRUE(place.enter()) << session.logFile();
        const auto composing = app.composeWindows();
        ASSERT_TRUE(session.type("sec", main));
        // A compose window would be there at once; a star or an archive shows once the store's
        // change reaches the list, so the next round (and the end) sees those.
        EXPECT_EQ(app.composeWindows(), composing);
        EXPECT_TRUE(keyItem(session, "rowSubject", opened).has_value());
        EXPECT_EQ(app.star(), "Star");
        ASSERT_TRUE(place.leave());
    }
    EXPECT_EQ(app.composeWindows(), 0u);

    // With the list holding the keys, each of them acts.
    ASSERT_TRUE(app.openRow(opened));
    EXPECT_EQ(app.star(), "Star");
    ASSERT_TRUE(session.type("s", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.star() == "Unstar"; })) << session.logFile();
    ASSERT_TRUE(session.type("e", main));
    EXPECT_TRUE(session.waitUntil([&] { return !keyItem(session, "rowSubject", opened).has_value(); })) << session.logFile();
    ASSERT_TRUE(session.type("c", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.composeWindows() == 1; })) << session.logFile();
}

// Whatever closes over the list hands the keys back to it: J moves on at once after each, with no
// click or Tab in between.
TEST(SingleKeyFocus, KeysComeBackToTheListWhenWhatWasOverItCloses) {
    KeysApp app("single-key-focus-return");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    ImapFolder{app.env, kKeysUser, "INBOX"}.clear();
    std::vector<std::string> subjects;
    for (int i = 1; i <= 8; ++i) subjects.push_back("Focus round " + std::to_string(i) + " " + tag);
    for (const auto& subject : subjects) sendThroughPostfix(app.env, kKeysUser, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] {
        return std::all_of(subjects.begin(), subjects.end(), [&](const auto& s) { return keyItem(session, "rowSubject", s).has_value(); });
    })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    auto rows = session.itemsNamed("rowSubject");
    ASSERT_FALSE(rows.empty());
    const auto top = *std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    ASSERT_TRUE(app.openRow(top.text.value_or(""))) << session.logFile();

    const auto inboxRow = "commandRow_box-" + app.account.id.string() + "-INBOX";
    struct Closing {
        std::string name;
        std::function<bool()> openAndClose;
    };
    const std::vector<Closing> closings{
        {"Escape ending a search",
         [&] {
             return session.type("/", main) &&
                    session.waitUntil([&] { return session.request({{"cmd", "property"}, {"window", main}, {"objectName", "searchField"},
                                                                    {"name", "activeFocus"}})
                                                      .value("value", false); }) &&
                    session.type("round", main) && session.key("Escape", main) &&
                    session.waitUntil([&] { return keyItem(session, "rowSubject", subjects.front()).has_value(); });
         }},
        {"the command bar's Go To",
         [&] {
             return session.key("Ctrl+K", main) && session.waitUntil([&] { return !session.itemsNamed("commandPalette").empty(); }) &&
                    session.type("inbox", main) && session.waitUntil([&] { return !session.itemsNamed(inboxRow).empty(); }) &&
                    session.click(session.itemsNamed(inboxRow).front()) &&
                    session.waitUntil([&] { return session.itemsNamed("commandPalette").empty(); });
         }},
        {"V, a folder, Return",
         [&] {
             const auto moved = app.readerSubject();
             return session.type("v", main) && session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); }) &&
                    session.type("archi", main) && session.waitUntil([&] { return session.itemsNamed("folderRow_Trash").empty(); }) &&
                    session.key("Return", main) && session.waitUntil([&] { return session.itemsNamed("movePalette").empty(); }) &&
                    session.waitUntil([&] { return !keyItem(session, "rowSubject", moved).has_value(); });
         }},
        {"a menu title clicked twice (its menu opened and closed)",
         [&] {
             const std::string entry = "Command Bar\u2026";
             return session.click(app.menuTitle("M&essage")) && session.waitUntil([&] { return app.menuShown(entry); }) &&
                    session.click(app.menuTitle("M&essage")) && session.waitUntil([&] { return !app.menuShown(entry); });
         }},
        {"the filter menu closed with Escape",
         [&] {
             return session.click(keyItem(session, "filterMenuButton")) &&
                    session.waitUntil([&] { return !session.itemsNamed("filterMenu_unread").empty(); }) &&
                    session.key("Escape", main) && session.waitUntil([&] { return session.itemsNamed("filterMenu_unread").empty(); });
         }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        ASSERT_TRUE(closing.openAndClose()) << session.logFile();
        EXPECT_TRUE(app.nextKeyActs(main)) << "J did nothing";
    }
    EXPECT_FALSE(session.grab("keys-back-to-the-list", main).empty());
}

// J and K move the selection through a list taller than its window: the selected row stays in
// view, at the bottom on the way down and at the top on the way back.
TEST(SingleKeyFocus, JAndKKeepTheSelectedRowInView) {
    KeysApp app("single-key-row-in-view");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    ImapFolder{app.env, kKeysUser, "INBOX"}.clear();
    std::vector<std::string> subjects;
    for (int i = 1; i <= 12; ++i) subjects.push_back("In view " + std::to_string(i) + " " + tag);
    for (const auto& subject : subjects) sendThroughPostfix(app.env, kKeysUser, session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    ASSERT_TRUE(session.resize(main, 1240, 520));
    ASSERT_TRUE(session.waitUntil([&] { return keyItem(session, "rowSubject").has_value(); })) << session.logFile();
    // Every row has arrived once the list scrolls past a screenful: wait for the last one to be listed.
    ASSERT_TRUE(session.waitUntil([&] {
        return session.request({{"cmd", "property"}, {"window", main}, {"objectName", "messageList"}, {"name", "count"}})
                   .value("value", 0) == int(subjects.size());
    })) << session.logFile();
    auto rows = session.itemsNamed("rowSubject");
    const auto top = *std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    ASSERT_TRUE(app.openRow(top.text.value_or(""))) << session.logFile();
    // The selected row, as the reader names it, lies wholly within the list's visible part.
    const auto selectedInView = [&] {
        const auto list = keyItem(session, "messageList");
        const auto subject = app.readerSubject();
        const auto row = keyItem(session, "rowSubject", subject);
        return list && row && !subject.empty() && row->y >= list->y - 0.5 && row->y + row->height <= list->y + list->height + 0.5;
    };
    // K up to the first row, wherever the list was scrolled to when the row opened.
    for (std::size_t step = 1; step < subjects.size(); ++step) {
        const auto before = app.readerSubject();
        ASSERT_TRUE(session.type("k", main));
        if (!session.waitUntil([&] { return app.readerSubject() != before; }, std::chrono::seconds(3))) break;
    }
    for (const char* key : {"j", "k"}) {
        SCOPED_TRACE(key);
        for (std::size_t step = 1; step < subjects.size(); ++step) {
            const auto before = app.readerSubject();
            ASSERT_TRUE(session.type(key, main));
            if (!session.waitUntil([&] { return app.readerSubject() != before; }, std::chrono::seconds(10))) {
                session.grab("row-in-view-stuck", main);
                FAIL() << "step " << step << ": the selection stayed on " << before;
            }
            EXPECT_TRUE(session.waitUntil(selectedInView, std::chrono::seconds(3))) << "step " << step << ": " << app.readerSubject();
        }
    }
    EXPECT_FALSE(session.grab("row-in-view", main).empty());
}

}  // namespace
}  // namespace corvane::testing
