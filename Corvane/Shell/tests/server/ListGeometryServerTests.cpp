// The message list's rows in the real app against the harness's Dovecot, as a person sees them and
// moves through them: two accounts of mail with short and long previews, attachments, list mail
// and conversations. After each thing that changes a row's height (the first sync, new mail, a
// chips line coming and going, a search, the unified inbox) every shown row starts where the one
// above it ends, and new mail's row stands in its place at once; another tab shows from its top;
// rows move in only under the list's spring (the pinned section unfolded), while a typed search's
// results stand still as they come; Page Up, Page Down, Home and End move through a mailbox of
// three pages; the list stops when the wheel stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// One message file in the user's Maildir folder, as delivery leaves it (an empty folder is the
// Inbox); `rest` is the remaining header lines and the body.
void deliverFile(const MailServerEnv& env, const std::string& user, const std::string& folder, const std::string& from,
                 const std::string& subject, const std::string& rest, std::time_t when, bool seen) {
    const std::string message = "From: " + from + "\r\nTo: " + user + "@" + env.domain() +
                                "\r\nSubject: " + subject + "\r\nDate: " + fixtures::MaildirDrop::date(when) +
                                "\r\nMessage-ID: <" + Uuid::random().string() + "@example.test>\r\n" + rest;
    const fixtures::MaildirDrop box(env, user, folder);
    box.make();
    if (seen)
        box.intoCur(message, when, "S");
    else
        box.intoNew(message, when);
}

std::string plainBody(const std::string& text) {
    return "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n";
}

std::string withAttachment(const std::string& text, const std::string& file) {
    return "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n--b1\r\nContent-Type: application/pdf; name=\"" +
           file + "\"\r\nContent-Disposition: attachment; filename=\"" + file +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           "JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK\r\n--b1--\r\n";
}

// An inbox whose rows differ in height: one-line and two-line previews, attachments (a chips
// line), list mail, read and unread. Subjects carry `tag`; every third one names the budget.
void fillInbox(const MailServerEnv& env, const std::string& user, const std::string& tag, int count) {
    const std::vector<std::string> people{"Ann Archer <ann@example.test>", "Ben Brooks <ben@example.test>",
                                          "Chloe Chen <chloe@example.test>", "Dev Desai <dev@example.test>"};
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < count; ++i) {
        const std::time_t when = now - 3600 - static_cast<std::time_t>(i) * 1800;
        const std::string subject = (i % 3 == 0 ? "Budget " : "Notes ") + tag + " " + std::to_string(i);
        const std::string text = i % 2 == 0 ? "Thanks!"
                                            : "Here is where item " + std::to_string(i) +
                                                  " stands: the draft is ready for a look, the numbers are in the "
                                                  "shared sheet, and the open questions are listed at the end of it.";
        if (i % 5 == 4) {
            deliverFile(env, user, "", "Weekly Digest <digest@lists.test>", subject,
                        "List-Id: <weekly.lists.test>\r\nList-Unsubscribe: <https://lists.test/leave>\r\n" + plainBody(text),
                        when, i % 2 == 0);
        } else if (i % 4 == 1) {
            deliverFile(env, user, "", people[static_cast<std::size_t>(i) % people.size()], subject,
                        withAttachment(text, "report-" + std::to_string(i) + ".pdf"), when, i % 2 == 0);
        } else {
            deliverFile(env, user, "", people[static_cast<std::size_t>(i) % people.size()], subject, plainBody(text), when,
                        i % 2 == 0);
        }
    }
}

std::optional<ViewItem> firstNamed(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.window == 0 && (text.empty() || item.text == text)) return item;
    return std::nullopt;
}

// The list's rows as drawn, top to bottom.
std::vector<ViewItem> shownRows(ViewTestSession& session) {
    auto rows = session.itemsNamed("messageRow");
    std::erase_if(rows, [](const ViewItem& row) { return row.window != 0; });
    std::ranges::sort(rows, [](const ViewItem& a, const ViewItem& b) { return a.y < b.y; });
    return rows;
}

// Where the rows overlap or leave a gap: empty when each of them starts where the one above ends.
std::string misplacedRows(const std::vector<ViewItem>& rows) {
    std::string out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double end = rows[i - 1].y + rows[i - 1].height;
        if (std::abs(rows[i].y - end) > 0.5)
            out += "row " + std::to_string(i) + " starts at " + std::to_string(rows[i].y) + ", the one above ends at " +
                   std::to_string(end) + "; ";
    }
    return out;
}

