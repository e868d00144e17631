// Message operations, appends and sending of a session against the harness's Dovecot and Postfix.
// Every test works in mailboxes of its own, named uniquely, since tests run in parallel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MIME/OutgoingMessage.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane {
namespace {

using namespace opstest;
using UIDs = std::vector<std::uint32_t>;

// The fixed Date gives every message built here the same date, so a test that checks the order of
// a listing is checking how UIDs break the tie. The caller supplies the Message-ID with its angle
// brackets, since it goes into the header as it is and later serves as the search key.
std::string rawMessage(const std::string& messageID, const std::string& subject) {
    return "From: carol@example.test\r\nTo: carol@example.test\r\nSubject: " + subject +
           "\r\nMessage-ID: " + messageID + "\r\nDate: Tue, 05 Mar 2024 09:07:03 +0000\r\n\r\nHello.\r\n";
}

std::string uniqueMessageID() { return "<" + Uuid::random().string() + "@corvane.test>"; }

// A session of `user` plus mailboxes it creates and removes again.
struct ServerSession {
    // Declared before the session, so it is destroyed after it: the session runs on this context's
    // executor until its own destruction.
    asio::io_context context;
    std::unique_ptr<AccountSession> session;
    // Names for the destructor to delete, in order of creation.
    std::vector<std::string> created;

    // The factory is a parameter so that a test can wrap the transport and cut the connection at a
    // chosen point; by default the session connects for real.
    explicit ServerSession(const std::string& user, bool hiddenCapabilities = false,
                           TransportFactory factory = defaultTransportFactory) {
        session = std::make_unique<AccountSession>(context.get_executor(), harnessAccount(user, hiddenCapabilities),
                                                   harnessPassword(user), std::move(factory));
    }
    // Also runs when an ASSERT leaves the test early, so mailboxes are removed after a failed test
    // too. A deletion that fails is ignored so that the remaining ones are still tried, and the
    // disconnect comes last because the deletions need the session.
    ~ServerSession() {
        for (const auto& mailbox : created) (void)run(session->deleteMailbox(mailbox));
        run(session->disconnect());
    }

    template <class T>
    T run(asio::awaitable<T> operation) {
        // Blocks the test while the context runs, so asynchronous session calls read as plain
        // sequential steps. Other sessions built on this context make progress during the call as
        // well.
        return runToEnd(context, std::move(operation));
    }

    // Uses EXPECT because a fatal ASSERT needs a function returning void. The name is recorded
    // even when creation failed; the destructor ignores the deletion that then fails.
    std::string newMailbox(const std::string& prefix) {
        std::string name = uniqueName(prefix);
        auto made = run(session->createMailbox(name));
        EXPECT_TRUE(made) << name;
        created.push_back(name);
        return name;
    }

    // The server matches the header by substring, so the result can include messages whose id
    // merely contains this one, and it leaves out messages flagged \Deleted. A failed search is
    // reported as a test failure and gives an empty list, so a caller that expects emptiness still
    // fails.
    UIDs find(const std::string& messageID, const std::string& mailbox) {
        auto found = run(session->uids({messageID}, mailbox));
        EXPECT_TRUE(found);
        return found ? *found : UIDs{};
    }
};

// Without MOVE a move has to be a copy followed by a \Deleted flag on the source, and without
// UIDPLUS there is no way to expunge chosen UIDs alone. A plain EXPUNGE would also remove messages
// that other clients had flagged, so the originals must stay in place, flagged.
TEST(AccountSessionOpsServerTest, MoveAndDeleteWithoutMoveOrUidplusLeaveMessagesFlagged) {
    ServerSession carol("carol", true);
    const std::string source = carol.newMailbox("OpsMoveFrom");
    const std::string target = carol.newMailbox("OpsMoveTo");
    const std::string first = uniqueMessageID();
    const std::string second = uniqueMessageID();
    ASSERT_TRUE(carol.run(carol.session->append(rawMessage(first, "one"), source, {})));
    ASSERT_TRUE(carol.run(carol.session->append(rawMessage(second, "two"), source, {})));
    const UIDs firstUIDs = carol.find(first, source);
    ASSERT_EQ(firstUIDs.size(), 1u);
    // Guards the premise: if the server offered either extension, the steps below would go down
    // another path and markedDeleted would no longer be the right answer.
    const auto capabilities = carol.run(carol.session->capabilities());
    EXPECT_FALSE(capabilities.contains("MOVE"));
    EXPECT_FALSE(capabilities.contains("UIDPLUS"));

    auto moved = carol.run(carol.session->move(firstUIDs, source, target));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, RemovalOutcome::markedDeleted);
    EXPECT_EQ(carol.find(first, target).size(), 1u);
    EXPECT_TRUE(carol.find(first, source).empty()) << "flagged \\Deleted, so no longer found";

