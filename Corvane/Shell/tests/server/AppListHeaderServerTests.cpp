// The list header's filter menu and the junk reader in the real app against the harness's
// Dovecot, as a person uses them: a folder of mail, half of it unread, filtered from the funnel
// menu; a message in Junk opened as plain text under the junk bar, then let back into the Inbox.
// The view menu's two pages over the inbox's list mail and files, and a sender group of the
// Updates tab archived from its hover button, checked on the server. Grabs in light and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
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

// One message file in the user's Maildir folder (created as delivery would), read or not; an
// empty folder is the Inbox. `body` starts with the message's remaining header lines.
void deliver(const MailServerEnv& env, const std::string& user, const std::string& folder, const std::string& from,
             const std::string& subject, const std::string& body, std::time_t when, bool seen) {
    fixtures::MaildirDrop(env, user, folder)
        .make()
        .intoCur("From: " + from + "\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
                     "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" +
                     Uuid::random().string() + "@example.test>\r\n" + body,
                 when, seen ? "S" : "");
}

std::optional<ViewItem> item(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

struct HeaderApp {
    MailServerEnv env = MailServerEnv::load();
    MailAccount account = testing::serverAccount(env, env.user("olga"));
    std::string folder = "Header" + Uuid::random().string().substr(0, 6);
    std::string spamSubject = "You won " + Uuid::random().string().substr(0, 6);
    std::unique_ptr<ViewTestSession> session;

    explicit HeaderApp(const std::string& appearance) {
        const std::time_t now = std::time(nullptr);
        const std::vector<std::string> people{"Ann Archer <ann@example.test>", "Ben Brooks <ben@example.test>",
                                              "Chloe Chen <chloe@example.test>"};
        for (int i = 0; i < 30; ++i)
            deliver(env, "olga", folder, people[static_cast<std::size_t>(i) % people.size()], "Status of item " + std::to_string(i),
                    "Content-Type: text/plain; charset=utf-8\r\n\r\nWhere item " + std::to_string(i) + " stands.\r\n",
                    now - i * 3600 - 600, i % 2 == 0);
        // Junk with an HTML body that would load an image and offer a link.
        deliver(env, "olga", "Junk", "Prize Desk <win@spam.test>", spamSubject,
                "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n--a\r\n"
                "Content-Type: text/plain; charset=utf-8\r\n\r\nClaim it at https://spam.test/claim today.\r\n\r\n\r\n--a\r\n"
                "Content-Type: text/html; charset=utf-8\r\n\r\n<p>Claim it <a href=\"https://spam.test/claim\">here</a>"
                "<img src=\"https://spam.test/pixel.png\"></p>\r\n--a--\r\n",
                now - 300, false);
        testing::AppDesktop::Launch launch;
        launch.password = {account.id.string(), env.user("olga").password};
        auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "list-header-" + appearance, launch);
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        session = std::make_unique<ViewTestSession>(o);
        EXPECT_TRUE(AccountStore(session->dataHome() / "Corvane").save({account}));
        std::filesystem::create_directories(session->configHome() / "Corvane");
        std::ofstream(session->configHome() / "Corvane" / "Defaults.json")
            << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", appearance}}.dump();
    }
    bool choose(const std::string& objectName, const std::string& text = {}) {
        if (!session->waitUntil([&] { return item(*session, objectName, text).has_value(); })) return false;
        return session->click(*item(*session, objectName, text));
    }
    // Opens a folder from the sidebar and waits for the list's title to name it.
    bool open(const std::string& name) {
        // Each test of the suite adds a folder, so this one may lie below the sidebar's fold.
        if (!session->waitUntil([&] { return testing::revealed(*session, "mailboxTitle", name); }, std::chrono::seconds(60)))
            return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!session->waitUntil([&] { return testing::revealed(*session, "mailboxTitle", name); })) return false;
            if (!choose("mailboxTitle", name)) return false;
            if (session->waitUntil([&] {
                    const auto title = item(*session, "listTitleText");
                    return title && title->text && title->text->find(name) != std::string::npos && !session->itemsNamed("rowSubject").empty();
                }))
                return true;
        }
        return false;
    }
    std::size_t rows() { return session->itemsNamed("rowSubject").size(); }
};

