// The message list in the real app against the harness's Dovecot, as a person uses it: two
// accounts with a folder each of a few hundred messages (conversations, list mail, attachments),
// selecting rows with clicks, Shift and Ctrl, archiving from the row menu with undo, the Unread
// filter, the view options, mail arriving while the list is scrolled down, and the look of each
// density in light and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "ImapFolder.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewTestSession;
using viewtest::ViewItem;
using fixtures::MailServerEnv;

// Writes `count` messages straight into a new Maildir folder of the user, as delivery would:
// conversations of three, list mail with unsubscribe headers, mail with an attachment, a third
// of it read. Returns the folder's name.
std::string fillListFolder(const MailServerEnv& env, const std::string& user, const std::string& label, int count) {
    // The folders of the suite's earlier tests (and of a first try) go first: each holds its own
    // copy of the mail, and the sidebar would grow past its fold with them.
    const testing::ImapFolder mailbox{env, user, ""};
    std::istringstream listed(mailbox.curl("", "LIST \"\" \"List" + label + "*\""));
    for (std::string line; std::getline(listed, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const auto last = line.rfind(' ');
        if (line.starts_with("* LIST") && last != std::string::npos) mailbox.curl("", "DELETE " + line.substr(last + 1));
    }
    const std::string name = "List" + label + Uuid::random().string().substr(0, 6);
    const fixtures::MaildirDrop folder(env, user, name);
    folder.make();
    const std::vector<std::string> people{"Ann Archer", "Ben Brooks", "Chloe Chen", "Dev Desai", "Eva Evans", "Finn Foster"};
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < count; ++i) {
        const std::time_t when = now - static_cast<std::time_t>(i) * 3 * 3600 - 600;
        const auto& person = people[static_cast<std::size_t>(i) % people.size()];
        std::string first = person.substr(0, person.find(' '));
        for (auto& c : first) c = static_cast<char>(std::tolower(c));
        const int topic = i / 3;  // three messages per conversation
        const bool list = i % 7 == 3;
        const bool attachment = i % 5 == 1;
        std::string headers = "Message-ID: <" + label + std::to_string(i) + "@list.test>\r\n";
        std::string subject = list ? "Weekly digest #" + std::to_string(i) : "Plans for week " + std::to_string(topic);
        if (!list && i % 3 != 2) {
            subject = "Re: " + subject;
            headers += "In-Reply-To: <" + label + std::to_string((topic * 3) + 2) + "@list.test>\r\n";
            headers += "References: <" + label + std::to_string((topic * 3) + 2) + "@list.test>\r\n";
        }
        std::string from = list ? "Corvane Weekly <news@lists.test>" : person + " <" + first + "@example.test>";
        if (list) headers += "List-Id: <weekly.lists.test>\r\nList-Unsubscribe: <https://lists.test/unsubscribe>\r\n";
        std::string body = "Hi,\r\n\r\nHere is where things stand on item " + std::to_string(i) +
                           ": the draft is ready for a look, and the numbers are in the shared sheet.\r\n\r\nThanks\r\n";
        std::string content = "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body;
        if (attachment) {
            content = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body +
                      "\r\n--b1\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\n"
                      "Content-Disposition: attachment; filename=\"report.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                      "JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK\r\n--b1--\r\n";
        }
        const std::string text =
            "From: " + from + "\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
            "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\n" + headers + content;
        const bool seen = i % 3 == 0 || i > 12;
        folder.intoCur(text, when, seen ? "S" : "", label + std::to_string(i));
    }
    return name;
}