struct GeometryApp {
    MailServerEnv env = MailServerEnv::load();
    MailAccount first = testing::serverAccount(env, env.user("rolf"));
    MailAccount second = testing::serverAccount(env, env.user("ronja"));
    std::unique_ptr<ViewTestSession> session;

    // rolf's account, and ronja's beside it unless `alone`.
    explicit GeometryApp(const std::string& name, bool alone = false) {
        // Both Inboxes start empty, as SignedInApp's do: a test tried again finds no earlier mail.
        for (const char* user : {"rolf", "ronja"}) fixtures::MaildirDrop(env, user).make().emptied();
        testing::AppDesktop::Launch launch;
        launch.password = {first.id.string(), env.user("rolf").password};
        auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "list-geometry-" + name, launch);
        if (!alone) {
            // The second account's password joins the first in the keyring.
            auto& script = o.arguments[1];
            script.insert(script.find("unset ACCOUNT_PASSWORD"),
                          "printf %s \"$SECOND_PASSWORD\" | secret-tool store --label=Corvane service "
                          "app.tandrel.corvane account \"$SECOND_ID\" || exit 1\nunset SECOND_PASSWORD\n");
            o.environment.push_back({"SECOND_ID", second.id.string()});
            o.environment.push_back({"SECOND_PASSWORD", env.user("ronja").password});
        }
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        session = std::make_unique<ViewTestSession>(o);
        EXPECT_TRUE(AccountStore(session->dataHome() / "Corvane")
                        .save(alone ? std::vector<MailAccount>{first} : std::vector<MailAccount>{first, second}));
        std::filesystem::create_directories(session->configHome() / "Corvane");
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    }
    bool choose(const std::string& objectName, const std::string& text = {}) {
        if (!session->waitUntil([&] { return firstNamed(*session, objectName, text).has_value(); })) return false;
        return session->click(firstNamed(*session, objectName, text));
    }
    // Opens a folder from the sidebar, turning the wheel over the sidebar until it is in view.
    bool openFolder(const std::string& name) {
        const bool shown = session->waitUntil([&] {
            double height = 0;
            for (const auto& w : session->request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
                if (w.value("index", -1) == 0) height = w.value("height", 0.0);
            if (const auto title = firstNamed(*session, "mailboxTitle", name); title && title->y + title->height < height - 40)
                return true;
            std::optional<ViewItem> last;
            for (const auto& title : session->itemsNamed("mailboxTitle"))
                if (title.window == 0 && title.y + title.height < height - 40) last = title;
            if (last) session->wheel(*last, 3);
            return false;
        });
        return shown && choose("mailboxTitle", name) && listShows(name, 5);
    }
    // The list's title starts with `title` and at least `rows` rows show.
    bool listShows(const std::string& title, std::size_t rows) {
        return session->waitUntil([&] {
            const auto shown = firstNamed(*session, "listTitleText");
            return shown && shown->text && shown->text->starts_with(title) &&
                   session->itemsNamed("rowSubject").size() >= rows;
        });
    }
};

