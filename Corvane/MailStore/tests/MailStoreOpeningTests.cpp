// Opening messages and conversations, read marking, and optimistic flag and label changes.
#include <algorithm>

#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// Checks what opening a message changes in the store: the open message, its list row, the folder's
// unread count and the commands the fake server logs. The fixture starts one account whose INBOX
// lists UID 1 unread in row 0 and UID 2 seen in row 1. A selection changes some state in the same
// turn and leaves the rest to the loop, which settle() and advance() run. Checks placed before
// such a call therefore see the loading or optimistic state, and checks after it see the final
// one.
class MailStoreOpening : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        writeAccounts({account});
        givePassword(account);
        unread = message(1, "INBOX", account.id);
        read = message(2, "INBOX", account.id, {"\\Seen"});
        writeLibrary(account.id, "INBOX", {unread, read});
        // Set before start(), so a session created during start-up already has its sync answer and
        // both bodies.
        prepareSession = [this](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, {unread, read}, 2};
            session.bodies[1] = rawMessage("One", "first body");
            session.bodies[2] = rawMessage("Two", "second body");
        };
        // The 1 is the unread count that later tests count from: reading UID 1 takes it to 0,
        // marking UID 2 unread takes it to 2.
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 1, 2)});
        start();
        store->setConversationView(false);
        // As the list holds them: rows of one account's folder carry no account id.
        ASSERT_EQ(store->messages().size(), 2u);
        // A failed ASSERT above ends SetUp, and GoogleTest then skips the test body, so neither
        // index is read past the end.
        unread = store->messages()[0];
        read = store->messages()[1];
    }
    // Gives null when the store has no session for the account or one of another type. Callers use
    // the result unchecked, so it is meant for tests whose start-up produced a session.
    std::shared_ptr<FakeSession> session() { return std::dynamic_pointer_cast<FakeSession>(store->session(account.id)); }

    MailAccount account;
    MessageSummary unread, read;
};

TEST_F(MailStoreOpening, AnUnreadMessageLoadsFromTheServerOnceAndIsMarkedRead) {
    store->setSelectedMessageID(unread.id());
    ASSERT_TRUE(store->openMessage());
    // The loop hasn't run since the selection, so the message is open but still waiting for its
    // body.
    EXPECT_TRUE(store->openMessage()->isLoading);
    settle();
    ASSERT_TRUE(store->openMessage()->parsed);
    EXPECT_FALSE(store->openMessage()->isLoading);
    EXPECT_EQ(store->openMessage()->parsed->subject, "One");
    // The read mark has to reach three places: the open message, the list row and the folder
    // count, which goes from 1 to 0.
    EXPECT_TRUE(store->openMessage()->summary.isSeen());
    EXPECT_TRUE(store->messages()[0].isSeen());
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 0);
    const auto calls = session()->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fetch INBOX 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "store INBOX +\\Seen 1"), 1);

    // The body is cached now: opening again needs no server.
    store->setSelectedMessageID(read.id());
    settle();
    // With the server's bodies gone, a second fetch could not produce a parsed message, so the
    // text below must come from the cache.
    session()->bodies.clear();
    store->setSelectedMessageID(unread.id());
    settle();
    EXPECT_TRUE(store->openMessage()->parsed);
    EXPECT_EQ(std::count(session()->calls.begin(), session()->calls.end(), "fetch INBOX 1"), 1);
}