std::vector<std::string> listTexts(ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

// The rows' texts top to bottom (the list reuses its row items, so their order in the tree is not
// the order on screen).
std::vector<ViewItem> rowsOnScreen(ViewTestSession& session, const std::string& objectName = "rowSubject") {
    auto items = session.itemsNamed(objectName);
    std::ranges::sort(items, [](const ViewItem& a, const ViewItem& b) { return a.y < b.y; });
    return items;
}
// Waits until the rows have kept their places for a second: a folder just opened is still taking
// in what its sync brings, newer rows above the first shown; false when they kept moving for ten.
bool rowsSettle(ViewTestSession& session) {
    const auto places = [&] {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& item : rowsOnScreen(session)) out.emplace_back(item.text.value_or(""), item.y);
        return out;
    };
    auto last = places();
    int still = 0;
    for (int reading = 0; reading < 100 && still < 10; ++reading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto now = places();
        still = now == last ? still + 1 : 0;
        last = std::move(now);
    }
    return still >= 10;
}
std::vector<std::string> subjectsOnScreen(ViewTestSession& session) {
    std::vector<std::string> out;
    for (const auto& item : rowsOnScreen(session)) out.push_back(item.text.value_or(""));
    return out;
}

std::optional<ViewItem> listItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& item : session.itemsNamed(objectName))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

struct ListApp {
    MailServerEnv env = MailServerEnv::load();
    MailAccount first = testing::serverAccount(env, env.user("fritz"));
    MailAccount second = testing::serverAccount(env, env.user("gwen"));
    std::string firstFolder = fillListFolder(env, "fritz", "C", 240);
    std::string secondFolder = fillListFolder(env, "gwen", "B", 60);
    std::unique_ptr<ViewTestSession> session;

    explicit ListApp(const std::string& appearance) {
        testing::AppDesktop::Launch launch;
        launch.password = {first.id.string(), env.user("fritz").password};
        auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "message-list-" + appearance, launch);
        // The second account's password joins the first in the keyring.
        auto& script = o.arguments[1];
        script.insert(script.find("unset ACCOUNT_PASSWORD"),
                      "printf %s \"$SECOND_PASSWORD\" | secret-tool store --label=Corvane service app.tandrel.corvane "
                      "account \"$SECOND_ID\" || exit 1\nunset SECOND_PASSWORD\n");
        o.environment.push_back({"SECOND_ID", second.id.string()});
        o.environment.push_back({"SECOND_PASSWORD", env.user("gwen").password});
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        session = std::make_unique<ViewTestSession>(o);
        EXPECT_TRUE(AccountStore(session->dataHome() / "Corvane").save({first, second}));
        std::filesystem::create_directories(session->configHome() / "Corvane");
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", appearance}}.dump();
    }
    // Starts the app and opens the folder from the sidebar; false (with the log's tail) on failure.
    std::optional<std::string> startIn(const std::string& folder) {
        if (auto failed = session->start()) return failed;
        if (!open(folder)) {
            session->grab("folder-not-shown");
            return "the folder's rows never showed; see " + session->logFile().string();
        }
        return std::nullopt;
    }
    // Chooses each density from the view options and grabs the list in it.
    void grabDensities(const std::string& appearance) {
        for (const std::string density : {"compact", "standard", "comfortable"}) {
            ASSERT_TRUE(choose("viewOptionsButton"));
            ASSERT_TRUE(choose("density_" + density));
            ASSERT_TRUE(session->waitUntil([&] { return session->itemsNamed("rowSnippet").empty() == (density == "compact"); }));
            EXPECT_FALSE(session->grab(density + "-" + appearance).empty());
        }
    }
    // Opens the folder from the sidebar and waits for its rows.
    bool open(const std::string& folder) {
        if (!session->waitUntil([&] { return testing::revealed(*session, "mailboxTitle", folder); }, std::chrono::seconds(60)))
            return false;
        // The sidebar may still be filling in when the folder first shows: a click that landed on
        // a row moving away is made again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!session->waitUntil([&] { return testing::revealed(*session, "mailboxTitle", folder); })) return false;
            const auto title = listItem(*session, "mailboxTitle", folder);
            if (!title || !session->click(*title)) return false;
            // The rows shown before the click are the unified inbox's: wait for the folder's title.
            if (session->waitUntil([&] {
                    const auto title = listItem(*session, "listTitleText");
                    return title && title->text && title->text->find(folder) != std::string::npos &&
                           session->itemsNamed("rowSubject").size() > 5;
                }))
                return rowsSettle(*session);
        }
        return false;
    }
    bool choose(const std::string& objectName) {
        if (!session->waitUntil([&] { return listItem(*session, objectName).has_value(); })) return false;
        return session->click(*listItem(*session, objectName));
    }
};