TEST(ListGeometry, EveryRowStartsWhereTheOneAboveEndsAfterEachChange) {
    GeometryApp app("rows");
    const std::string tag = Uuid::random().string().substr(0, 6);
    fillInbox(app.env, "rolf", tag, 40);
    fillInbox(app.env, "ronja", tag, 12);
    auto& session = *app.session;
    const std::string arrived = "Arrived " + tag;

    struct Change {
        std::string name;
        std::function<bool()> make;  // makes the change and waits for what it shows
    };
    const std::vector<Change> changes{
        {"the unified inbox after the first sync", [&] { return app.listShows("All Inboxes", 5); }},
        {"an account's inbox",
         [&] { return app.choose("accountInboxTitle", app.first.email) && app.listShows("Inbox", 5); }},
        {"new mail, its row in its place at once",
         [&] {
             deliverFile(app.env, "rolf", "", "Ann Archer <ann@example.test>", arrived, plainBody("Just now."),
                         std::time(nullptr), false);
             // Watched without pause from the first look at it: mail that comes by itself doesn't
             // move in, it shows where it belongs, whole.
             std::vector<ViewItem> seen;
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             while (std::chrono::steady_clock::now() < deadline) {
                 std::optional<ViewItem> now;
                 for (const auto& item : session.itemsShowing(arrived))
                     if (item.window == 0 && item.objectName == "rowSubject") now = item;
                 if (now) seen.push_back(*now);
                 if (seen.size() >= 6) break;
             }
             if (seen.empty()) return false;
             for (const auto& look : seen) {
                 EXPECT_GE(look.opacity, 0.99) << "see-through at look " << &look - seen.data();
                 EXPECT_EQ(look.y, seen.back().y) << "away from its place at look " << &look - seen.data();
             }
             return true;
         }},
        {"a chips line appearing",
         [&] {
             return app.choose("rowSubject", arrived) && session.type("l") &&
                    session.waitUntil([&] { return firstNamed(session, "pilePill").has_value(); });
         }},
        {"a chips line going",
         [&] { return session.type("l") && session.waitUntil([&] { return !firstNamed(session, "pilePill"); }); }},
        {"a search",
         [&] {
             return app.choose("searchField") && session.type("Budget " + tag) && session.waitUntil([&] {
                        const auto subjects = session.itemsNamed("rowSubject");
                        return subjects.size() >= 3 && std::ranges::all_of(subjects, [&](const ViewItem& subject) {
                                   return subject.text && subject.text->starts_with("Budget " + tag);
                               });
                    });
         }},
        {"the unified inbox again",
         [&] {
             return session.key("Escape") && app.choose("mailboxTitle", "All Inboxes") &&
                    app.listShows("All Inboxes", 5);
         }},
    };

    ASSERT_FALSE(session.start());
    for (const auto& change : changes) {
        const bool made = change.make();
        if (!made) session.grab("not-made");
        ASSERT_TRUE(made) << change.name << "; see " << session.logFile();
        std::string wrong;
        const bool meet = session.waitUntil(
            [&] {
                const auto rows = shownRows(session);
                wrong = rows.size() < 3 ? "fewer than three rows" : misplacedRows(rows);
                return wrong.empty();
            },
            std::chrono::seconds(20));
        session.grab("rows-" + std::to_string(&change - changes.data()));
        EXPECT_TRUE(meet) << change.name << ": " << wrong;
    }
}

// What the shown rows are headed by, top to bottom: a conversation's subject, a group's sender.
std::vector<std::string> rowsTopDown(ViewTestSession& session) {
    auto heads = session.itemsNamedOneOf({"rowSubject", "groupName"});
    std::erase_if(heads, [](const ViewItem& head) { return head.window != 0; });
    std::ranges::sort(heads, [](const ViewItem& a, const ViewItem& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (const auto& head : heads) out.push_back(head.text.value_or(""));
    return out;
}

// Another tab is another list: it shows from its top, and the conversation selected in the tab
// before (far down a list scrolled to it) stays only where the list keeps it, in its place by date.
TEST(ListGeometry, AnotherTabShowsItsOwnConversationsFromTheTop) {
    GeometryApp app("tabs");
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    // Updates from bots of their own (one conversation each, so none is grouped): five newer than
    // every note, three older.
    const std::vector<std::string> bots{"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"};
    std::vector<std::string> updates;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        updates.push_back(bots[i] + " build " + tag);
        const std::time_t when = i < 5 ? now - 60 - static_cast<std::time_t>(i) * 60 : now - 3 * 3600 - static_cast<std::time_t>(i) * 60;
        deliverFile(app.env, "rolf", "", bots[i] + " Bot <" + bots[i] + "@ci.test>", updates.back(),
                    "List-Id: <builds.ci.test>\r\n" + plainBody("All green."), when, false);
    }
    std::vector<std::string> notes;
    for (int i = 0; i < 30; ++i) {
        notes.push_back("Note " + tag + " " + std::to_string(i));
        deliverFile(app.env, "rolf", "", "Ann Archer <ann@example.test>", notes.back(),
                    plainBody("Where item " + std::to_string(i) + " stands."), now - 600 - i * 60, true);
    }
    auto& session = *app.session;
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "rowSubject", notes[0]).has_value(); }))
        << session.logFile();
    // Down the Primary tab and back up to a conversation well below the first screen, at the top of
    // the rows shown.
    ASSERT_TRUE(app.choose("rowSubject", notes[0]));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(session.key("Down"));
    const std::size_t picked = 13;
    for (std::size_t i = 20; i > picked; --i) ASSERT_TRUE(session.key("Up"));
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "readerSubject", notes[picked]).has_value(); }));
    ASSERT_TRUE(session.waitUntil([&] { return rowsTopDown(session).front() == notes[picked]; }))
        << ::testing::PrintToString(rowsTopDown(session));

    ASSERT_TRUE(app.choose("tab_updates"));
    std::vector<std::string> expected(updates.begin(), updates.begin() + 5);
    expected.push_back(notes[picked]);
    std::vector<std::string> shown;
    const bool fromTop = session.waitUntil(
        [&] {
            shown = rowsTopDown(session);
            return shown.size() >= expected.size() && std::equal(expected.begin(), expected.end(), shown.begin());
        },
        std::chrono::seconds(20));
    session.grab("updates-tab");
    EXPECT_TRUE(fromTop) << "shown from the top: " << ::testing::PrintToString(shown);
    std::string wrong;
    EXPECT_TRUE(session.waitUntil([&] { return (wrong = misplacedRows(shownRows(session))).empty(); }, std::chrono::seconds(20)))
        << wrong;
}

