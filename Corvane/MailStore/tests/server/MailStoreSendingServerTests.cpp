// Sending through the Outbox against the harness's Postfix and Dovecot: the store's own time runs
// virtual (the undo window, send-later dates) while the servers stay real. Alice writes to bob;
// what reached bob's inbox and alice's Sent is read back over IMAP by Message-ID.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>

#include "Accounts/OwnerLock.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "Support/Clock.h"
#include "MailStore/tests/server/AliceServerStore.h"
#include "MailStore/tests/server/MessageCopies.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"
#include "RunLoopUntil.h"

namespace corvane {
namespace {

using namespace opstest;
using namespace std::chrono_literals;
using testing::FakeKeychain;

// Two kinds of time meet here. advance() moves the store's virtual clock, which makes its timers
// due; runUntil() and delivered() wait in real time for the servers. A send therefore needs an
// advance past its due time first, then a real wait.
class MailStoreSendingServer : public AliceServerStore {
protected:
    MailStoreSendingServer() : AliceServerStore("sending-server") {}

    void start() { startAsAlice(SpecialUse::sent); }
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return runLoopUntil(context, done, limit);
    }
    void advance(Clock::Duration duration) {
        clock->advance(duration);
        // Moving the clock only makes timers due; their handlers run when the loop does. A context
        // that ran out of work must be restarted first, or run_for would return at once.
        context.restart();
        context.run_for(std::chrono::milliseconds(20));
    }
    ComposeDraft draft(const std::string& subject, const std::string& to) {
        ComposeDraft made;
        made.id = Uuid::random();
        made.accountID = alice.id;
        made.to = to;
        made.subject = subject;
        made.body = "The figures are attached below.";
        // The test sets the Message-ID itself, as that is what copies() and delivered() search
        // for.
        made.messageID = "<" + Uuid::random().string() + "@corvane.test>";
        return made;
    }
    // How many messages with the Message-ID `user`'s mailbox holds now.
    std::size_t copies(const std::string& user, const std::string& mailbox, const std::string& messageID) {
        return messageCopies(user, mailbox, messageID);
    }
    // Waits (in real time) for LMTP to deliver: true once bob's inbox has it.
    bool delivered(const std::string& messageID, std::chrono::seconds limit = 15s) {
        // Measured on the steady clock, so advancing the store's clock does not shorten the wait.
        // Where no delivery is expected, the call takes its whole limit: 5 s real time for a limit
        // of 5s.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (copies("bob", "INBOX", messageID) > 0) return true;
            // The store's loop has to turn between polls, as its own sending runs there too.
            context.restart();
            context.run_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    // Points into the Outbox's own list, so look it up again after each turn of the loop rather
    // than keeping it. Null means that the item has left the Outbox.
    const OutboxItem* item(const Uuid& id) {
        for (const auto& queued : store->books().outbox.items)
            if (queued.id == id) return &queued;
        return nullptr;
    }
};

TEST_F(MailStoreSendingServer, UndoAtNineSecondsSendsNothingAndTheNextGoesOutWithOneSentCopy) {
    start();
    const auto bob = harness().user("bob").address;
    auto undone = draft("Undone " + Uuid::random().string(), bob);
    ASSERT_TRUE(store->enqueueSend(undone, {}));
    // At 9 s the send is still held and can be undone; further down an advance of 10 s is enough
    // to let the second message go.
    advance(9s);
    store->performToastUndo();
    ASSERT_TRUE(runUntil([&] { return store->requests().reopenDraft.has_value(); }));
    // Goes well past the moment the undone send would have been due, so a timer left running would
    // show up in the checks below.
    advance(60s);
    EXPECT_FALSE(delivered(*undone.messageID, 5s)) << "an undone message never reaches the server";
    EXPECT_EQ(copies("alice", "Sent", *undone.messageID), 0u);

    auto sent = draft("Sent " + Uuid::random().string(), bob);
    const auto queued = store->enqueueSend(sent, {});
    ASSERT_TRUE(queued);
    advance(10s);
    ASSERT_TRUE(runUntil([&] { return item(queued->id) == nullptr; })) << "the item leaves the Outbox once sent";
    // Leaving the Outbox means Postfix took the message; it reaches bob's inbox a little later,
    // hence a wait of its own.
    EXPECT_TRUE(delivered(*sent.messageID));
    EXPECT_EQ(copies("bob", "INBOX", *sent.messageID), 1u);
    EXPECT_EQ(copies("alice", "Sent", *sent.messageID), 1u) << "the Sent copy is filed once";
}

TEST_F(MailStoreSendingServer, SendLaterGoesOutAtItsTime) {
    start();
    auto later = draft("Later " + Uuid::random().string(), harness().user("bob").address);
    const auto queued = store->enqueueSend(later, {}, clock->now() + 3h);
    ASSERT_TRUE(queued);
    // 2 h and 59 min make 2:59, one minute short of the 3 h asked for. The 2 min after the check
    // bring it to 3:01.
    advance(2h);
    advance(59min);
    EXPECT_FALSE(delivered(*later.messageID, 2s));
    advance(2min);
    ASSERT_TRUE(runUntil([&] { return item(queued->id) == nullptr; }));
    EXPECT_TRUE(delivered(*later.messageID));
    EXPECT_EQ(copies("alice", "Sent", *later.messageID), 1u);
}

TEST_F(MailStoreSendingServer, ARefusedRecipientFailsTheItemWithTheServersTextAndARetryGoesOut) {
    start();
    auto refused = draft("Refused " + Uuid::random().string(), "someone@elsewhere.invalid");
    // With no undo window the send is due at once, so this test never needs to move the clock.
    store->setUndoSeconds(0);
    const auto queued = store->enqueueSend(refused, {});
    ASSERT_TRUE(queued);
    ASSERT_TRUE(runUntil([&] {
        const auto* found = item(queued->id);
        return found && std::holds_alternative<OutboxItem::Failed>(found->status);
    }));
    const auto reason = std::get<OutboxItem::Failed>(item(queued->id)->status).reason;
    // The status code from the SMTP answer shows that the reason carries the server's own text.
    EXPECT_NE(reason.find("5.7.1"), std::string::npos) << reason;
    EXPECT_EQ(copies("alice", "Sent", *refused.messageID), 0u);

    // The user corrects nothing and retries: it is tried again from scratch and refused again;
    // then, sent to bob instead (Edit, then Send), it goes out with the same Message-ID.
    store->sendNow(queued->id);
    ASSERT_TRUE(runUntil([&] {
        const auto* found = item(queued->id);
        // The count is expected to read 1 after the retry as well, not 2.
        return found && found->attempts == 1 && std::holds_alternative<OutboxItem::Failed>(found->status);
    }));
    store->cancelSend(queued->id, true);
    ASSERT_TRUE(runUntil([&] { return store->requests().reopenDraft.has_value(); }));
    // A copy of the reopened draft with only the recipient changed. Its Message-ID stays, so the
    // checks below can still search for the one in refused.
    auto corrected = *store->requests().reopenDraft;
    corrected.to = harness().user("bob").address;
    ASSERT_TRUE(store->enqueueSend(corrected, {}));
    EXPECT_TRUE(delivered(*refused.messageID));
    EXPECT_EQ(copies("alice", "Sent", *refused.messageID), 1u);
}

}  // namespace
}  // namespace corvane