// Adds one unread message to the folder, newer than the rest, as a delivery would.
void deliverTo(const MailServerEnv& env, const std::string& user, const std::string& folder, const std::string& subject) {
    const std::time_t now = std::time(nullptr);
    fixtures::MaildirDrop(env, user, folder)
        .intoNew("From: Gil Grant <gil@example.test>\r\nTo: " + user + "@" + env.domain() +
                     "\r\nSubject: " + subject + "\r\nDate: " + fixtures::MaildirDrop::date(now) +
                     "\r\nMessage-ID: <" + Uuid::random().string() +
                     "@example.test>\r\nContent-Type: text/plain\r\n\r\nJust now.\r\n",
                 now);
}

bool subtitleIs(ViewTestSession& session, const std::string& text) {
    const auto subtitle = listItem(session, "listSubtitle");
    return subtitle && subtitle->text == text;
}

TEST(AppMessageList, SelectArchiveWithUndoFilterNewMailAndEachDensityInLight) {
    ListApp app("light");
    const auto failed = app.startIn(app.firstFolder);
    ASSERT_FALSE(failed) << *failed;
    auto& session = *app.session;
    EXPECT_FALSE(session.grab("comfortable-light").empty());

    // A click opens the conversation; Shift with the arrow keys selects a range.
    auto rows = rowsOnScreen(session);
    ASSERT_GE(rows.size(), 5u);
    ASSERT_TRUE(session.click(rows[0]));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto reader = listTexts(session, "readerSubject");
        return !reader.empty() && reader[0].find(*rows[0].text) != std::string::npos;
    }));
    ASSERT_TRUE(session.key("Shift+Down"));
    ASSERT_TRUE(session.key("Shift+Down"));
    EXPECT_TRUE(session.waitUntil([&] { return subtitleIs(session, "3 selected"); })) << *listItem(session, "listSubtitle")->text;
    EXPECT_FALSE(session.grab("range-selected-light").empty());

    // The row menu (from the keyboard) archives the current row; Undo brings it back.
    rows = rowsOnScreen(session);
    ASSERT_TRUE(session.click(rows[1]));
    const auto archived = *rows[1].text;
    ASSERT_TRUE(session.key("Menu"));
    ASSERT_TRUE(app.choose("menu_archive"));
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "toastUndo").has_value(); }));
    EXPECT_TRUE(session.waitUntil([&] { return subjectsOnScreen(session)[1] != archived; }));
    EXPECT_FALSE(session.grab("archived-light").empty());
    ASSERT_TRUE(app.choose("toastUndo"));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto subjects = subjectsOnScreen(session);
        return subjects.size() > 1 && subjects[1] == archived;
    }));

    // The Unread filter names itself in the title and leaves unread conversations only.
    ASSERT_TRUE(app.choose("filter_unread"));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto title = listItem(session, "listTitleText");
        return title && title->text->find("· Unread") != std::string::npos;
    }));
    // Once the rows that leave have faded, the chip's count shows, and the open (read)
    // conversation stays in view beside them.
    const auto unreadChip = listItem(session, "filterCount");
    ASSERT_TRUE(unreadChip);
    const auto unreadRows = static_cast<std::size_t>(std::stoi(*unreadChip->text));
    EXPECT_TRUE(session.waitUntil([&] { return rowsOnScreen(session).size() == unreadRows + 1; })) << rowsOnScreen(session).size();
    EXPECT_FALSE(session.grab("unread-light").empty());
    ASSERT_TRUE(app.choose("filter_all"));

    // The snooze key opens the snooze sheet for the selected conversation; a preset snoozes it.
    rows = rowsOnScreen(session);
    const auto snoozed = *rows[2].text;
    ASSERT_TRUE(session.click(rows[2]));
    ASSERT_TRUE(session.type("h"));
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "whenPreset").has_value(); }));
    EXPECT_EQ(listItem(session, "snoozeSheetSubject")->text, snoozed);
    EXPECT_FALSE(session.grab("snooze-sheet-light").empty());
    ASSERT_TRUE(session.click(listItem(session, "whenPreset")));
    ASSERT_TRUE(session.waitUntil(
        [&] { return !listItem(session, "whenPreset") && !listItem(session, "rowSubject", snoozed); }));

    // Each density, chosen from the view options, applies at once.
    app.grabDensities("light");

    // New mail while the list is scrolled down: the rows in view stay where they are.
    rows = rowsOnScreen(session);
    const auto top = *rows[0].text;
    ASSERT_TRUE(session.click(rows[0]));
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(session.key("Down"));
    ASSERT_TRUE(session.waitUntil([&] { return subjectsOnScreen(session).front() != top; }));
    const auto inView = subjectsOnScreen(session);
    const auto unreadBefore = std::stoi(*listItem(session, "listSubtitle")->text);
    // The server tells the watching app; nothing is clicked (Ctrl+R is Reply).
    deliverTo(app.env, "fritz", app.firstFolder, "Fresh news");
    const auto unreadAfter = std::to_string(unreadBefore + 1) + " unread";
    ASSERT_TRUE(session.waitUntil([&] { return subtitleIs(session, unreadAfter); }, std::chrono::seconds(60)))
        << *listItem(session, "listSubtitle")->text;
    EXPECT_EQ(subjectsOnScreen(session), inView);
    EXPECT_FALSE(session.grab("new-mail-scrolled-light").empty());
}