// A folder of `count` messages of their own subjects ("Old <tag> <i>", i = 0 the newest), one
// conversation each, as delivery leaves them; returns its name.
std::string fillLongFolder(const MailServerEnv& env, const std::string& tag, int count) {
    const std::string folder = "Long" + tag;
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < count; ++i)
        deliverFile(env, "rolf", folder, "Ann Archer <ann@example.test>", "Old " + tag + " " + std::to_string(i),
                    plainBody("Item " + std::to_string(i) + "."), now - 600 - static_cast<std::time_t>(i) * 600, true);
    return folder;
}

// Which message of fillLongFolder's the reader shows: its number, -1 for none.
int readerNumber(ViewTestSession& session, const std::string& tag) {
    const auto subject = firstNamed(session, "readerSubject");
    const std::string prefix = "Old " + tag + " ";
    if (!subject || !subject->text || !subject->text->starts_with(prefix)) return -1;
    return std::stoi(subject->text->substr(prefix.size()));
}

std::optional<nlohmann::json> listProperty(ViewTestSession& session, const std::string& name) {
    const auto reply = session.request({{"cmd", "property"}, {"window", 0}, {"objectName", "messageList"}, {"name", name}});
    if (!reply.value("ok", false)) return std::nullopt;
    return reply["value"];
}

// Page Down and Up move a page of rows at a time, Home to the newest message, End to the oldest
// of a mailbox three pages long, loading the pages between.
TEST(ListGeometry, PageKeysHomeAndEndMoveThroughTheWholeMailbox) {
    GeometryApp app("keys", true);
    const std::string tag = Uuid::random().string().substr(0, 6);
    const int count = 700;
    const std::string folder = fillLongFolder(app.env, tag, count);
    auto& session = *app.session;
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(app.openFolder(folder)) << session.logFile();
    ASSERT_TRUE(app.choose("rowSubject", "Old " + tag + " 0"));
    ASSERT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) == 0; }));

    // Each page's row is shown as the reader opens it.
    const auto rowShown = [&](int number) { return firstNamed(session, "rowSubject", "Old " + tag + " " + std::to_string(number)).has_value(); };
    ASSERT_TRUE(session.key("PgDown"));
    ASSERT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) > 1; })) << readerNumber(session, tag);
    const int page = readerNumber(session, tag);
    EXPECT_TRUE(rowShown(page));
    ASSERT_TRUE(session.key("PgDown"));
    ASSERT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) > page; }));
    EXPECT_FALSE(rowShown(0));
    const int second = readerNumber(session, tag);
    EXPECT_TRUE(rowShown(second));
    ASSERT_TRUE(session.key("PgUp"));
    ASSERT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) < second; }));
    EXPECT_GT(readerNumber(session, tag), 0);

    ASSERT_TRUE(session.key("End"));
    EXPECT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) == count - 1 && rowShown(count - 1); }))
        << readerNumber(session, tag);
    session.grab("end");
    ASSERT_TRUE(session.key("Home"));
    EXPECT_TRUE(session.waitUntil([&] { return readerNumber(session, tag) == 0 && rowShown(0); }))
        << readerNumber(session, tag);
}

