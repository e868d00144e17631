// The list pipeline over real mail: a mailbox with a reply chain and several senders is filled on
// the harness's Dovecot, synced through an account session, and the base and rows stages are
// built from the synced summaries as the app builds them.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <string>
#include <vector>

#include "MessageRows/ListProjection.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Sync/AccountSession.h"
#include "mailserver/MailServerTestSupport.h"

namespace corvane {
namespace {

using fixtures::harness;
using fixtures::need;
using fixtures::runCoroutine;
using fixtures::uniqueName;

MailAccount accountFor(const fixtures::MailServerUser& user) {
    const auto& env = harness();
    MailAccount account;
    account.id = Uuid::random();
    account.email = user.address;
    account.username = user.name;
    account.imap = ServerSettings{env.host(), env.imapsPort(), ConnectionSecurity::tls};
    account.smtp = ServerSettings{env.host(), env.submissionPort(), ConnectionSecurity::startTLS};
    return account;
}

struct Mail {
    std::string from;
    std::string subject;
    int minute;
    std::string id;
    std::string inReplyTo{};
    std::string extra{};
};

std::string text(const Mail& mail, const std::string& tag) {
    std::string out = "From: " + mail.from + "\r\nTo: alice@example.test\r\nSubject: " + mail.subject +
                      "\r\nDate: Mon, 1 Jan 2024 10:" + (mail.minute < 10 ? "0" : "") + std::to_string(mail.minute) +
                      ":00 +0000\r\nMessage-ID: <" + mail.id + "." + tag + "@example.test>\r\n";
    if (!mail.inReplyTo.empty())
        out += "In-Reply-To: <" + mail.inReplyTo + "." + tag + "@example.test>\r\nReferences: <" + mail.inReplyTo +
               "." + tag + "@example.test>\r\n";
    out += mail.extra;
    return out + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello.\r\n";
}

TEST(ListPipelineServer, SyncedMailboxBecomesTheRowsAUserSees) {
    const auto& env = harness();
    const std::string mailbox = uniqueName("ListPipeline");
    const std::string tag = uniqueName("t");
    // Oldest first: a conversation of three, a newsletter twice, two one-off senders.
    const std::vector<std::pair<Mail, std::vector<std::string>>> mails = {
        {{"Ann <ann@example.test>", "Plans", 1, "plans"}, {"\\Seen"}},
        {{"Bob <bob@example.test>", "Re: Plans", 2, "plans2", "plans"}, {"\\Seen"}},
        {{"News <news@lists.example.test>", "Issue 1", 3, "issue1", "",
          "List-Id: Weekly <weekly.lists.example.test>\r\nList-Unsubscribe: <https://lists.example.test/u>\r\n"},
         {"\\Seen"}},
        {{"Dan <dan@example.test>", "Lunch", 4, "lunch"}, {"\\Flagged"}},
        {{"News <news@lists.example.test>", "Issue 2", 5, "issue2", "",
          "List-Id: Weekly <weekly.lists.example.test>\r\nList-Unsubscribe: <https://lists.example.test/u>\r\n"},
         {}},
        {{"Ann <ann@example.test>", "Re: Plans", 6, "plans3", "plans2"}, {}},
        {{"Eve <eve@example.test>", "Photos", 7, "photos"}, {"\\Seen"}},
    };

    MailboxSyncResult synced;
    runCoroutine([&]() -> asio::awaitable<void> {
        auto connecting = AccountSession::connectIMAP(accountFor(env.alice()),
                                                      MailCredential::password(env.alice().password),
                                                      defaultTransportFactory);
        auto helper = need(co_await std::move(connecting), "helper sign-in");
        auto creating = helper->command({IMAPArg::raw("CREATE"), IMAPArg::astring(mailbox)});
        need(co_await std::move(creating), "CREATE");
        for (const auto& [mail, flags] : mails) {
            auto appending = helper->append(mailbox, flags, text(mail, tag));
            need(co_await std::move(appending), "APPEND");
        }

        auto executor = co_await asio::this_coro::executor;
        AccountSession session(executor, accountFor(env.alice()), [password = env.alice().password]() {
            return std::expected<std::string, CredentialError>(password);
        }, defaultTransportFactory);
        auto syncing = session.syncMailbox(mailbox, std::nullopt);
        synced = need(co_await std::move(syncing), "sync");

        auto leaving = helper->select("INBOX");
        need(co_await std::move(leaving), "SELECT INBOX");
        auto deleting = helper->command({IMAPArg::raw("DELETE"), IMAPArg::astring(mailbox)});
        need(co_await std::move(deleting), "DELETE");
    });
    ASSERT_EQ(synced.messages.size(), mails.size());

    ListBaseInput input;
    input.messages = synced.messages;
    input.conversations = true;
    input.inboxView = true;
    input.now = synced.messages.front().date;
    input.vips = VIPList({"dan@example.test"});
    const ListBase base = ListProjection::base(input);
    // Newest conversation first: Eve, the Plans thread (its newest at 10:06), the newsletter's
    // issues, Dan.
    ASSERT_EQ(base.threads.size(), 5u);
    std::vector<std::string> subjects;
    for (const auto& thread : base.threads) subjects.push_back(thread->subject());
    EXPECT_EQ(subjects, (std::vector<std::string>{"Photos", "Plans", "Issue 2", "Lunch", "Issue 1"}));
    EXPECT_EQ(base.threads[1]->messages.size(), 3u);
    EXPECT_EQ(base.threads[1]->messages.back().subject, "Re: Plans");
    const InboxTab listTab = base.tabs[2];
    EXPECT_NE(listTab, InboxTab::primary);  // list mail leaves the primary tab
    EXPECT_EQ(base.tabs[4], listTab);
    EXPECT_EQ(base.tabs, (std::vector<InboxTab>{InboxTab::primary, InboxTab::primary, listTab, InboxTab::primary, listTab}));
    EXPECT_TRUE(base.targets.empty());

    ListRowsOptions options;
    options.vips = input.vips;
    options.showsTabs = true;
    ListRows rows = ListProjection::rows(base, options);
    EXPECT_EQ(rows.rows.size(), 3u);
    // Plans has an unread reply; Dan's flagged message was never read.
    EXPECT_EQ(rows.tabCounts.at(InboxTab::primary), (ListRows::Count{3, 2}));
    EXPECT_EQ(rows.tabCounts.at(listTab), (ListRows::Count{2, 1}));
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::all), 3);
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::unread), 2);
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::flagged), 1);
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::attachments), 0);
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::vips), 1);
    EXPECT_EQ(rows.unreadCount(), 2u);
    options.quickFilter = QuickFilter::unread;
    rows = ListProjection::rows(base, options);
    ASSERT_EQ(rows.visible.size(), 2u);
    EXPECT_EQ(rows.visible[0]->subject(), "Plans");
    options.quickFilter = QuickFilter::all;

    // VIPs first and a pin on the conversation, found by the Message-ID the server kept.
    options.vipsFirst = true;
    options.pinsApply = true;
    options.pins.pin(*base.threads[1], std::nullopt, input.now);
    rows = ListProjection::rows(base, options);
    ASSERT_EQ(rows.vips.size(), 1u);
    EXPECT_EQ(rows.vips[0]->subject(), "Lunch");
    ASSERT_EQ(rows.pinned.size(), 1u);
    EXPECT_EQ(rows.pinned[0]->messages.size(), 3u);
    EXPECT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.visibleCount(), 3u);

    // Grouped by sender without tabs and without conversations: Ann's and the newsletter's
    // messages fold into groups, the others stay single rows.
    input.conversations = false;
    const ListBase flat = ListProjection::base(input);
    ListRowsOptions grouped;
    grouped.groupBySender = true;
    rows = ListProjection::rows(flat, grouped);
    std::vector<std::string> ids;
    for (const ListRow& row : rows.rows) ids.push_back(row.isGroup() ? row.groupValue()->name : row.threadValue()->subject().str());
    EXPECT_EQ(ids, (std::vector<std::string>{"Photos", "Ann", "News", "Lunch", "Re: Plans"}));
    EXPECT_EQ(rows.group(SenderGroup::idFor("ann@example.test"))->threads.size(), 2u);
    EXPECT_EQ(rows.all.size(), 7u);
    EXPECT_EQ(rows.visible.size(), 3u);
    // Ann's newest message sits in the folded group: found, though not on screen.
    EXPECT_EQ(rows.threadContaining(synced.messages[1].id())->messages.front().subject, "Re: Plans");
}

}  // namespace
}  // namespace corvane