TEST(AppMessageList, EachDensityInDark) {
    ListApp app("dark");
    const auto failed = app.startIn(app.secondFolder);
    ASSERT_FALSE(failed) << *failed;
    std::vector<ViewItem> rows;
    ASSERT_TRUE(app.session->waitUntil([&] {
        rows = rowsOnScreen(*app.session);
        return rows.size() > 1;
    }));
    ASSERT_TRUE(app.session->click(rows[1]));
    app.grabDensities("dark");
    // The snooze sheet in dark; Escape closes it and snoozes nothing.
    const auto count = rowsOnScreen(*app.session).size();
    ASSERT_TRUE(app.session->type("h"));
    ASSERT_TRUE(app.session->waitUntil([&] { return listItem(*app.session, "whenPreset").has_value(); }));
    EXPECT_FALSE(app.session->grab("snooze-sheet-dark").empty());
    ASSERT_TRUE(app.session->key("Escape"));
    ASSERT_TRUE(app.session->waitUntil([&] { return !listItem(*app.session, "whenPreset"); }));
    EXPECT_EQ(rowsOnScreen(*app.session).size(), count);
}

// Writes one message, newer than the folder's others, into `folder` as delivery would; `body` is
// the whole MIME body after the headers (its own Content-Type first).
void deliverWhole(const MailServerEnv& env, const std::string& user, const std::string& folder,
                  const std::string& from, const std::string& subject, const std::string& body) {
    const std::time_t now = std::time(nullptr);
    fixtures::MaildirDrop(env, user, folder)
        .intoNew("From: " + from + "\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
                     "\r\nDate: " + fixtures::MaildirDrop::date(now) + "\r\nMessage-ID: <" +
                     Uuid::random().string() + "@example.test>\r\n" + body,
                 now);
}

