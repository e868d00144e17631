// Passes of the helper against the harness's Postfix and Dovecot: delivery, the Sent copy, the
// replied-to message, and the follow-up check's view of the inbox.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Accounts/MailCache.h"
#include "HarnessPeek.h"
#include "HelperTestSupport.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// Runs whole helper passes against a live mail server and checks their effects from outside. Each
// test writes its input files (accounts, secret, outbox, snoozes or follow-ups) through the
// harness before calling tick, since the pass works from them. The Peek sessions then read the
// server's mailboxes, while the outbox, follow-up book and recorded notices show what the pass
// left locally. Time comes from the harness clock, so due dates are set relative to its now and
// moved with advance.
std::string rawMessage(const std::string& messageID, const std::string& subject,
                       std::optional<std::string> inReplyTo = std::nullopt) {
    std::string raw = "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: " + subject +
                      "\r\nMessage-ID: " + messageID + "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\n";
    // Must come before the empty line added below, which ends the headers.
    if (inReplyTo) raw += "In-Reply-To: " + *inReplyTo + "\r\n";
    return raw + "\r\nHello\r\n";
}

// The two zeros are the unread and total counts, which these tests don't rely on.
Mailbox mailbox(std::string path, std::optional<SpecialUse> use) {
    return Mailbox(std::move(path), std::string("/"), {}, use, 0, 0);
}

// Gives the account a folder list with roles, so a test can make a freshly created mailbox its
// Sent or Archive folder.
void cacheMailboxes(HelperHarness& h, const MailAccount& account, const std::vector<Mailbox>& mailboxes) {
    MailCache::create(h.support() / "Cache", h.context.get_executor())->saveMailboxes(mailboxes, account.id);
}

}  // namespace

TEST(HelperServer, ADueItemGoesOutWithItsSentCopyAndTheLaterOneWaitsItsTurn) {
    HelperHarness h;
    const auto alice = harnessAccount("alice");
    h.writeAccounts({alice});
    h.setSecret(alice, harness().alice().password);
    Peek alicePeek("alice");
    Peek bobPeek("bob");
    const std::string sentBox = alicePeek.newMailbox("HelperSent");
    cacheMailboxes(h, alice, {mailbox("INBOX", SpecialUse::inbox), mailbox(sentBox, SpecialUse::sent)});

    const Date now = h.clock->now();
    // One item is a second overdue and the other is due in 90 seconds, so the first pass may send
    // only one.
    auto first = outboxItem(alice, now - 1s, uniqueName("helper first"));
    auto second = outboxItem(alice, now + 90s, uniqueName("helper second"));
    h.writeOutbox(Outbox{{first, second}});
    SnoozeBook snoozed;
    SnoozeEntry entry;
    entry.messageID = "<snoozed@example.test>";
    entry.until = now - 1s;
    entry.mailbox = "INBOX";
    entry.sender = "Carol";
    snoozed.entries[entry.messageID] = entry;
    ASSERT_TRUE(h.snoozes().write(snoozed, alice.id));

    // The result is the seconds until the next pass, at most 60 here: the second item is still 90
    // seconds away.
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_TRUE(bobPeek.arrives(first.messageID, "INBOX"));
    // Exactly one copy, looked up as soon as the pass returns.
    EXPECT_EQ(alicePeek.find(first.messageID, sentBox).size(), 1u);
    ASSERT_EQ(h.readOutbox()->items.size(), 1u);
    EXPECT_EQ(h.readOutbox()->items[0], second);
    // The snooze that ran out a second ago is announced in the same pass that sends the mail.
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Snoozed: Carol");

    h.clock->advance(60s);
    // At 60 seconds the item has 30 left, less than the usual 60, so the wait shrinks to meet its
    // due time.
    EXPECT_DOUBLE_EQ(h.tick(), 30);
    EXPECT_EQ(h.readOutbox()->items.at(0), second);

    h.clock->advance(30s);
    // At 90 seconds the item is due and goes out; with nothing left in the outbox the wait is 60
    // again.
    EXPECT_DOUBLE_EQ(h.tick(), 60);
    EXPECT_TRUE(h.readOutbox()->items.empty());
    EXPECT_TRUE(bobPeek.arrives(second.messageID, "INBOX"));
    EXPECT_TRUE(alicePeek.arrives(second.messageID, sentBox));
}

