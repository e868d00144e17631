// The removal engine in virtual time: the undo window and the toast's life, undo before and after
// the commit, lists rebuilt while removals wait, counted keys, failures and quitting.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Drives removals on one account whose Inbox shows messages 1 to 5. Archiving hides the row at
// once, while the move waits for the undo window, which passes only when a test advances the
// virtual clock. The tests then compare three things: the rows shown, the toast, and the calls the
// fake session recorded. Settling runs work that is ready without letting time pass.
class MailStoreRemovals : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        // With conversations off each row stands for one message, so the tests can name the rows
        // left by their UIDs.
        store->setConversationView(false);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Trash", SpecialUse::trash)});
        // The mailbox is selected and settled before the rows are filled in, so that its own
        // loading can't replace them.
        store->setSelectedMailbox(inbox());
        settle();
        fill({1, 2, 3, 4, 5});
    }
    MailboxRef inbox() const { return MailboxRef{account.id, "INBOX"}; }
    void fill(const std::vector<std::uint32_t>& uids) {
        std::vector<MessageSummary> list;
        for (auto uid : uids) list.push_back(message(uid, "INBOX", std::nullopt));
        store->setMessages(list);
    }
    std::shared_ptr<FakeSession> session() { return std::dynamic_pointer_cast<FakeSession>(store->session(account.id)); }
    std::vector<std::uint32_t> shownUIDs() const {
        std::vector<std::uint32_t> uids;
        for (const auto& summary : store->messages()) uids.push_back(summary.uid);
        return uids;
    }
    // Builds the message with the same arguments as fill, without an account, because the id has
    // to equal that of the row in the list.
    std::string idOf(std::uint32_t uid) const { return message(uid, "INBOX", std::nullopt).id(); }
    // Archives the selected message the way the toolbar does.
    void archiveSelected(std::uint32_t uid) {
        // The removal takes no message as an argument and acts on the selection, so the selection
        // must be set first.
        store->setSelectedMessageID(idOf(uid));
        store->removeSelected("Archived \u201CHello\u201D", "archivebox", MailStore::movingTo("Archive"));
    }
    std::size_t moves() { return callsStarting(*session(), "move ").size(); }
    MailAccount account;
};

// The move starts after exactly the set number of seconds, and the toast stays for that time or 4
// seconds, whichever is longer. At setting 1 the move goes out at 1 s and the toast lives on
// without Undo until 4 s; at 10 both end together. At 0 there is never an Undo.
TEST_F(MailStoreRemovals, TheUndoWindowAndTheToastFollowTheSetting) {
    struct Case {
        std::int64_t setting;
        int commitAfter;  // seconds until the server operation starts
        int toastFor;     // seconds the toast stays
    };
    for (const Case c : {Case{0, 0, 4}, Case{1, 1, 4}, Case{4, 4, 4}, Case{10, 10, 10}}) {
        SCOPED_TRACE(c.setting);
        store->setUndoSeconds(c.setting);
        // The previous case archived message 2, so the rows are put back, and the recorded calls
        // are cleared to leave one move per case.
        fill({1, 2, 3});
        session()->calls.clear();
        archiveSelected(2);
        EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1, 3}));
        ASSERT_TRUE(store->toast());
        EXPECT_EQ(store->toast()->canUndo, c.setting > 0);
        settle();
        if (c.commitAfter > 0) {
            // One millisecond short of the window nothing may have been sent; the next millisecond
            // must start the move.
            advance(seconds(c.commitAfter) - milliseconds(1));
            EXPECT_EQ(moves(), 0u);
            EXPECT_TRUE(store->toast()->canUndo);
            advance(milliseconds(1));
        }
        EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{"move INBOX Archive 2"});
        EXPECT_TRUE(store->pendingRemovals().empty());
        // Once the server operation has started the toast offers no Undo, however long it stays.
        if (c.toastFor > c.commitAfter) {
            ASSERT_TRUE(store->toast());
            EXPECT_FALSE(store->toast()->canUndo);
            // The commit time has already passed, so only the difference is left: for setting 1
            // that is 4 - 1 = 3 seconds, less the last millisecond.
            advance(seconds(c.toastFor - c.commitAfter) - milliseconds(1));
            EXPECT_TRUE(store->toast());
            advance(milliseconds(1));
        }
        EXPECT_FALSE(store->toast());
    }
}