// Every row has its sender's avatar outside the compact layout; a sign-in code shows as a chip
// that copies it; a chips line too long for a narrow list is cut and its date stays in the row.
void rowPartsIn(const std::string& appearance) {
    ListApp app(appearance);
    deliverWhole(app.env, "fritz", app.firstFolder, "Acme Accounts <no-reply@acme.test>", "Your sign-in code",
                 "Content-Type: text/plain; charset=utf-8\r\n\r\nYour verification code is 482913. It "
                 "expires in 10 minutes.\r\n");
    const std::string pdf = "JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK";
    std::string mixed =
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n\r\nBoth files are attached, with every region.\r\n";
    for (const char* name :
         {"Quarterly-results-presentation-final-version.pdf", "Appendix-with-every-regional-breakdown.pdf"})
        mixed += std::string("--b1\r\nContent-Type: application/pdf; name=\"") + name +
                 "\"\r\nContent-Disposition: attachment; filename=\"" + name +
                 "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + pdf + "\r\n";
    mixed += "--b1--\r\n";
    deliverWhole(app.env, "fritz", app.firstFolder, "Hana Holm <hana@example.test>", "Quarterly figures",
                 mixed);
    const auto failed = app.startIn(app.firstFolder);
    ASSERT_FALSE(failed) << *failed;
    auto& session = *app.session;
    ASSERT_TRUE(session.resize(0, 900, 640));
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "codeChipText", "482 913").has_value(); }));
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "attachmentChips").has_value(); }));
    double width = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == 0) width = w.value("width", 0.0);
    for (const std::string density : {"standard", "comfortable"}) {
        ASSERT_TRUE(app.choose("viewOptionsButton"));
        ASSERT_TRUE(app.choose("density_" + density));
        ASSERT_TRUE(session.waitUntil([&] {
            // A row cut by the list's bottom edge may show its avatar without its subject.
            return !session.itemsNamed("rowAvatar").empty() &&
                   session.itemsNamed("rowAvatar").size() >= session.itemsNamed("rowSubject").size();
        })) << density
            << ": a row without its avatar";
        const auto code = listItem(session, "codeChip");
        ASSERT_TRUE(code);
        for (const auto& date : session.itemsNamed("rowDate")) {
            EXPECT_LE(date.x + date.width, width) << density << ": a date past the window's edge";
            if (std::abs(date.y - code->y) < 12) {
                EXPECT_LE(code->x + code->width, date.x) << density << ": the chip runs into the date";
            }
        }
        EXPECT_FALSE(session.grab("row-parts-" + density + "-" + appearance).empty());
    }
    ASSERT_TRUE(app.choose("viewOptionsButton"));
    ASSERT_TRUE(app.choose("density_compact"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("rowSnippet").empty(); }));
    EXPECT_TRUE(session.itemsNamed("rowAvatar").empty());
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "codeChipText", "482 913").has_value(); }));
    EXPECT_FALSE(session.grab("row-parts-compact-" + appearance).empty());
    ASSERT_TRUE(session.click(listItem(session, "codeChip")));
    EXPECT_TRUE(session.waitUntil([&] { return listItem(session, "toastText", "Code copied").has_value(); }));
}