    // Only the second message is still visible here, the first having been flagged by the move.
    // Deleting it must end in the same outcome as the move did.
    const UIDs secondUIDs = carol.find(second, source);
    auto deleted = carol.run(carol.session->deleteMessages(secondUIDs, source));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(*deleted, RemovalOutcome::markedDeleted);
    // STATUS counts flagged messages until they are expunged, so both originals still show up: 2,
    // although a search of this mailbox now finds neither.
    auto status = carol.run(carol.session->status(source));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->messages, 2) << "nothing was expunged";
}

// Saving a draft twice must replace the first version, and deleting by id must take that draft
// alone. The lookalike is added between the two saves, so both the replacement and the deletion
// have to tell an exact id from a substring match.
TEST(AccountSessionOpsServerTest, DraftsAreReplacedAndRemovedByTheExactMessageIDOnly) {
    ServerSession carol("carol");
    const std::string drafts = carol.newMailbox("OpsDrafts");
    const std::string id = uniqueMessageID();
    // Its id contains the first one, so a HEADER search for the first finds it too.
    const std::string lookalike = "<x" + id + ">";

    auto firstSave = carol.run(carol.session->saveDraft(rawMessage(id, "v1"), id, drafts));
    ASSERT_TRUE(firstSave);
    ASSERT_TRUE(carol.run(carol.session->append(rawMessage(lookalike, "other"), drafts, {"\\Draft"})));
    auto secondSave = carol.run(carol.session->saveDraft(rawMessage(id, "v2"), id, drafts));
    ASSERT_TRUE(secondSave);

    // Two hits are the second version and the lookalike. A first version left behind would make
    // three, and a lookalike wrongly replaced along with it would leave one.
    const UIDs current = carol.find(id, drafts);
    EXPECT_EQ(carol.find(lookalike, drafts).size(), 1u);
    ASSERT_EQ(current.size(), 2u) << "the HEADER search also matches the lookalike";
    // The save can succeed without giving a value, so the two are compared only when the second
    // save has one. It must differ, because the replacement is a new message and not an edit of
    // the old one.
    if (*secondSave) {
        EXPECT_NE(*secondSave, *firstSave);
    }

    auto removed = carol.run(carol.session->deleteMessage(id, drafts));
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, RemovalOutcome::removed);
    EXPECT_EQ(carol.find(lookalike, drafts).size(), 1u) << "the other draft survives";
    // The search for the removed id still hits the lookalike, so the proof is that both searches
    // now give the same single UID, not that this one comes back empty.
    const UIDs left = carol.find(id, drafts);
    EXPECT_EQ(left, carol.find(lookalike, drafts));
}

// A transport that closes itself right after it has sent bytes that `cutAfter` picks (an APPEND,
// or SMTP message data): the server may or may not have taken the message.
class DropAfterWriting final : public MailTransport {
public:
    using Picker = bool (*)(const std::string& bytes);
    DropAfterWriting(std::shared_ptr<MailTransport> inner, Picker cutAfter)
        : inner_(std::move(inner)), cutAfter_(cutAfter) {}
    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        // Decided before the send, because the bytes are moved into the inner transport on the
        // next line.
        const bool cut = cutAfter_(bytes);
        auto sending = inner_->send(std::move(bytes));
        auto sent = co_await std::move(sending);
        // Closes only after a successful write, so an ordinary send error passes through
        // unchanged. The caller still gets success for the write and learns of the loss at its
        // next receive().
        if (cut && sent) {
            auto closing = inner_->close();
            (void)co_await std::move(closing);
            closed_ = true;
        }
        co_return sent;
    }
    asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        // Fails without reading, so a reply that the server managed to send before the close can't
        // reach the client and settle the outcome.
        if (closed_) co_return std::unexpected(TransportError{MailError::connectionClosed()});
        auto receiving = inner_->receive();
        co_return co_await std::move(receiving);
    }
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        auto upgrading = inner_->upgradeToTLS(std::move(host));
        co_return co_await std::move(upgrading);
    }
    asio::awaitable<std::expected<void, TransportError>> close() override {
        // Closing again is a success with no effect, so the client can tidy up a connection that
        // this class has already closed.
        if (closed_) co_return std::expected<void, TransportError>{};
        // Set before the wait, so a second close() during it returns at once and doesn't close the
        // inner transport twice.
        closed_ = true;
        auto closing = inner_->close();
        co_return co_await std::move(closing);
    }

