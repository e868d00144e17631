// Sending the due outbox items: claims, outcomes in the file, failure notices.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include "Accounts/MailCache.h"
#include "HelperTestSupport.h"
#include "MIME/MailError.h"
#include "SMTPStandIn.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// Reads the whole file byte for byte, so two readings can be compared for an exact match. A file
// that can't be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Each case spoils one thing in an otherwise sendable setup and runs a single pass. An ASSERT that
// fails inside the loop ends the whole test, so the cases after it don't run.
TEST(HelperDelivery, FailuresStayInTheOutboxWithTheirReasonAndANotice) {
    struct Case {
        const char* name;
        // Runs after the account and the item are built but before they are written, so its edits
        // reach the helper through the files. The bool decides whether the account's password is
        // stored at all.
        std::function<void(MailAccount&, OutboxItem&, bool& storeSecret)> change;
        std::string reason;  // empty: only the ending is known
        std::string reasonEnding;
        // False for the removed account: its item still fails with a reason in the outbox, but no
        // notice is shown.
        bool notice;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"account removed", [](MailAccount&, OutboxItem& item, bool&) { item.accountID = Uuid::random(); },
         "The account was removed.", "", false, ""},
        {"no keyring item", [](MailAccount&, OutboxItem&, bool& secret) { secret = false; },
         "Password needed for alice@example.test. Open Corvane to enter it.", "", true,
         "Couldn't send \u201CHello\u201D"},
        {"no keyring item, no subject",
         [](MailAccount&, OutboxItem& item, bool& secret) {
             secret = false;
             item.subject = "";
         },
         "Password needed for alice@example.test. Open Corvane to enter it.", "", true,
         "Couldn't send \u201C(no subject)\u201D"},
        {"plain SMTP to another machine",
         [](MailAccount& account, OutboxItem&, bool&) { account.smtp.host = "mail.example.com"; },
         MailError::insecureConnection("mail.example.com").errorDescription(), "", true,
         "Couldn't send \u201CHello\u201D"},
        {"a reply-to that is no address",
         [](MailAccount&, OutboxItem& item, bool&) {
             // The bad address is found before any connection is made, so the reason can promise
             // that nothing was sent. Only that ending is compared here.
             item.replyTo = std::vector<MailAddress>{MailAddress(std::nullopt, "nobody")};
         },
         "", "Nothing was sent.", true, "Couldn't send \u201CHello\u201D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMTPStandIn smtp;
        HelperHarness h;
        auto account = localAccount(smtp.port());
        // One second in the past on the harness's clock, so the item is already due when the pass
        // runs.
        auto item = outboxItem(account, h.clock->now() - 1s);
        bool storeSecret = true;
        c.change(account, item, storeSecret);
        h.writeAccounts({account});
        if (storeSecret) h.setSecret(account, "secret");
        h.writeOutbox(Outbox{{item}});

        h.tick();
        EXPECT_EQ(smtp.connections(), 0);
        const auto outbox = h.readOutbox();
        ASSERT_EQ(outbox->items.size(), 1u);
        // The attempt is counted although no connection was opened.
        EXPECT_EQ(outbox->items[0].attempts, 1);
        // get_if gives null when the status holds another alternative, so the ASSERT below has to
        // come before the reason is read.
        const auto* failed = std::get_if<OutboxItem::Failed>(&outbox->items[0].status);
        ASSERT_NE(failed, nullptr);
        if (!c.reason.empty()) {
            EXPECT_EQ(failed->reason, c.reason);
        }
        // ends_with holds for an empty ending, so a case that gives its full reason passes here
        // too.
        EXPECT_TRUE(failed->reason.ends_with(c.reasonEnding)) << failed->reason;

        const auto notices = h.notices->added();
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        // With no notice expected the list is empty, and reading notices[0] below would be out of
        // range.
        if (!c.notice) continue;
        EXPECT_EQ(notices[0].identifier, "sendfail-" + item.id.string());
        EXPECT_EQ(notices[0].title, c.title);
        EXPECT_EQ(notices[0].subtitle, "alice@example.test");
        // The notice repeats the stored reason word for word and adds one sentence, so the outbox
        // and the notice can't tell the user different things.
        EXPECT_EQ(notices[0].body, failed->reason + " It's waiting in the Outbox.");
        EXPECT_EQ(notices[0].sound, std::optional<std::string>("default"));
        EXPECT_EQ(notices[0].threadIdentifier, account.id.string());
        EXPECT_EQ(notices[0].link, std::nullopt);
        EXPECT_EQ(h.notices->authorizations(), 1);
    }
}

// The failure is shown to the user (the outbox's reason, the notice): in the mail error texts'
// words, never the socket layer's ("asio.system: Connection reset by peer").
TEST(HelperDelivery, AConnectionResetAtMailFromFailsTheItemInTheUsersWords) {
    SMTPStandIn smtp;
    // Set before the pass, because the whole SMTP session runs inside tick().
    smtp.resetAtMailFrom();
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    const auto item = outboxItem(account, h.clock->now() - 1s);
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    h.writeOutbox(Outbox{{item}});

    h.tick();
    // One connection and no message: the session did begin, unlike in the cases above, and broke
    // off before any mail was taken.
    EXPECT_EQ(smtp.connections(), 1);
    EXPECT_TRUE(smtp.messages().empty());
    const auto outbox = h.readOutbox();
    ASSERT_EQ(outbox->items.size(), 1u);
    const auto* failed = std::get_if<OutboxItem::Failed>(&outbox->items[0].status);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->reason, "The connection to the mail server was lost.");
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body, "The connection to the mail server was lost. It's waiting in the Outbox.");
}