// A search typed while the list is scrolled far down: its rows take the list's place from its top,
// none of the folder's rows left among them; a result row selected and another hovered; Escape
// brings the folder back from its top.
void searchFromDeepIn(const std::string& appearance) {
    ListApp app(appearance);
    const auto failed = app.startIn(app.firstFolder);
    ASSERT_FALSE(failed) << *failed;
    auto& session = *app.session;
    const auto first = [&] {
        const auto shown = subjectsOnScreen(session);
        return shown.empty() ? std::string() : shown.front();
    };
    // The folder's newest conversation, its first three messages.
    const std::string top = "Plans for week 0";
    // The rows clicked are the ones the wait saw: each look asks the app again.
    std::vector<ViewItem> rowsNow;
    ASSERT_TRUE(session.waitUntil([&] {
        rowsNow = rowsOnScreen(session);
        return !rowsNow.empty() && rowsNow.front().text == top;
    })) << first();
    ASSERT_TRUE(session.click(rowsNow[0]));
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(session.key("Down"));
    ASSERT_TRUE(session.waitUntil([&] { return !first().empty() && first() != top; }));

    const auto isDigest = [](const std::string& subject) { return subject.starts_with("Weekly digest #"); };
    ASSERT_TRUE(session.click(listItem(session, "searchField")));
    ASSERT_TRUE(session.type("digest"));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto shown = subjectsOnScreen(session);
        return shown.size() > 3 && std::ranges::all_of(shown, isDigest);
    })) << session.logFile();
    // The newest digest (the folder's fourth message) heads the results.
    EXPECT_TRUE(session.waitUntil([&] { return first() == "Weekly digest #3"; }))
        << first();
    EXPECT_FALSE(session.grab("search-from-deep-" + appearance).empty());
    // A result low in view selected (deep in the folder), another hovered.
    // The server's hits may still be arriving, their rows fading in.
    // The rows used are the ones the wait saw: each look asks the app again.
    std::vector<ViewItem> rows;
    const auto fourRowsOrMore = [&] {
        rows = rowsOnScreen(session);
        return rows.size() >= 4;
    };
    ASSERT_TRUE(session.waitUntil(fourRowsOrMore));
    const auto selected = rows[rows.size() - 2].text.value_or("");
    ASSERT_FALSE(selected.empty()) << "a result row without its subject";
    ASSERT_TRUE(session.click(rows[rows.size() - 2]));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto reader = listTexts(session, "readerSubject");
        return !reader.empty() && reader[0].find(selected) != std::string::npos;
    }));
    ASSERT_TRUE(session.waitUntil(fourRowsOrMore));
    ASSERT_TRUE(session.hover(&rows[1]));
    EXPECT_TRUE(session.waitUntil([&] { return listItem(session, "hoverActions").has_value(); }));
    EXPECT_FALSE(session.grab("search-selected-hovered-" + appearance).empty());
    ASSERT_TRUE(session.hover(nullptr));

    // The folder again, from its top, though its selected conversation lies further down.
    ASSERT_TRUE(session.click(listItem(session, "searchField")));
    ASSERT_TRUE(session.key("Escape"));
    EXPECT_TRUE(session.waitUntil([&] {
        const auto shown = subjectsOnScreen(session);
        return !shown.empty() && shown.front() == top && !std::ranges::all_of(shown, isDigest);
    })) << first();
    EXPECT_FALSE(session.grab("search-ended-" + appearance).empty());
}

TEST(AppMessageList, ASearchTypedDeepInTheListShowsItsRowsFromTheTopInLight) { searchFromDeepIn("light"); }

TEST(AppMessageList, ASearchTypedDeepInTheListShowsItsRowsFromTheTopInDark) { searchFromDeepIn("dark"); }

TEST(AppMessageList, RowAvatarsCodeChipAndALongChipsLineInLight) { rowPartsIn("light"); }

TEST(AppMessageList, RowAvatarsCodeChipAndALongChipsLineInDark) { rowPartsIn("dark"); }


// In the unified inbox of two accounts each row carries its account's pill, in the account's
// colour and named by the account's short name.
void accountPillsIn(const std::string& appearance) {
    ListApp app(appearance);
    // An empty folder name writes into the account's inbox; the messages leave it again at the
    // end, so that the other tests find the inboxes as they were.
    const auto mark = "X-Pill-Test: " + Uuid::random().string();
    for (const char* user : {"fritz", "gwen"})
        deliverWhole(app.env, user, "", "Ivo Ilic <ivo@example.test>", std::string("For ") + user,
                     mark + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello.\r\n");
    struct Tidy {
        const MailServerEnv& env;
        std::string mark;
        ~Tidy() {
            for (const char* user : {"fritz", "gwen"})
                for (const char* part : {"new", "cur"}) {
                    const auto dir = std::filesystem::path(env.root()) / "mail" / user / "Maildir" / part;
                    std::error_code error;
                    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
                        std::ifstream in(entry.path(), std::ios::binary);
                        const std::string text((std::istreambuf_iterator<char>(in)), {});
                        if (text.find(mark) != std::string::npos) std::filesystem::remove(entry.path(), error);
                    }
                }
        }
    } tidy{app.env, mark};
    ASSERT_FALSE(app.session->start());
    auto& session = *app.session;
    ASSERT_TRUE(session.resize(0, 900, 640));
    ASSERT_TRUE(app.choose("mailboxTitle"));  // the first row: All Inboxes
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("accountPill").size() >= 2; }));
    std::set<std::string> pills;
    for (const auto& pill : session.itemsNamed("pillText"))
        if (pill.text) pills.insert(*pill.text);
    EXPECT_TRUE(pills.contains(app.first.email.substr(0, app.first.email.find('@'))) ||
                pills.contains(app.first.name))
        << "no pill for " << app.first.email;
    EXPECT_FALSE(session.grab("account-pills-" + appearance).empty());
}

