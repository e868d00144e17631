// The message list's selection in the real app against the harness's Dovecot, as a person uses
// it: one sender-group row of the Updates tab clicked puts the bulk panel in the reader column, and
// each of its buttons acts on every conversation of the group, read back from the server. Then
// the compact rows of a unified inbox of two accounts (account ring, count badge, answered mark,
// the paperclip naming the files) and the empty states of the unified folders and To Reply.
// Grabs in light and dark. Last, the rows as a screen reader finds them in the AT-SPI tree of the
// running app: their spoken labels and named actions, two of them chosen and read back from the
// server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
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

// One message file in the user's Maildir folder (the Inbox for an empty name), as delivery would
// leave it, with its Maildir flags ("S" seen, "R" replied, "F" flagged, in that letter order).
// `rest` starts with the message's remaining header lines.
void deliver(const MailServerEnv& env, const std::string& user, const std::string& folder, const std::string& from,
             const std::string& subject, const std::string& rest, std::time_t when, const std::string& flags,
             std::string messageID = {}) {
    if (messageID.empty()) messageID = "<" + Uuid::random().string() + "@example.test>";
    fixtures::MaildirDrop(env, user, folder)
        .make()
        .intoCur("From: " + from + "\r\nTo: " + user + "@" + env.domain() + "\r\nSubject: " + subject +
                     "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: " + messageID +
                     "\r\n" + rest,
                 when, flags);
}

// List mail from one sender: the Updates tab groups it under the sender.
void deliverAlerts(const MailServerEnv& env, const std::string& user, const std::string& sender,
                   const std::string& subject, int count, std::time_t newest) {
    std::string tag = sender;
    std::ranges::transform(tag, tag.begin(), [](unsigned char c) { return std::isalnum(c) ? std::tolower(c) : '-'; });
    for (int i = 0; i < count; ++i)
        deliver(env, user, "", sender + " <alerts-" + tag + "@status.test>", subject + " " + std::to_string(i),
                "List-Id: Alerts <alerts." + tag + ".status.test>\r\nList-Unsubscribe: <https://status.test/leave/" +
                    tag + ">\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAll nodes answered.\r\n",
                newest - i * 60, "");
}