// A subject reaches the selection, the open message and its conversation as the very text the
// list holds, not a copy: a sender may make it megabytes long, and each copy on the way stalled
// the window.
TEST_F(MailStoreOpening, TheSubjectReachesTheOpenMessageAsTheListsOwnTextNotACopy) {
    auto listed = store->messages();
    // The padding is 1 << 20, or 1,048,576 characters, far beyond what a string keeps inside
    // itself. Equal data() addresses later therefore mean shared text.
    listed.insert(listed.begin(), message(3, "INBOX", std::nullopt, {"\\Seen"},
                                          "Quarterly figures " + std::string(std::size_t(1) << 20, 'x')));
    store->setMessages(listed);
    session()->bodies[3] = rawMessage("Quarterly figures", "The figures.");
    const MessageSummary& row = store->messages().front();
    ASSERT_EQ(row.uid, 3u);
    // EXPECT_EQ on two const char pointers compares addresses, not characters, so an equal but
    // copied subject would fail the checks below.
    const char* const text = row.subject.data();
    store->setSelectedMessageID(row.id());
    ASSERT_TRUE(store->openMessage());
    EXPECT_EQ(store->openMessage()->summary.subject.data(), text);
    EXPECT_EQ(store->selectedSummary()->subject.data(), text);
    const auto threads = store->selectedThreads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.front().latest().subject.data(), text);
    settle();
    ASSERT_TRUE(store->openMessage()->parsed);
    // Checked again after the load because the parsed body brings its own, shorter subject, which
    // must not replace the list's text.
    EXPECT_EQ(store->openMessage()->summary.subject.data(), text);
    EXPECT_EQ(store->openMessage()->summary.subject, row.subject);
}

// The next key press in the list finds the message beside the open one ready: it opens in the
// same turn, without the cache and the parser; a row whose body isn't cached is left to its own
// open (reading ahead never asks the server).
TEST_F(MailStoreOpening, TheRowsBesideTheOpenMessageAreReadAheadFromTheCacheAndOpenAtOnce) {
    // Compares whole log entries, so "1" doesn't count a fetch of UID 10. Both session() calls
    // reach the same object, which keeps the two iterators in one log.
    const auto fetches = [this](const std::string& uid) {
        return std::count(session()->calls.begin(), session()->calls.end(), "fetch INBOX " + uid);
    };
    store->setSelectedMessageID(read.id());
    settle();
    ASSERT_TRUE(store->openMessage() && store->openMessage()->parsed);
    EXPECT_EQ(fetches("1"), 0) << "the row beside, not cached, waits for its own open";
    EXPECT_TRUE(store->readAheadMessages().empty());

    store->setSelectedMessageID(unread.id());
    settle();
    EXPECT_EQ(fetches("1"), 1);
    // Both cached now: opening one reads the other ahead.
    store->setSelectedMessageID(read.id());
    settle();
    // Ends on the unread row, which leaves the other one as the neighbour to be read ahead.
    store->setSelectedMessageID(unread.id());
    settle();
    ASSERT_EQ(store->readAheadMessages().size(), 1u);
    EXPECT_EQ(store->readAheadMessages()[0].id(), read.id());

    // No settle() follows the next selection before the checks, and the server has nothing left to
    // give. A parsed body at that point can only have been read ahead.
    session()->bodies.clear();
    store->setSelectedMessageID(read.id());
    ASSERT_TRUE(store->openMessage());
    EXPECT_FALSE(store->openMessage()->isLoading) << "shown in the same turn";
    ASSERT_TRUE(store->openMessage()->parsed);
    EXPECT_EQ(store->openMessage()->parsed->subject, "Two");
    EXPECT_EQ(store->openMessage()->summary.id(), read.id());
    settle();
    EXPECT_EQ(fetches("2"), 1);

    // Another mailbox's rows may carry the same ids for other mail: what was read ahead goes.
    ASSERT_FALSE(store->readAheadMessages().empty());
    // Checked without running the loop: the rows must be dropped in the same turn as the mailbox
    // change.
    store->setSelectedMailbox(MailboxRef{account.id, "Archive"});
    EXPECT_TRUE(store->readAheadMessages().empty());
}

TEST_F(MailStoreOpening, AMessageAlreadyReadIsNotMarkedAgain) {
    store->setSelectedMessageID(read.id());
    settle();
    // It did open: a body that never loads would mark nothing either.
    ASSERT_TRUE(store->openMessage());
    ASSERT_TRUE(store->openMessage()->parsed);
    EXPECT_EQ(store->openMessage()->parsed->subject, "Two");
    EXPECT_TRUE(store->openMessage()->summary.isSeen());
    EXPECT_EQ(std::count(session()->calls.begin(), session()->calls.end(), "fetch INBOX 2"), 1);
    // The prefix matches a store command for whatever flag or UID, not just a repeated \\Seen.
    for (const auto& call : session()->calls) EXPECT_FALSE(call.starts_with("store")) << call;
}