// Both removals wait at once: first 3, then 1. Undo brings back 1 and selects it again, while 3
// stays hidden and is the only message moved when the window ends.
TEST_F(MailStoreRemovals, UndoWithinTheWindowRestoresNewestFirstAndNeverReachesTheServer) {
    store->setUndoSeconds(10);
    archiveSelected(3);
    EXPECT_EQ(store->selectedMessageID(), idOf(4));  // the next row takes the selection
    store->setSelectedMessageID(idOf(1));
    archiveSelected(1);
    EXPECT_EQ(store->selectedMessageID(), idOf(2));
    EXPECT_EQ(store->pendingRemovals().size(), 2u);

    store->performToastUndo();  // undoes the newer removal only
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1, 2, 4, 5}));
    EXPECT_EQ(store->selectedMessageID(), idOf(1));
    EXPECT_FALSE(store->toast());
    // The toast is gone after the first undo, so this call must not reach back to the older
    // removal of message 3.
    store->performToastUndo();  // at most once
    EXPECT_EQ(store->pendingRemovals().size(), 1u);

    advance(seconds(10));
    EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{"move INBOX Archive 3"});
}

TEST_F(MailStoreRemovals, UndoAfterTheCommitStartedFindsNothingToUndo) {
    // The fake session waits on the same virtual clock, so the move runs from second 2 to second 5
    // and the test can act in the middle of it.
    session()->clock = clock;
    session()->delay = seconds(3);
    store->setUndoSeconds(2);
    archiveSelected(2);
    advance(seconds(2));
    EXPECT_EQ(moves(), 1u);  // the server is working on it
    ASSERT_TRUE(store->toast());
    EXPECT_FALSE(store->toast()->canUndo);
    // Undo does nothing now: the row stays hidden while the server works and after it has
    // finished, and no error appears.
    store->performToastUndo();
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1, 3, 4, 5}));
    advance(seconds(3));
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1, 3, 4, 5}));
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(MailStoreRemovals, AListRebuiltDuringTheWindowKeepsTheRowsHidden) {
    store->setUndoSeconds(10);
    // The inbox list gets the same rows as the list on screen, so the removal has to be hidden in
    // both.
    store->setInboxLists(account.id, store->messages());
    archiveSelected(2);
    EXPECT_EQ(store->inboxLists().at(account.id).size(), 4u);

    // A sync of the inbox brings the message back from the server while the removal waits.
    std::vector<MessageSummary> fresh;
    for (std::uint32_t uid : {1, 2, 3, 4, 5, 6}) fresh.push_back(message(uid, "INBOX", std::nullopt));
    session()->syncResults["INBOX"] = MailboxSyncResult{7, fresh, 6};
    store->refreshSelected();
    settle();
    // The server sent six messages and one is still waiting to be removed, which leaves five.
    EXPECT_EQ(store->messages().size(), 5u);
    for (const auto& summary : store->messages()) EXPECT_NE(summary.uid, 2u);
    for (const auto& summary : store->inboxLists().at(account.id)) EXPECT_NE(summary.uid, 2u);

    // Undo shows all six: message 2 returns and message 6, which arrived during the window, stays.
    store->performToastUndo();
    EXPECT_EQ(store->messages().size(), 6u);
    EXPECT_EQ(store->inboxLists().at(account.id).size(), store->messages().size());
}

// Pending removals are counted per message. A plain hidden or not hidden mark would be cleared by
// the first undo, and the row would show again while the other removal still waits.
TEST_F(MailStoreRemovals, TwoRemovalsOfOneMessageBothEndBeforeItShowsAgain) {
    store->setUndoSeconds(10);
    const auto two = store->messages()[1];
    const auto target = [](const MailboxRef&) { return std::optional(MailStore::movingTo("Archive")); };
    ASSERT_TRUE(store->removeMessages({two}, "first", "archivebox", true, nullptr, target));
    ASSERT_TRUE(store->removeMessages({two}, "second", "archivebox", true, nullptr, target));
    const auto key = PendingRemoval::key(account.id, two);
    EXPECT_EQ(store->pendingRemovalCount(key), 2u);

    store->performToastUndo();  // the second one
    EXPECT_EQ(store->pendingRemovalCount(key), 1u);
    // One removal is left under the key, so a list holding only this message is filtered down to
    // nothing.
    EXPECT_TRUE(store->hidingPendingRemovals({two}, account.id).empty());
    store->setMessages(store->hidingPendingRemovals({two}, account.id));
    EXPECT_TRUE(store->messages().empty());
    // The first removal was never undone, so it ends when its window does and takes the count to
    // zero.
    advance(seconds(10));
    EXPECT_EQ(store->pendingRemovalCount(key), 0u);
}