// The quick filters stand on one line; in a column too narrow for them they give way: the row
// takes no room, or during a search keeps only the operator menu at its trailing end.
void quickFiltersIn(const std::string& appearance) {
    ListApp app(appearance);
    // A list column wide enough for every chip while the window is wide.
    {
        nlohmann::json defaults;
        std::ifstream(app.session->configHome() / "Corvane" / "Defaults.json") >> defaults;
        defaults["CorvaneMainColumns"] = {"200", "460"};
        std::ofstream(app.session->configHome() / "Corvane" / "Defaults.json") << defaults.dump();
    }
    const auto failed = app.startIn(app.firstFolder);
    ASSERT_FALSE(failed) << *failed;
    auto& session = *app.session;
    const std::vector<std::string> chips{"filter_all", "filter_unread", "filter_flagged", "filter_attachments",
                                         "filter_vips"};
    const auto shownChips = [&] {
        std::vector<ViewItem> found;
        for (const auto& name : chips)
            if (const auto chip = listItem(session, name)) found.push_back(*chip);
        return found;
    };
    const auto firstRowTop = [&] {
        const auto rows = rowsOnScreen(session);
        return rows.empty() ? -1.0 : rows.front().y;
    };
    struct Width {
        int window;
        bool fits;
    };
    double wideTop = -1;
    for (const auto& width : std::vector<Width>{{1500, true}, {760, false}, {1500, true}}) {
        SCOPED_TRACE(width.window);
        ASSERT_TRUE(session.resize(0, width.window, 800));
        if (width.fits) {
            std::vector<ViewItem> found;
            ASSERT_TRUE(session.waitUntil([&] { return (found = shownChips()).size() == chips.size(); }));
            for (const auto& chip : found) EXPECT_EQ(chip.y, found.front().y) << chip.objectName << " on another line";
            wideTop = firstRowTop();
        } else {
            EXPECT_TRUE(session.waitUntil([&] { return shownChips().empty(); }))
                << shownChips().size() << " chips still shown";
            // The row gave its room to the list.
            EXPECT_TRUE(session.waitUntil([&] { return firstRowTop() > 0 && firstRowTop() < wideTop; }))
                << firstRowTop() << " against " << wideTop;
        }
        EXPECT_FALSE(session.grab("quick-filters-" + std::to_string(width.window) + "-" + appearance).empty());
    }

    // During a search a narrow column keeps the operator menu, at the trailing end.
    ASSERT_TRUE(app.choose("searchField"));
    ASSERT_TRUE(session.type("Ann"));
    ASSERT_TRUE(session.waitUntil([&] { return listItem(session, "searchOperatorMenuButton").has_value(); }));
    ASSERT_TRUE(session.resize(0, 760, 800));
    ASSERT_TRUE(session.waitUntil([&] { return shownChips().empty(); }));
    const auto menu = listItem(session, "searchOperatorMenuButton");
    ASSERT_TRUE(menu) << "the operator menu gave way too";
    const auto list = listItem(session, "messageList");
    ASSERT_TRUE(list);
    EXPECT_NEAR(menu->x + menu->width, list->x + list->width - 12, 4) << "the menu stands at the trailing end";
    EXPECT_FALSE(session.grab("quick-filters-search-760-" + appearance).empty());
}

TEST(AppMessageList, TheQuickFiltersGiveWayInANarrowColumnInLight) { quickFiltersIn("light"); }

TEST(AppMessageList, TheQuickFiltersGiveWayInANarrowColumnInDark) { quickFiltersIn("dark"); }

TEST(AppMessageList, AccountPillsInTheUnifiedInboxInLight) { accountPillsIn("light"); }

TEST(AppMessageList, AccountPillsInTheUnifiedInboxInDark) { accountPillsIn("dark"); }

}  // namespace
}  // namespace corvane