TEST_F(MailStoreOpening, AFailedLoadShowsTheTextAndLeavesTheMessageUnread) {
    session()->bodies.erase(1);
    store->setSelectedMessageID(unread.id());
    settle();
    ASSERT_TRUE(store->openMessage());
    EXPECT_EQ(store->openMessage()->error, "The message is no longer on the server.");
    EXPECT_FALSE(store->openMessage()->parsed);
    // The read mark waits for a body that loaded, so a failed open leaves the row unread.
    EXPECT_FALSE(store->messages()[0].isSeen());
}

TEST_F(MailStoreOpening, ANewSelectionCancelsTheOldLoad) {
    store->setSelectedMessageID(unread.id());
    // Selected with no settle() in between, so the first open is replaced before the loop gets a
    // turn.
    store->setSelectedMessageID(read.id());
    settle();
    EXPECT_EQ(store->openMessage()->summary.uid, 2u);
    EXPECT_FALSE(store->messages()[0].isSeen());  // the cancelled open marked nothing
}

TEST_F(MailStoreOpening, ALoadLeftBehindByANewSelectionStillFinishesIntoTheCache) {
    session()->clock = clock;
    // The fake answers one second late on the test's clock. The settle() below moves the request
    // along while the body stays outstanding until advance().
    session()->delay = std::chrono::seconds(1);
    store->setSelectedMessageID(unread.id());
    settle();
    store->setSelectedMessageID(read.id());  // while the first body is still on its way
    advance(std::chrono::seconds(2));
    EXPECT_EQ(store->openMessage()->summary.uid, 2u);
    EXPECT_FALSE(store->messages()[0].isSeen());
    // Emptied so that "One" can only come from what the abandoned load put in the cache.
    session()->bodies.clear();
    store->setSelectedMessageID(unread.id());
    advance(std::chrono::seconds(2));
    ASSERT_TRUE(store->openMessage()->parsed);
    EXPECT_EQ(store->openMessage()->parsed->subject, "One");
    EXPECT_EQ(std::count(session()->calls.begin(), session()->calls.end(), "interrupted"), 0);
}

TEST_F(MailStoreOpening, AConversationLoadsTheSelectedMessageFirstAndMarksAllRead) {
    store->setConversationView(true);
    auto reply = message(3, "INBOX", account.id, {}, "Re: Hello");
    reply.inReplyTo = unread.messageID;
    reply.references = std::vector<std::string>{*unread.messageID};
    // Makes the reply the newer message, while the older one is selected. Fetching UID 1 before
    // UID 3 then shows that the selection sets the order, not the date.
    reply.date = unread.date + std::chrono::hours(1);
    session()->bodies[3] = rawMessage("Three", "reply body");
    const auto original = message(1, "INBOX", account.id);
    store->setMessages({reply, original});
    store->setSelectedMessageID(original.id());
    ASSERT_EQ(store->openThread().size(), 2u);
    settle();
    const auto& calls = session()->calls;
    const auto first = std::find(calls.begin(), calls.end(), "fetch INBOX 1");
    const auto second = std::find(calls.begin(), calls.end(), "fetch INBOX 3");
    ASSERT_NE(first, calls.end());
    EXPECT_LT(first, second);
    EXPECT_TRUE(store->openThread()[0].parsed && store->openThread()[1].parsed);
    // Both UIDs must go out in a single command. Their order is left open, so the two counts have
    // to add up to 1.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "store INBOX +\\Seen 3 1") +
                  std::count(calls.begin(), calls.end(), "store INBOX +\\Seen 1 3"),
              1);

    store->setConversationView(false);
    EXPECT_TRUE(store->openThread().empty());
}