// The failed message has to go back into the list as it is by then, not into a copy from before
// the removal. Such a copy would lose the new message 0 and bring back message 4.
TEST_F(MailStoreRemovals, AFailureAtSettingZeroRestoresOnlyTheFailedTargets) {
    session()->clock = clock;
    session()->delay = seconds(1);
    session()->moveFailure = refusal("NO [CANNOT] Archive is read-only");
    store->setUndoSeconds(0);
    archiveSelected(2);
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{1, 3, 4, 5}));
    // While the server works: new mail arrives and another action deletes message 4 for good.
    auto listed = store->messages();
    listed.insert(listed.begin(), message(0, "INBOX", std::nullopt));
    store->setMessages(listed);
    // With 0 inserted in front the rows are 0, 1, 3, 4, 5, so index 3 is message 4.
    store->performRemoval({listed[3]}, listed[3], std::nullopt, "trash", MailStore::deleting());
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{0, 1, 3, 5}));
    advance(seconds(1));
    // Message 2 returns to its place between 1 and 3 and is selected again.
    EXPECT_EQ(shownUIDs(), (std::vector<std::uint32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(store->selectedMessageID(), idOf(2));
    ASSERT_TRUE(store->errorMessage());
    EXPECT_NE(store->errorMessage()->find("Archive is read-only"), std::string::npos);
    // The key must be released on failure too, or the next rebuilt list would hide the restored
    // row.
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(account.id, message(2, "INBOX", std::nullopt))), 0u);
}

// The order 4, 1, 5, 2 follows neither the UIDs nor the rows, so only the order of the removals
// can produce the expected calls.
TEST_F(MailStoreRemovals, QuitCommitsEveryWaitingRemovalInTheOrderTheyWereMade) {
    store->setUndoSeconds(10);
    archiveSelected(4);
    archiveSelected(1);
    archiveSelected(5);
    archiveSelected(2);
    advance(seconds(2));
    bool quit = false;
    store->prepareForQuit([&] { quit = true; });
    settle();  // no time passes: nothing waits for the window
    EXPECT_TRUE(quit);
    EXPECT_EQ(callsStarting(*session(), "move "),
              (std::vector<std::string>{"move INBOX Archive 4", "move INBOX Archive 1",
                                        "move INBOX Archive 5", "move INBOX Archive 2"}));
    EXPECT_TRUE(store->pendingRemovals().empty());
    // The original windows run out here; a timer that was still active would send a move a second
    // time.
    advance(seconds(10));
    EXPECT_EQ(moves(), 4u);
}

// The row below takes the selection if there is one, otherwise the row above, otherwise nothing is
// selected.
TEST_F(MailStoreRemovals, TheSelectionMovesToANeighbour) {
    store->setUndoSeconds(10);
    archiveSelected(5);  // the last row: the one above
    EXPECT_EQ(store->selectedMessageID(), idOf(4));
    fill({7});
    archiveSelected(7);  // the only row: nothing
    EXPECT_FALSE(store->selectedMessageID());
}

TEST_F(MailStoreRemovals, TheMarkedOnlyNoteShowsOncePerAccount) {
    session()->onlyMarksDeleted = true;
    store->setUndoSeconds(1);
    archiveSelected(1);
    advance(seconds(1));
    EXPECT_EQ(store->errorMessage(), MailStore::markedDeletedNote(1, "INBOX"));
    // The first note is cleared, so any message found at the end would have come from the second
    // removal.
    store->setErrorMessage(std::nullopt);
    archiveSelected(2);
    advance(seconds(1));
    EXPECT_FALSE(store->errorMessage());
}

}  // namespace
}  // namespace corvane::testing