std::optional<ViewItem> item(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

std::size_t count(const ImapFolder& folder, const std::string& search) {
    std::istringstream words(folder.curl(folder.folder, "UID SEARCH " + search));
    std::size_t found = 0;
    std::string word;
    while (words >> word)
        if (!word.empty() && std::ranges::all_of(word, ::isdigit)) ++found;
    return found;
}

TEST(ListSelection, TheBulkPanelsButtonsActOnEveryConversationOfASenderGroup) {
    const std::string user = "lotte";
    SignedInApp app(user, "list-selection-bulk",
                    nlohmann::json{{"corvane.onboardingShown", true}, {"undoSendSeconds", 2}}.dump());
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    // Four senders' alerts, one group each, and a folder to move one group to.
    const std::vector<std::string> groups{"Archive Bot " + tag, "Trash Bot " + tag, "Flag Bot " + tag, "Move Bot " + tag};
    for (std::size_t i = 0; i < groups.size(); ++i)
        deliverAlerts(app.env, user, groups[i], groups[i] + " check", 3, now - 600 - static_cast<std::time_t>(i) * 600);
    const std::string kept = "Kept" + tag;
    fixtures::MaildirDrop(app.env, user, kept).make();
    deliver(app.env, user, "", "Ann Archer <ann@example.test>", "Slides " + tag,
            "Content-Type: text/plain; charset=utf-8\r\n\r\nThe slides for Monday.\r\n", now - 100, "S");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "rowSubject", "Slides " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const ImapFolder inbox{app.env, user, "INBOX"};
    const auto inInbox = [&](const std::string& group) { return count(inbox, "SUBJECT \"" + group + " check\""); };
    ASSERT_EQ(inInbox(groups[0]), 3u);

    ASSERT_TRUE(session.click(item(session, "tab_updates")));
    // Selects the group's row alone: the reader column shows the bulk panel for its conversations.
    const auto selectGroup = [&](const std::string& group) {
        if (!session.waitUntil([&] { return item(session, "groupName", group).has_value(); })) return false;
        if (!session.click(item(session, "groupName", group))) return false;
        return session.waitUntil([&] {
            const auto title = item(session, "bulkTitle");
            return title && title->text == "3 conversations selected";
        });
    };

    ASSERT_TRUE(selectGroup(groups[0])) << session.logFile();
    snapshotLightAndDark(session, 0, "list-selection-bulk-panel", app.options.outputDirectory);
    ASSERT_TRUE(session.click(item(session, "bulk_archive")));
    EXPECT_TRUE(session.waitUntil([&] { return !item(session, "groupName", groups[0]).has_value(); }));
    EXPECT_FALSE(item(session, "errorAlert").has_value());
    const ImapFolder archive{app.env, user, "Archive"};
    EXPECT_TRUE(session.waitUntil([&] { return inInbox(groups[0]) == 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(count(archive, "SUBJECT \"" + groups[0] + " check\""), 3u);

    ASSERT_TRUE(selectGroup(groups[1])) << session.logFile();
    ASSERT_TRUE(session.click(item(session, "bulk_trash")));
    EXPECT_TRUE(session.waitUntil([&] { return inInbox(groups[1]) == 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(count(ImapFolder{app.env, user, "Trash"}, "SUBJECT \"" + groups[1] + " check\""), 3u);

    // Read, then starred: every message of the group, on the server.
    ASSERT_TRUE(selectGroup(groups[2])) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "bulk_toggleRead", "Mark Read").has_value(); }));
    ASSERT_TRUE(session.click(item(session, "bulk_toggleRead")));
    EXPECT_TRUE(session.waitUntil([&] { return count(inbox, "SEEN SUBJECT \"" + groups[2] + " check\"") == 3; },
                                  std::chrono::seconds(60)));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "bulk_toggleStar", "Star").has_value(); }));
    ASSERT_TRUE(session.click(item(session, "bulk_toggleStar")));
    EXPECT_TRUE(session.waitUntil([&] { return count(inbox, "FLAGGED SUBJECT \"" + groups[2] + " check\"") == 3; },
                                  std::chrono::seconds(60)));
    EXPECT_TRUE(session.waitUntil([&] { return item(session, "bulk_toggleStar", "Unstar").has_value(); }))
        << "the panel says " << ::testing::PrintToString(texts(session, "bulkTitle")) << ", its star button "
        << ::testing::PrintToString(texts(session, "bulk_toggleStar")) << ", "
        << count(inbox, "FLAGGED SUBJECT \"" + groups[2] + " check\"") << " starred on the server";

    // Move: the palette for the group's conversations, then the folder chosen there.
    ASSERT_TRUE(session.click(item(session, "tab_updates")));
    ASSERT_TRUE(selectGroup(groups[3])) << session.logFile();
    ASSERT_TRUE(session.click(item(session, "bulk_move")));
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "folderRow_" + kept).has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(item(session, "folderRow_" + kept)));
    EXPECT_TRUE(session.waitUntil([&] { return inInbox(groups[3]) == 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(count(ImapFolder{app.env, user, kept}, "SUBJECT \"" + groups[3] + " check\""), 3u);
    // The person's own mail stays where it was.
    EXPECT_EQ(count(inbox, "SUBJECT \"Slides " + tag + "\""), 1u);
}

TEST(ListSelection, CompactRowsShowTheirMarksAndEmptyFavoritesSayWhatWouldShowThere) {
    const MailServerEnv env = MailServerEnv::load();
    const MailAccount second = serverAccount(env, env.user("lina"));
    SignedInApp app(
        "lars", "list-selection-compact",
        nlohmann::json{{"corvane.onboardingShown", true}, {"listDensity", "compact"}}.dump(),
        [&](ViewTestSession::Options& o) {
            // The second account's password joins the first in the keyring.
            auto& script = o.arguments[1];
            script.insert(script.find("unset ACCOUNT_PASSWORD"),
                          "printf %s \"$SECOND_PASSWORD\" | secret-tool store --label=Corvane service "
                          "app.tandrel.corvane account \"$SECOND_ID\" || exit 1\nunset SECOND_PASSWORD\n");
            o.environment.push_back({"SECOND_ID", second.id.string()});
            o.environment.push_back({"SECOND_PASSWORD", env.user("lina").password});
        });
    auto& session = app.session;
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({app.account, second}));
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    // A conversation of three, one of them unread; an answered message; one with five files.
    const std::string root = "<plan-" + tag + "@example.test>";
    for (int i = 0; i < 3; ++i)
        deliver(env, "lars", "", "Ben Brooks <ben@example.test>", (i == 0 ? "" : "Re: ") + std::string("Plans ") + tag,
                (i == 0 ? std::string() : "In-Reply-To: " + root + "\r\nReferences: " + root + "\r\n") +
                    "Content-Type: text/plain; charset=utf-8\r\n\r\nWhere things stand.\r\n",
                now - 900 + i * 60, i == 2 ? "" : "S", i == 0 ? root : std::string());
    deliver(env, "lina", "", "Chloe Chen <chloe@example.test>", "Answered " + tag,
            "Content-Type: text/plain; charset=utf-8\r\n\r\nThanks for the note.\r\n", now - 300, "RS");
    std::string files = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
                        "Content-Type: text/plain; charset=utf-8\r\n\r\nThe files.\r\n";
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) {
        names.push_back("part" + std::to_string(i) + ".pdf");
        files += "--b1\r\nContent-Type: application/pdf; name=\"" + names.back() +
                 "\"\r\nContent-Disposition: attachment; filename=\"" + names.back() +
                 "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJSVFT0YK\r\n";
    }
    deliver(env, "lars", "", "Dev Desai <dev@example.test>", "Files " + tag, files + "--b1--\r\n", now - 200, "S");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "rowSubject", "Files " + tag).has_value() &&
                                               item(session, "rowSubject", "Answered " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();

    // The unified inbox's compact rows: a ring per row, the count of the conversation, the filled
    // answered mark, and the paperclip naming the files when hovered.
    EXPECT_TRUE(session.itemsNamed("rowSnippet").empty());
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("compactAccountRing").size() >= 3; }));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsNamed("compactThreadCount").empty(); }));
    EXPECT_FALSE(session.itemsNamed("answeredMark").empty());
    const auto clip = item(session, "attachmentMark");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(session.hover(&*clip));
    const std::string tip = "part1.pdf, part2.pdf, part3.pdf, part4.pdf, part5.pdf";
    EXPECT_TRUE(session.waitUntil([&] { return itemWithText(session, tip).has_value(); })) << session.logFile();
    snapshotLightAndDark(session, 0, "list-selection-compact-rows", app.options.outputDirectory);

    // The favourites with nothing in them say what would show there.
    const auto openFavorite = [&](const std::string& title, const std::string& empty) {
        if (!session.waitUntil([&] { return item(session, "mailboxTitle", title).has_value(); })) return false;
        if (!session.click(item(session, "mailboxTitle", title))) return false;
        return session.waitUntil([&] { return item(session, "listStatus", empty).has_value(); });
    };
    ASSERT_TRUE(openFavorite("Flagged", "Nothing flagged.")) << session.logFile();
    EXPECT_TRUE(item(session, "listStatusDescription", "Flag a message to keep it here, across every account."));
    snapshotLightAndDark(session, 0, "list-selection-empty-flagged", app.options.outputDirectory);
    ASSERT_TRUE(openFavorite("To Reply", "Nothing Waiting on You")) << session.logFile();
    EXPECT_TRUE(item(session, "listStatusDescription",
                     "Questions and requests from people show up here until you reply."));
    EXPECT_FALSE(item(session, "emptyEditFilterButton").has_value());
    snapshotLightAndDark(session, 0, "list-selection-empty-to-reply", app.options.outputDirectory);
}