private:
    std::shared_ptr<MailTransport> inner_;
    Picker cutAfter_;
    bool closed_ = false;
};

// The spaces on both sides tie the match to the command word between the tag and the mailbox name.
// A mailbox such as OpsAppend doesn't match.
bool isAppend(const std::string& bytes) { return bytes.find(" APPEND ") != std::string::npos; }
// The SMTP client writes the message data, with its ending dot line, in one piece.
bool isMessageData(const std::string& bytes) { return bytes.ends_with("\r\n.\r\n"); }

asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> connectDropping(
    DropAfterWriting::Picker cutAfter, std::string host, int port, ConnectionSecurity security) {
    // Each connection gets a wrapper of its own with the same picker, so a client that reconnected
    // and repeated its command would be cut off again. A failure to connect is passed on as it is.
    auto connecting = defaultTransportFactory(std::move(host), port, security);
    auto connected = co_await std::move(connecting);
    if (!connected) co_return std::unexpected(connected.error());
    co_return std::make_shared<DropAfterWriting>(*connected, cutAfter);
}

// Once an APPEND has gone out without a reply, repeating it could store the message twice. The
// session must report that it doesn't know the outcome. A second, undisturbed session owns the
// mailbox and looks at what really arrived.
TEST(AccountSessionOpsServerTest, AnAppendCutOffByADroppedConnectionIsReportedNotRepeated) {
    ServerSession carol("carol");
    const std::string mailbox = carol.newMailbox("OpsAppend");
    const std::string id = uniqueMessageID();

    ServerSession dropping("carol", false, [](std::string host, int port, ConnectionSecurity security) {
        return connectDropping(isAppend, std::move(host), port, security);
    });
    auto appended = dropping.run(dropping.session->append(rawMessage(id, "once"), mailbox, {"\\Seen"}));
    ASSERT_FALSE(appended);
    const MailError* error = mailErrorOf(appended.error());
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(error->is<MailError::OutcomeUnknown>()) << error->errorDescription();
    EXPECT_EQ(error->as<MailError::OutcomeUnknown>()->text, AccountSession::outcomeUnknownText);
    // Zero and one are both right, depending on how far the server got before the connection
    // closed; two would mean that the session repeated the command.
    EXPECT_LE(carol.find(id, mailbox).size(), 1u) << "never appended twice";
}

TEST(AccountSessionOpsServerTest, OlderMailPagesByUIDBelowTheBound) {
    ServerSession carol("carol");
    const std::string mailbox = carol.newMailbox("OpsOlder");
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(uniqueMessageID());
        ASSERT_TRUE(carol.run(carol.session->append(rawMessage(ids.back(), "page " + std::to_string(i)), mailbox, {})));
    }
    // ids[2] is asked for twice and must give its UID once, so the answer holds two UIDs, one for
    // ids[2] and one for ids[0].
    auto uids = carol.run(carol.session->uids({ids[2], ids[0], ids[2], ""}, mailbox));
    ASSERT_TRUE(uids);
    ASSERT_EQ(uids->size(), 2u);

    // Without a bound, paging starts at the newest. With UIDs 1, 2 and 3, a limit of 2 gives 3 and
    // 2 and leaves 1, hence hasMore.
    auto first = carol.run(carol.session->olderMessages(mailbox, std::nullopt, 2));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->messages.size(), 2u);
    EXPECT_TRUE(first->hasMore);
    EXPECT_NE(first->uidValidity, 0u);
    // Equal dates: the higher UID first.
    EXPECT_GT(first->messages[0].uid, first->messages[1].uid);

    // The bound is exclusive: below UID 2 only UID 1 is left, the message appended first. A limit
    // of 0 doesn't mean an empty page, since that message must still come back.
    auto rest = carol.run(carol.session->olderMessages(mailbox, first->messages[1].uid, 0));
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->messages.size(), 1u);
    EXPECT_EQ(rest->messages[0].messageID, ids[0]);
    EXPECT_FALSE(rest->hasMore);
}

// The fresh Message-ID is what links the copies of one message: the tests look for it in the Sent
// mailbox, the drafts and the recipient's INBOX.
OutgoingMessage messageTo(const MailAccount& from, const std::string& to, const std::string& subject) {
    OutgoingMessage message;
    message.from = MailAddress{std::nullopt, from.email};
    message.to = {MailAddress{std::nullopt, to}};
    message.subject = subject;
    message.body = "Sent by the session test.";
    message.date = corvane::currentDate();
    message.messageID = uniqueMessageID();
    return message;
}