void filterAndReadJunk(const std::string& appearance) {
    HeaderApp app(appearance);
    auto& session = *app.session;
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(app.open(app.folder)) << session.logFile();

    // The funnel menu lists each filter with its count; Unread narrows the list and fills the icon.
    ASSERT_TRUE(app.choose("filterMenuButton"));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "filterMenu_unread", "Unread (15)").has_value(); }));
    EXPECT_FALSE(session.grab("filter-menu-" + appearance).empty());
    ASSERT_TRUE(app.choose("filterMenu_unread"));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto title = item(session, "listTitleText");
        return title && title->text->find("· Unread") != std::string::npos && app.rows() <= 15;
    }));
    EXPECT_FALSE(session.grab("filtered-unread-" + appearance).empty());
    ASSERT_TRUE(app.choose("filter_all"));

    // A message in Junk reads as plain text: no page, no link, the bar offering the ways out.
    ASSERT_TRUE(app.open("Junk"));
    ASSERT_TRUE(app.choose("rowSubject", app.spamSubject));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto body = item(session, "junkBody");
        return body && body->text && body->text->find("Claim it at https://spam.test/claim today.") != std::string::npos;
    }));
    const auto body = item(session, "junkBody");
    EXPECT_EQ(*body->text, "Claim it at https://spam.test/claim today.");
    EXPECT_EQ(body->textFormat, 0);
    EXPECT_EQ(item(session, "junkBarText")->text, "Junk is shown as plain text. Images and links stay off.");
    // The sentence keeps to its side of the buttons.
    const auto bar = item(session, "junkBarText");
    const auto notJunk = item(session, "notJunkButton");
    EXPECT_LE(bar->x + bar->width, notJunk->x);
    EXPECT_EQ(item(session, "junkSenderName")->text, "Prize Desk");
    EXPECT_FALSE(session.grab("junk-reader-" + appearance).empty());

    // Not Junk sends it back to the Inbox: it leaves the Junk list.
    ASSERT_TRUE(app.choose("notJunkButton"));
    EXPECT_TRUE(session.waitUntil([&] { return !item(session, "rowSubject", app.spamSubject).has_value(); }, std::chrono::seconds(30)));
}

// The view menu's entry of a page, once the menu is open.
bool openPage(HeaderApp& app, const std::string& page) {
    return app.choose("viewOptionsButton") && app.choose("openPage_" + page);
}