// A mouse wheel's notch moves the list at once, and the list is at rest as soon as the wheel
// stops, however fast it was turned.
TEST(ListGeometry, TheListStopsWhenTheWheelStops) {
    GeometryApp app("wheel", true);
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::string folder = fillLongFolder(app.env, tag, 300);
    auto& session = *app.session;
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(app.openFolder(folder)) << session.logFile();
    std::optional<ViewItem> over;
    ASSERT_TRUE(session.waitUntil([&] { return (over = firstNamed(session, "rowSubject", "Old " + tag + " 1")).has_value(); }));

    const double top = listProperty(session, "contentY").value_or(0).get<double>();
    ASSERT_TRUE(session.wheel(*over, 1));
    ASSERT_TRUE(session.waitUntil([&] { return listProperty(session, "contentY").value_or(top).get<double>() > top; }));
    EXPECT_EQ(listProperty(session, "flicking"), false);
    EXPECT_EQ(listProperty(session, "moving"), false);

    ASSERT_TRUE(session.wheel(*over, 40));
    EXPECT_EQ(listProperty(session, "flicking"), false);
    EXPECT_EQ(listProperty(session, "moving"), false);
    const double stopped = listProperty(session, "contentY").value_or(0).get<double>();
    EXPECT_GT(stopped, top);
    // And it stays where the wheel left it.
    EXPECT_EQ(listProperty(session, "contentY"), stopped);
}

// One look at the list's conversation rows, top to bottom: each one's subject, where it is drawn
// and how much of it shows.
struct RowLook {
    std::string subject;
    double y = 0;
    double opacity = 1;
    friend bool operator==(const RowLook&, const RowLook&) = default;
};

std::vector<RowLook> lookAtRows(ViewTestSession& session) {
    std::vector<RowLook> rows;
    for (const auto& subject : session.itemsNamed("rowSubject"))
        if (subject.window == 0) rows.push_back({subject.text.value_or(""), subject.y, subject.opacity});
    std::ranges::sort(rows, [](const RowLook& a, const RowLook& b) { return a.y < b.y; });
    return rows;
}

// The looks at the rows from now on, each with when it was seen (ms from now), until `done` holds
// for a look the rows then keep unchanged for `still`; only looks that differ from the one before
// are kept.
struct RowLooks {
    std::vector<std::pair<double, std::vector<RowLook>>> looks;
    bool ended = false;  // the rows came to rest as `done` wants them
    double settledMs() const { return looks.empty() ? 0 : looks.back().first; }
};

RowLooks watchRows(ViewTestSession& session, const std::function<bool(const std::vector<RowLook>&)>& done,
                   std::chrono::milliseconds still = std::chrono::milliseconds(800)) {
    using Clock = std::chrono::steady_clock;
    RowLooks out;
    const auto start = Clock::now();
    auto changed = start;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        auto rows = lookAtRows(session);
        const auto at = Clock::now();
        if (out.looks.empty() || out.looks.back().second != rows) {
            out.looks.emplace_back(std::chrono::duration<double, std::milli>(at - start).count(), std::move(rows));
            changed = at;
        }
        if (done(out.looks.back().second) && at - changed >= still) {
            out.ended = true;
            break;
        }
    }
    return out;
}