TEST(HelperServer, AReplyMarksTheOriginalAnsweredAndArchivesIt) {
    // With the original already in the archive, archiving must neither remove nor duplicate it.
    for (const bool alreadyArchived : {false, true}) {
        SCOPED_TRACE(alreadyArchived ? "already in the archive" : "in another folder");
        HelperHarness h;
        const auto alice = harnessAccount("alice");
        h.writeAccounts({alice});
        h.setSecret(alice, harness().alice().password);
        Peek alicePeek("alice");
        const std::string archive = alicePeek.newMailbox("HelperArchive");
        const std::string folder = alreadyArchived ? archive : alicePeek.newMailbox("HelperReplied");
        const std::string original = "<" + uniqueName("original") + "@example.test>";
        alicePeek.append(rawMessage(original, "Question"), folder);
        // The server assigns the UID on append, so it has to be looked up before the reply can
        // refer to it.
        const auto uids = alicePeek.find(original, folder);
        ASSERT_EQ(uids.size(), 1u);
        cacheMailboxes(h, alice,
                       {mailbox("INBOX", SpecialUse::inbox), mailbox(archive, SpecialUse::archive)});

        auto reply = outboxItem(alice, h.clock->now() - 1s, "Re: Question");
        reply.replyMailbox = folder;
        reply.replyUID = uids[0];
        reply.archiveOriginal = true;
        h.writeOutbox(Outbox{{reply}});

        h.tick();
        EXPECT_TRUE(h.readOutbox()->items.empty());
        // Searched by message ID again, because a message moved to another mailbox gets a new UID
        // there.
        const auto archived = alicePeek.find(original, archive);
        ASSERT_EQ(archived.size(), 1u);
        const auto flags = alicePeek.flags(archived[0], archive);
        EXPECT_NE(std::find(flags.begin(), flags.end(), "\\Answered"), flags.end());
        // In the other case folder and archive are the same mailbox, where the message must
        // remain.
        if (!alreadyArchived) {
            EXPECT_TRUE(alicePeek.find(original, folder).empty());
        }
    }
}

TEST(HelperServer, AReplyInTheSyncedInboxAnswersItsFollowUp) {
    HelperHarness h;
    const auto alice = harnessAccount("alice");
    h.writeAccounts({alice});
    h.setSecret(alice, harness().alice().password);
    Peek alicePeek("alice");
    const std::string answered = "<" + uniqueName("asked") + "@example.test>";
    const std::string waiting = "<" + uniqueName("unanswered") + "@example.test>";
    // Only the first follow-up gets a reply in the inbox, tied to it by the In-Reply-To header.
    alicePeek.append(rawMessage("<" + uniqueName("reply") + "@example.test>", "Re: plan", answered), "INBOX");

    const Date now = h.clock->now();
    const auto followUp = [&](const std::string& id) {
        // Both are a minute past due, so the reply alone decides their different outcomes.
        return FollowUp{id, alice.id, "Plan", {"bob@example.test"}, now - 72h, now - 1min, false};
    };
    LocalJSONStore<FollowUpBook> store(h.support() / "FollowUps.json", h.context.get_executor());
    ASSERT_TRUE(store.save(FollowUpBook({followUp(answered), followUp(waiting)})));

    h.tick();
    const auto book = store.load();
    // The answered one leaves the book without a notice; the other stays, marked as notified.
    EXPECT_FALSE(book->items.contains(answered));
    ASSERT_TRUE(book->items.contains(waiting));
    EXPECT_TRUE(book->items.at(waiting).notified);
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].identifier, "followup-" + alice.id.string() + "-" + waiting);
}