// Two items are due and one is not. The due ones leave the outbox in the order they stand in the
// file, and a second pass with nothing due must leave the files alone.
TEST(HelperDelivery, SendsTheDueItemsInOutboxOrderAndLeavesTheOthers) {
    SMTPStandIn smtp;
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    const Date now = h.clock->now();
    // Kept in a variable so that the item left in the file can be compared with it as a whole.
    auto later = outboxItem(account, now + 5min, "Later");
    h.writeOutbox(
        Outbox{{outboxItem(account, now - 2min, "First"), outboxItem(account, now - 1min, "Second"), later}});

    // The pass asks to be run again after 60, although the remaining item is due only in five
    // minutes. A pass that finds the owner lock taken returns 30 instead.
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    const auto messages = smtp.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Subject: First"), std::string::npos);
    EXPECT_NE(messages[1].find("Subject: Second"), std::string::npos);
    EXPECT_NE(messages[0].find("From: Alice <alice@example.test>"), std::string::npos);
    // Each item had its own session, and so its own connection.
    EXPECT_EQ(smtp.connections(), 2);
    const auto outbox = h.readOutbox();
    ASSERT_EQ(outbox->items.size(), 1u);
    // Passing over an item must not change it: what is read back has to equal what was written.
    EXPECT_EQ(outbox->items[0], later);
    // Immediate sends get no notice.
    EXPECT_TRUE(h.notices->added().empty());

    // Nothing due: the file is read but not written.
    const auto before = std::filesystem::last_write_time(h.support() / "Outbox" / "outbox.json");
    const std::string text = fileText(h.support() / "Outbox" / "outbox.json");
    const std::string logged = fileText(h.support() / "Outbox" / "outbox.log");
    h.tick();
    EXPECT_EQ(fileText(h.support() / "Outbox" / "outbox.json"), text);
    // A rewrite with the same bytes would pass the text comparison above; the unchanged write time
    // rules that out too.
    EXPECT_EQ(std::filesystem::last_write_time(h.support() / "Outbox" / "outbox.json"), before);
    // The log must not grow either when a pass has nothing to send.
    EXPECT_EQ(fileText(h.support() / "Outbox" / "outbox.log"), logged);
}

// Sending before the claim is on disk could send a message twice: once now, and again by
// whoever next reads the item as still scheduled.
TEST(HelperDelivery, AClaimThatCannotBeWrittenSendsNothing) {
    SMTPStandIn smtp;
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    h.writeOutbox(Outbox{{outboxItem(account, h.clock->now() - 1s)}});
    const std::string text = fileText(h.support() / "Outbox" / "outbox.json");

    // Every write of a regular file fails (EFBIG) while the limit stands, also for root.
    rlimit saved{};
    // The limit holds for the whole test process, not just for the helper's files. Between
    // lowering and restoring it there is no ASSERT that could return early and leave it in force.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the helper can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    h.tick();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Put back after the limit, so that no write meets the low limit with the default action in
    // place.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(smtp.connections(), 0);
    // The file still holds the old text, with the item unclaimed, so a later pass can take it up.
    EXPECT_EQ(fileText(h.support() / "Outbox" / "outbox.json"), text);

    // With the limit gone the same item goes out, exactly once: the failed claim neither lost it
    // nor marked it as failed.
    h.tick();
    EXPECT_EQ(smtp.messages().size(), 1u);
}

// The message went out; what the IMAP server can't do afterwards doesn't make it unsent.
TEST(HelperDelivery, AReplyCountsAsSentWhenItsOriginalCannotBeFiled) {
    SMTPStandIn smtp;  // the account's IMAP port answers nothing
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    // The cached mailbox list names a sent and an archive mailbox, so the folders for the work
    // after the send can be known without the IMAP server.
    MailCache::create(h.support() / "Cache", h.context.get_executor())
        ->saveMailboxes({Mailbox("Sent", std::string("/"), {}, SpecialUse::sent, 0, 0),
                         Mailbox("Archive", std::string("/"), {}, SpecialUse::archive, 0, 0)},
                        account.id);
    auto reply = outboxItem(account, h.clock->now() - 1s, "Re: Question");
    // The original is named by its mailbox and UID, and archiving is asked for. That step needs
    // the IMAP server, which is out of reach here.
    reply.replyMailbox = "INBOX";
    reply.replyUID = 42;
    reply.archiveOriginal = true;
    h.writeOutbox(Outbox{{reply}});

    h.tick();
    EXPECT_EQ(smtp.messages().size(), 1u);
    // The item is gone rather than failed. If it stayed, a retry would send the reply a second
    // time.
    EXPECT_TRUE(h.readOutbox()->items.empty());
    EXPECT_TRUE(h.notices->added().empty());
}