// Rows come into the list with motion only from a change the list's spring runs (the pinned
// section unfolded moves its conversations in from the top, fading in); rows that come any other
// way stand where they belong, whole, as soon as they show. A search typed into the field is such a change:
// its results are still once on screen, under 200 ms after the store's 120 ms pause for more keys
// (the median of three searches, timed from the last key).
TEST(ListGeometry, OnlyTheListsOwnChangesMoveRowsInATypedSearchStandsStillAtOnce) {
    GeometryApp app("motion", true);
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::time_t old = std::time(nullptr) - 2 * 86400;
    // Twenty-four conversations, a quarter of them for each of the searched words, half of them in
    // the Inbox and half in a folder of their own: the search finds the Inbox's at once among the
    // mail the list holds, the others in the store a moment later.
    const std::vector<std::string> words{"alder" + tag, "birch" + tag, "cedar" + tag};
    const std::string folder = "Walks" + tag;
    for (int i = 0; i < 24; ++i)
        deliverFile(app.env, "rolf", i < 12 ? "" : folder, "Ann Archer <ann@example.test>",
                    "Walk " + (i % 4 < 3 ? words[static_cast<std::size_t>(i % 4)] : "elm" + tag) + " " + std::to_string(i),
                    plainBody("Where we meet."), old - i * 60, true);
    auto& session = *app.session;
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(app.listShows("Inbox", 5)) << session.logFile();
    ASSERT_TRUE(app.openFolder(folder)) << session.logFile();
    ASSERT_TRUE(app.openFolder("Inbox")) << session.logFile();

    std::vector<double> settled;
    for (const auto& word : words) {
        const auto found = [&](const std::vector<RowLook>& rows) {
            return rows.size() == 6 && std::ranges::all_of(rows, [&](const RowLook& row) {
                       return row.subject.find(word) != std::string::npos;
                   });
        };
        ASSERT_TRUE(app.choose("searchField"));
        ASSERT_TRUE(session.type(word));
        const auto looks = watchRows(session, found);
        session.grab("search-" + word.substr(0, 5));
        ASSERT_TRUE(looks.ended) << word << ": the results never came to rest; see " << session.logFile();
        settled.push_back(looks.settledMs());
        // Every look at the search's rows shows each of them whole and where it ends up.
        const auto& rest = looks.looks.back().second;
        std::vector<std::string> moving;
        for (const auto& [at, rows] : looks.looks) {
            if (rows.empty() || !std::ranges::all_of(rows, [&](const RowLook& row) { return row.subject.find(word) != std::string::npos; }))
                continue;
            for (const auto& row : rows) {
                const auto end = std::ranges::find(rest, row.subject, &RowLook::subject);
                if (end != rest.end() && (row.opacity < 0.99 || row.y != end->y))
                    moving.push_back(row.subject + " at " + std::to_string(int(at)) + " ms, opacity " +
                                     std::to_string(row.opacity) + ", " + std::to_string(int(end->y - row.y)) +
                                     " above its place");
            }
        }
        EXPECT_TRUE(moving.empty()) << word << ": " << moving.size() << " looks at a result in motion, the first "
                                    << (moving.empty() ? "" : moving.front());
        ASSERT_TRUE(session.key("Escape"));
        ASSERT_TRUE(session.waitUntil([&] {
            return std::ranges::any_of(lookAtRows(session), [&](const RowLook& row) { return row.subject.find(word) == std::string::npos; });
        }));
    }
    std::ranges::sort(settled);
    std::printf("typed search at rest after %.0f, %.0f and %.0f ms\n", settled[0], settled[1], settled[2]);
    constexpr double pauseMs = 120;
    EXPECT_LT(settled[1] - pauseMs, 200) << "from the last key to the results at rest, ms: "
                                         << ::testing::PrintToString(settled);

    // The pinned section, folded and unfolded from its header: the pinned conversation moves in
    // from the top while it fades in, and comes to rest whole. (The first conversation the Inbox
    // shows is pinned, whichever it is.)
    const auto first = lookAtRows(session);
    ASSERT_FALSE(first.empty());
    const std::string pinned = first.front().subject;
    ASSERT_TRUE(session.rightClick(firstNamed(session, "rowSubject", pinned)));
    ASSERT_TRUE(app.choose("menu_pin"));
    ASSERT_TRUE(app.choose("sectionTitle", "Pinned"));
    ASSERT_TRUE(session.waitUntil([&] { return !firstNamed(session, "rowSubject", pinned); }));
    ASSERT_TRUE(app.choose("sectionTitle", "Pinned"));
    const auto unfolded = watchRows(session, [&](const std::vector<RowLook>& rows) {
        return std::ranges::any_of(rows, [&](const RowLook& row) { return row.subject == pinned; });
    });
    session.grab("pinned-unfolded");
    ASSERT_TRUE(unfolded.ended) << session.logFile();
    const auto rest = std::ranges::find(unfolded.looks.back().second, pinned, &RowLook::subject);
    EXPECT_GE(rest->opacity, 0.99);
    const bool movedIn = std::ranges::any_of(unfolded.looks, [&](const auto& look) {
        return std::ranges::any_of(look.second, [&](const RowLook& row) {
            return row.subject == pinned && row.opacity < 0.95 && row.y < rest->y - 1;
        });
    });
    EXPECT_TRUE(movedIn) << unfolded.looks.size() << " looks, none with the pinned conversation above its place and see-through";
}

}  // namespace
}  // namespace corvane