TEST(ListSelection, AScreenReaderFindsEachRowWithItsSpokenLabelAndNamedActions) {
    const std::string user = "lotte";
    SignedInApp app(user, "list-selection-atspi",
                    nlohmann::json{{"corvane.onboardingShown", true}, {"undoSendSeconds", 2}}.dump(),
                    AtspiTree::launchBeside);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::time_t now = std::time(nullptr);
    std::string files = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
                        "Content-Type: text/plain; charset=utf-8\r\n\r\nThe files.\r\n";
    for (int i = 1; i <= 5; ++i)
        files += "--b1\r\nContent-Type: application/pdf; name=\"scan" + std::to_string(i) +
                 ".pdf\"\r\nContent-Disposition: attachment; filename=\"scan" + std::to_string(i) +
                 ".pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJSVFT0YK\r\n";
    const std::string report = "Report " + tag;
    deliver(app.env, user, "", "Ann Archer <ann@example.test>", report, files + "--b1--\r\n", now - 100, "");
    const std::string group = "Reader Bot " + tag;
    deliverAlerts(app.env, user, group, group + " check", 2, now - 300);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return item(session, "rowSubject", report).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    const AtspiTree& tree = *found;

    // The conversation: one element, its files named (three, then how many more), its commands.
    std::vector<AtspiTree::Row> rows;
    ASSERT_TRUE(session.waitUntil([&] { return !(rows = tree.listItems("subject " + report)).empty(); }))
        << tree.walked();
    const auto& row = rows.front();
    EXPECT_TRUE(row.name.starts_with("unread, from Ann Archer, subject " + report)) << row.name;
    EXPECT_NE(row.name.find("attachments scan1.pdf, scan2.pdf, scan3.pdf and 2 more"), std::string::npos) << row.name;
    EXPECT_EQ(row.name.find("has attachments"), std::string::npos) << row.name;
    EXPECT_EQ(row.actions, (std::vector<std::string>{"Press", "Archive", "Move to Trash", "Mark as Read", "Star",
                                                     "Snooze…", "Preview Attachment"}));
    const ImapFolder inbox{app.env, user, "INBOX"};
    ASSERT_TRUE(tree.doAction(row, "Mark as Read"));
    EXPECT_TRUE(session.waitUntil([&] { return count(inbox, "SEEN SUBJECT \"" + report + "\"") == 1; },
                                  std::chrono::seconds(60)));
    EXPECT_TRUE(session.waitUntil([&] {
        const auto now = tree.listItems("subject " + report);
        return !now.empty() && std::ranges::find(now.front().actions, "Mark as Unread") != now.front().actions.end();
    }));

    // The sender group of the Updates tab: Expand, Mark All as Read, Archive All; the last chosen.
    ASSERT_TRUE(session.click(item(session, "tab_updates")));
    std::vector<AtspiTree::Row> groups;
    ASSERT_TRUE(session.waitUntil([&] { return !(groups = tree.listItems(group)).empty(); })) << tree.walked();
    EXPECT_NE(groups.front().name.find("collapsed"), std::string::npos) << groups.front().name;
    EXPECT_EQ(groups.front().actions, (std::vector<std::string>{"Press", "Expand", "Mark All as Read", "Archive All"}));
    ASSERT_TRUE(tree.doAction(groups.front(), "Archive All"));
    EXPECT_TRUE(session.waitUntil([&] { return count(inbox, "SUBJECT \"" + group + " check\"") == 0; },
                                  std::chrono::seconds(60)));
    EXPECT_EQ(count(ImapFolder{app.env, user, "Archive"}, "SUBJECT \"" + group + " check\""), 2u);
}

}  // namespace
}  // namespace corvane::testing