// Runs the same send twice, differing only in smtpSavesSentCopy. When the account says that the
// server files the copy, the session must not append one, or users of such servers would see each
// sent message twice.
TEST(AccountSessionOpsServerTest, SendingFilesTheSentCopyUnlessTheServerDoes) {
    const auto& env = harness();
    for (const bool serverSaves : {false, true}) {
        ServerSession alice("alice");
        const std::string sent = alice.newMailbox("OpsSent");
        const std::string drafts = alice.newMailbox("OpsSendDrafts");
        MailAccount account = harnessAccount("alice");
        // Set before the sender is built from this account; the alice session keeps the default
        // and only prepares and inspects mailboxes.
        account.smtpSavesSentCopy = serverSaves;
        // Shares alice's context, so alice.run() drives this session too. It has its own
        // connections, which is why it is disconnected separately below.
        AccountSession sender(alice.context.get_executor(), account, harnessPassword("alice"),
                              defaultTransportFactory);
        const OutgoingMessage message = messageTo(account, env.bob().address, uniqueName("session send"));
        // Carries the same Message-ID as the outgoing message, the only link by which send() can
        // find the draft to remove.
        ASSERT_TRUE(alice.run(alice.session->saveDraft(rawMessage(message.messageID, "draft"), message.messageID,
                                                       drafts)));

        auto sending = alice.run(sender.send(message, sent, drafts));
        ASSERT_TRUE(sending) << serverSaves;
        alice.run(sender.disconnect());
        // No copy at all in the second round: this Postfix doesn't file one, so any hit would have
        // come from the session.
        EXPECT_EQ(alice.find(message.messageID, sent).size(), serverSaves ? 0u : 1u) << serverSaves;
        EXPECT_TRUE(alice.find(message.messageID, drafts).empty()) << "the draft is removed after sending";

        ServerSession bob("bob");
        // Acceptance over SMTP comes before delivery, so the INBOX is polled. The condition itself
        // runs bob's context, which works because runUntil() calls it between its own turns of the
        // loop and not from a handler. The unique id keeps parallel deliveries to bob apart.
        const bool delivered = runUntil(bob.context, [&] { return !bob.find(message.messageID, "INBOX").empty(); });
        EXPECT_TRUE(delivered) << "Postfix delivered it to bob";
    }
}

// The cut comes after the final dot line, when Postfix may already have accepted the message but
// its reply can't be read. Filing a Sent copy would claim a success nobody confirmed, and removing
// the draft could lose the only copy.
TEST(AccountSessionOpsServerTest, ASendCutOffAfterItsDataIsOfUnknownOutcomeAndFilesNothing) {
    const auto& env = harness();
    ServerSession alice("alice");
    const std::string sent = alice.newMailbox("OpsCutSent");
    const std::string drafts = alice.newMailbox("OpsCutDrafts");
    const MailAccount account = harnessAccount("alice");
    const OutgoingMessage message = messageTo(account, env.bob().address, uniqueName("cut off send"));
    ASSERT_TRUE(alice.run(alice.session->saveDraft(rawMessage(message.messageID, "draft"), message.messageID, drafts)));

    AccountSession sender(alice.context.get_executor(), account, harnessPassword("alice"),
                          [](std::string host, int port, ConnectionSecurity security) {
                              // The sender's IMAP connections pass through this factory too; the
                              // picker leaves them alone because it looks for a write that ends
                              // with the dot line of SMTP data.
                              return connectDropping(isMessageData, std::move(host), port, security);
                          });
    auto sending = alice.run(sender.send(message, sent, drafts));
    ASSERT_FALSE(sending);
    const MailError* error = mailErrorOf(sending.error());
    ASSERT_NE(error, nullptr);
    // Compares the whole error, text included, so a change of the wording has to be made here as
    // well.
    EXPECT_EQ(*error, MailError::outcomeUnknown("The server didn't confirm it accepted the message. It may or may not "
                                                "have gone out; check Sent before sending it again."))
        << error->errorDescription();
    alice.run(sender.disconnect());
    // Checked through alice's own session, whose connection was never cut, so the result shows the
    // server's state and not the sender's.
    EXPECT_TRUE(alice.find(message.messageID, sent).empty()) << "no Sent copy";
    EXPECT_EQ(alice.find(message.messageID, drafts).size(), 1u) << "the draft stays";
}

}  // namespace
}  // namespace corvane