TEST_F(MailStoreOpening, ARefusedFlagChangeRollsBackFlagsAndCounts) {
    // Opening UID 2 sends no flag change, as it is already seen, so the refusal first meets the
    // setFlag() below.
    session()->storeFailure = refusal("NO [CANNOT] read-only");
    store->setSelectedMessageID(read.id());
    settle();
    store->setFlag("\\Seen", false, {read.id()});
    // The optimistic state, before the server answers: the row and the open message turn unread
    // and the count goes from 1 to 2. After settle() the refusal takes all three back.
    EXPECT_FALSE(store->messages()[1].isSeen());
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 2);
    EXPECT_FALSE(store->openMessage()->summary.isSeen());
    settle();
    EXPECT_TRUE(store->messages()[1].isSeen());
    EXPECT_TRUE(store->openMessage()->summary.isSeen());
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 1);
    ASSERT_TRUE(store->errorMessage());
}

TEST_F(MailStoreOpening, CountsNeverGoBelowZeroAndStarsLeaveThemAlone) {
    // The count says 0 although row 0 is unread. Marking that row read would give -1, so the count
    // has to stop at 0.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 0, 2)});
    store->applyFlagLocally("\\Seen", true, {unread.id()});
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 0);
    store->applyFlagLocally("\\Flagged", true, {read.id()});
    EXPECT_TRUE(store->messages()[1].isFlagged());
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 0);
}

TEST_F(MailStoreOpening, UndoingAStarRestoresThePreviousState) {
    store->setFlag("\\Flagged", true, {read.id()});
    const auto undo = store->starUndoAction(read.id(), true);
    EXPECT_TRUE(store->messages()[1].isFlagged());
    undo();
    settle();
    EXPECT_FALSE(store->messages()[1].isFlagged());
    // The removal must be the last command sent; if the two changes arrived the other way round,
    // the server would keep the star.
    EXPECT_EQ(session()->calls.back(), "store INBOX -\\Flagged 2");
}

TEST_F(MailStoreOpening, LabelEditsShowEverywhereWithoutTouchingCounts) {
    store->setSelectedMessageID(unread.id());
    settle();
    store->applyLabelLocally("Work", true, {unread.id()});
    store->applyLabelLocally("Work", true, {unread.id()});  // already shown: nothing added
    EXPECT_EQ(store->messages()[0].labels, std::vector<std::string>{"Work"});
    EXPECT_EQ(store->openMessage()->summary.labels, std::vector<std::string>{"Work"});
    store->applyLabelLocally("Work", false, {unread.id()});
    EXPECT_EQ(store->messages()[0].labels, std::vector<std::string>{});
}

using MailStoreBodies = StoreHarness;

TEST_F(MailStoreBodies, WithoutASessionAnUncachedBodyExplainsWhy) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    writeLibrary(account.id, "INBOX", {message(1, "INBOX", account.id)});
    // Keyring reads stay unanswered, so there is no password to sign in with, while the saved
    // library still fills the list.
    keychain->holdReads = true;
    start();
    ASSERT_EQ(store->messages().size(), 1u);
    // Clearing the selection first makes the same row a new selection, so the reason is worked out
    // again from the current state.
    const auto reopen = [&] {
        store->setSelectedMessageID(std::nullopt);
        store->setSelectedMessageID(store->messages()[0].id());
        settle();
    };
    reopen();
    ASSERT_TRUE(store->openMessage());
    EXPECT_EQ(store->openMessage()->error, "Waiting for keyring access to download this message.");

    // The keyring answers: no password in it.
    ASSERT_EQ(keychain->heldReads.size(), 1u);
    keychain->heldReads[0](KeychainPort::NotFound{});
    settle();
    reopen();
    EXPECT_EQ(store->openMessage()->error,
              "Password needed to download this message. Enter it in Settings \u25B8 Accounts.");
    // The password is still missing here, so this also fixes the order of the reasons: being
    // offline is reported ahead of it.
    store->syncState().isOnline = false;
    reopen();
    EXPECT_EQ(store->openMessage()->error, "You're offline, and this message hasn't been downloaded yet.");
}

}  // namespace
}  // namespace corvane::testing