void pagesAndSenderGroup(const std::string& appearance) {
    HeaderApp app(appearance);
    auto& session = *app.session;
    std::string tag = Uuid::random().string().substr(0, 6);
    // Lower case, as the page shows a list id.
    for (auto& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string group = "Status Bot " + tag;
    const std::time_t now = std::time(nullptr);
    // Three alerts of one list from one sender: the Updates tab, grouped by sender there.
    for (int i = 0; i < 3; ++i)
        deliver(app.env, "olga", "", group + " <alerts-" + tag + "@status.test>",
                "Cluster " + tag + " check " + std::to_string(i),
                "List-Id: Cluster alerts <alerts." + tag +
                    ".status.test>\r\nList-Unsubscribe: <https://status.test/leave/" + tag +
                    ">\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAll nodes answered.\r\n",
                now - 200 - i * 60, i != 0);
    const std::string file = "slides-" + tag + ".pdf";
    deliver(app.env, "olga", "", "Ann Archer <ann@example.test>", "Slides " + tag,
            "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n\r\nThe slides for Monday.\r\n\r\n--b1\r\n"
            "Content-Type: application/pdf; name=\"" +
                file + "\"\r\nContent-Disposition: attachment; filename=\"" + file +
                "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                "JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK\r\n--b1--\r\n",
            now - 100, true);
    ASSERT_FALSE(session.start());
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "rowSubject", "Slides " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();

    // Subscriptions: the alerts' list, by its sender, with its list id and an Unsubscribe button.
    ASSERT_TRUE(openPage(app, "subscriptions"));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "subscriptionName", group).has_value(); }))
        << session.logFile();
    EXPECT_TRUE(item(session, "subscriptionDetail", "alerts." + tag + ".status.test").has_value());
    EXPECT_FALSE(session.itemsNamed("subscriptionUnsubscribe").empty());
    EXPECT_EQ(item(session, "pageTitle")->text, "Subscriptions");
    EXPECT_FALSE(session.grab("subscriptions-" + appearance).empty());
    // The filter narrows the rows; the count after the title stays that of all of them.
    const auto count = item(session, "pageCount")->text;
    ASSERT_TRUE(app.choose("subscriptionsFilter"));
    session.type("zz" + tag);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("subscriptionsNoMatch").empty(); }));
    EXPECT_EQ(item(session, "pageCount")->text, count);
    ASSERT_TRUE(app.choose("listPageDone"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("subscriptionsPage").empty(); }));

    // Attachments: the file as a tile, then as a row of the list layout.
    ASSERT_TRUE(openPage(app, "attachments"));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "attachmentName", file).has_value(); }))
        << session.logFile();
    EXPECT_FALSE(session.itemsNamed("attachmentTile").empty());
    EXPECT_FALSE(session.grab("attachments-grid-" + appearance).empty());
    ASSERT_TRUE(app.choose("attachmentsLayout_list"));
    ASSERT_TRUE(
        session.waitUntil([&] { return item(session, "attachmentSubject", "Slides " + tag).has_value(); }));
    EXPECT_FALSE(session.grab("attachments-list-" + appearance).empty());
    ASSERT_TRUE(app.choose("listPageDone"));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("attachmentsPage").empty(); }));

    // The Updates tab groups the alerts under their sender; hovering shows the group's buttons in
    // place of the date, and Archive all moves all three to the server's Archive.
    ASSERT_TRUE(app.choose("tab_updates"));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "groupName", group).has_value(); }))
        << session.logFile();
    const auto groupRow = item(session, "groupName", group);
    ASSERT_TRUE(session.hover(&*groupRow));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "groupHover_archive").has_value(); }));
    EXPECT_FALSE(session.grab("sender-group-hover-" + appearance).empty());
    ASSERT_TRUE(app.choose("groupHover_archive"));
    session.grab("sender-group-archived-" + appearance);
    EXPECT_TRUE(session.waitUntil([&] { return !item(session, "groupName", group).has_value(); }));
    const testing::ImapFolder inbox{app.env, "olga", "INBOX"};
    const testing::ImapFolder archive{app.env, "olga", "Archive"};
    EXPECT_TRUE(session.waitUntil([&] { return inbox.uidsWithSubject("Cluster " + tag).empty(); },
                                  std::chrono::seconds(60)));
    EXPECT_EQ(archive.uidsWithSubject("Cluster " + tag).size(), 3u);
    // The other mail stays where it was.
    EXPECT_EQ(inbox.uidsWithSubject("Slides " + tag).size(), 1u);
}

TEST(AppListHeader, TheFilterMenuNarrowsTheListAndJunkReadsAsPlainTextInLight) { filterAndReadJunk("light"); }
TEST(AppListHeader, TheFilterMenuNarrowsTheListAndJunkReadsAsPlainTextInDark) { filterAndReadJunk("dark"); }
TEST(AppListHeader, TheViewMenusPagesOpenAndASenderGroupArchivesToTheServerInLight) {
    pagesAndSenderGroup("light");
}
TEST(AppListHeader, TheViewMenusPagesOpenAndASenderGroupArchivesToTheServerInDark) {
    pagesAndSenderGroup("dark");
}

}  // namespace
}  // namespace corvane
