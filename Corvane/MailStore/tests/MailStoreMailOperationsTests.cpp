// Flags and read state, snoozing, pins and mutes on the store, in virtual time.
#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/SnoozeStore.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// One account whose Inbox holds a two-message conversation (an unread root and a read reply),
// a starred single message and a message without a Message-ID; the store holds the owner lock.
class MailOperations : public StoreHarness {
protected:
    // Everything the store will read is written before startOwningTheLock(); the four-row
    // assertion at the end stops a test early when the store did not pick the files up.
    void SetUp() override {
        account = makeAccount("one@example.test");
        writeAccounts({account});
        givePassword(account);
        root = message(3, "INBOX", account.id, {}, "Budget");
        reply = message(2, "INBOX", account.id, {"\\Seen"}, "Re: Budget");
        reply.inReplyTo = root.messageID;
        // inReplyTo and references both name the root, which makes uids 3 and 2 one conversation.
        // The later date then makes the reply its newest message, although its uid is the lower
        // one.
        reply.references = std::vector<std::string>{*root.messageID};
        reply.date = root.date + 1h;
        single = message(4, "INBOX", account.id, {"\\Seen", "\\Flagged"}, "Lunch");
        bare = message(5, "INBOX", account.id, {"\\Seen"}, "No id");
        // Without a Message-ID, nothing that is keyed by one (snooze, pin) can be recorded for
        // this message; the refusal tests rely on that.
        bare.messageID.reset();
        writeLibrary(account.id, "INBOX", {root, reply, single, bare});
        served = {root, reply, single, bare};
        // The lambda copies served into a session when that session is prepared. Changing served
        // later does not reach a session that already exists, so a test that alters the Inbox must
        // also assign syncResults again.
        prepareSession = [this](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, served, static_cast<std::int64_t>(served.size())};
        };
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 1, 4), folder("Archive", SpecialUse::archive)});
        lock = startOwningTheLock();
        // Snooze times are compared with this clock. Pointing it at the harness clock puts the
        // store and the tests' clock->now() + 2h on the same virtual time.
        store->snoozeClock = [this] { return clock->now(); };
        ASSERT_EQ(store->messages().size(), 4u);
        // Tests address messages by uid and the store by id, so the map is filled once from the
        // list as the store shows it.
        for (const auto& listed : store->messages()) ids[listed.uid] = listed.id();
    }
    // The uid must be in the list, as the search result is dereferenced unchecked. The reference
    // points into the store's list, so call this again after each action instead of keeping the
    // result.
    const MessageSummary& listed(std::uint32_t uid) {
        return *std::ranges::find(store->messages(), uid, &MessageSummary::uid);
    }
    // at() throws for a uid the fixture does not know, whereas ids[...] would quietly insert an
    // empty id.
    MessageThread threadOf(std::uint32_t uid) { return *store->threadContaining(ids.at(uid)); }
    std::shared_ptr<FakeSession> session() { return sessionOf(account.id); }
    // A new SnoozeStore is built per call, so the answer comes from disk and not from the book the
    // store holds in memory. It is empty when there is no file.
    std::optional<SnoozeBook> snoozeFile() {
        return SnoozeStore(support() / "Snoozes", context.get_executor()).loadBook(account.id);
    }
    // Gives an empty text when no toast is up, so a missing toast shows as a failed comparison and
    // not as a bad dereference.
    std::string toastText() { return store->toast() ? store->toast()->text : ""; }

    MailAccount account;
    MessageSummary root, reply, single, bare;
    std::vector<MessageSummary> served;  // what the server's Inbox holds
    std::map<std::uint32_t, std::string> ids;
    // Held for the whole test unless the test unlocks it; snoozes reach the disk only while it is
    // held.
    std::shared_ptr<OwnerLock> lock;
};

// --- Flags and read state ----------------------------------------------------------------------

TEST_F(MailOperations, TheReadToggleMarksAConversationsUnreadMessagesThenOnlyItsNewestUnread) {
    store->setSelectedMessageID(ids[3]);
    settle();
    store->applyFlagLocally("\\Seen", false, {ids[3]});  // opening it marked it read
    // Selecting the message may already have sent commands; clearing them leaves just what the
    // toggle sends.
    session()->calls.clear();
    store->toggleReadSelected();
    settle();
    EXPECT_TRUE(listed(3).isSeen());
    // Uid 2 is missing from the command because it was read already: the toggle sends only the
    // messages it changes.
    EXPECT_EQ(callsStarting(*session(), "store"), std::vector<std::string>{"store INBOX +\\Seen 3"});
    // With both messages read, the same call now goes the other way. It picks uid 2, dated an hour
    // after uid 3, and leaves the root read.
    store->toggleReadSelected();
    settle();
    EXPECT_FALSE(listed(2).isSeen()) << "the newest message of the conversation";
    EXPECT_TRUE(listed(3).isSeen());
    EXPECT_EQ(callsStarting(*session(), "store").back(), "store INBOX -\\Seen 2");
    EXPECT_FALSE(store->toast()) << "no toast for the read toggle";
}

// Uid 3 is not the newest of its conversation, so this tells starring the selected message apart
// from the bulk star, which picks the newest one.
TEST_F(MailOperations, StarringTheSelectedMessageStarsItAloneAndUndoClearsItOnTheServer) {
    store->setSelectedMessageID(ids[3]);
    settle();
    store->toggleStar();
    settle();
    EXPECT_TRUE(listed(3).isFlagged());
    EXPECT_FALSE(listed(2).isFlagged());
    EXPECT_EQ(toastText(), "Starred \u201CBudget\u201D");
    EXPECT_EQ(store->toast()->symbol, "star.fill");
    store->performToastUndo();
    settle();
    EXPECT_FALSE(listed(3).isFlagged());
    EXPECT_EQ(session()->calls.back(), "store INBOX -\\Flagged 3");
}

TEST_F(MailOperations, AReadOrStarInTheAccountsOwnInboxReachesItsInboxList) {
    // What looks across accounts (smart mailboxes, tab badges, the tray) reads the inbox lists.
    ASSERT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "INBOX"}));
    // Returns a copy taken from the inbox list, a separate list from the one listed() reads.
    // Comparing the two shows whether a change reached both.
    const auto inInboxList = [&](std::uint32_t uid) {
        return *std::ranges::find(store->inboxLists().at(account.id), uid, &MessageSummary::uid);
    };
    struct Case {
        std::string name;
        std::function<void()> act;
        std::function<bool(const MessageSummary&)> changed;
    };
    // The cases run in this order on one store. That works because each looks at its own flag: the
    // read mark left by the first does not disturb the star check of the second.
    const std::vector<Case> cases = {
        {"read", [&] { store->toggleReadSelected(); }, [](const MessageSummary& m) { return m.isSeen(); }},
        {"star", [&] { store->toggleStar(); }, [](const MessageSummary& m) { return m.isFlagged(); }},
    };
    // With conversations off, both toggles act on uid 3 alone, so the same message can be checked
    // in both lists.
    store->setConversationView(false);
    store->setSelectedMessageID(ids[3]);
    settle();
    store->applyFlagLocally("\\Seen", false, {ids[3]});  // opening it marked it read
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_FALSE(entry.changed(inInboxList(3)));
        entry.act();
        // Checked before settle(), so both lists must change within the call itself and not
        // through a later answer from the server.
        EXPECT_TRUE(entry.changed(listed(3)));
        EXPECT_TRUE(entry.changed(inInboxList(3)));
        settle();
    }
}

TEST_F(MailOperations, BulkReadAndStarChooseTheirDirectionAndUndoExactlyWhatChanged) {
    // ids[2] stands for the whole Budget conversation: uid 3, the unread message in it, is not
    // named, yet it decides the direction and gets marked.
    store->changeRequests([&](StoreRequests& requests) { requests.bulkSelection = {ids[2], ids[4]}; });
    EXPECT_TRUE(store->selectionHasUnread());
    store->toggleReadBulkSelection();
    settle();
    EXPECT_TRUE(listed(3).isSeen());
    EXPECT_EQ(toastText(), "Marked as read: 2 conversations");
    store->performToastUndo();
    settle();
    // Uid 3 was the one message the toggle changed, so it is the one the undo sets back to unread.
    EXPECT_FALSE(listed(3).isSeen());
    EXPECT_TRUE(listed(2).isSeen()) << "was read before: untouched by the undo";
    EXPECT_TRUE(listed(4).isSeen());

    // One of the two is starred: both newest messages get the star; then all starred: every star goes.
    store->toggleStarBulkSelection();
    settle();
    EXPECT_TRUE(listed(2).isFlagged());
    EXPECT_FALSE(listed(3).isFlagged());
    EXPECT_EQ(toastText(), "Starred 2 conversations");
    // Stars the older message as well, so that the next toggle has to clear more than the newest
    // message of each conversation.
    store->applyFlagLocally("\\Flagged", true, {ids[3]});
    // Uids 2 and 4, the newest of each conversation, are both starred now, so the direction flips
    // and uid 3 loses its star with them.
    store->toggleStarBulkSelection();
    settle();
    EXPECT_FALSE(listed(2).isFlagged());
    EXPECT_FALSE(listed(3).isFlagged());
    EXPECT_FALSE(listed(4).isFlagged());
    EXPECT_EQ(store->toast()->symbol, "star.slash");
}

// --- Snoozing ----------------------------------------------------------------------------------

TEST_F(MailOperations, SnoozeRefusalsChangeNothing) {
    // A time equal to now is refused too: the snooze must end strictly later than the clock.
    store->snoozeSelected(threadOf(4), clock->now());
    EXPECT_EQ(store->errorMessage(), "Choose a time in the future.");
    // Clears the first refusal, so the next comparison can only match a text set by the second
    // one.
    store->setErrorMessage(std::nullopt);
    store->snoozeSelected(threadOf(5), clock->now() + 1h);
    EXPECT_EQ(store->errorMessage(), "This message can't be snoozed because it has no Message-ID.");
    store->changeRequests([&](StoreRequests& requests) { requests.bulkSelection = {ids[5]}; });
    EXPECT_FALSE(store->canSnoozeSelection());
    store->snoozeSelection(clock->now() + 1h);
    EXPECT_EQ(store->errorMessage(), "These messages can't be snoozed because they have no Message-ID.");
    settle();
    // Checked after settle(), when a write started by one of the refused calls would have reached
    // the disk. The flight counter, which a successful snooze raises to 1, is still 0.
    EXPECT_FALSE(snoozeFile());
    EXPECT_EQ(store->requests().snoozeFlight, 0);
}

TEST_F(MailOperations, ASnoozeMovesTheSelectionOnAndIsWrittenOverWhatTheHelperWroteMeanwhile) {
    // The helper announced a return and marked it in the file the store had read before.
    SnoozeEntry earlier;
    earlier.messageID = "<old@example.test>";
    earlier.until = clock->now() - 1min;
    earlier.snoozedAt = clock->now() - 1h;
    earlier.mailbox = "INBOX";
    // Memory and file now differ in one field: the store's copy says notified = false, the file
    // says true. Writing the memory copy out as it stands would erase the mark.
    store->setSnoozeBook(account.id, SnoozeBook({earlier}));
    earlier.notified = true;
    ASSERT_TRUE(SnoozeStore(support() / "Snoozes", context.get_executor()).write(SnoozeBook({earlier}), account.id));

    // Taken before the snooze, because the snoozed row leaves the list and its neighbour could no
    // longer be worked out afterwards.
    const auto rows = store->visibleRowIDs();
    store->setSelectedMessageID(ids[4]);
    settle();
    store->snoozeSelected(threadOf(4), clock->now() + 2h);
    settle();
    const auto at = std::ranges::find(rows, ids[4]);
    // The selection goes to the row below, or to the row above when the snoozed one was last.
    EXPECT_EQ(store->selectedMessageID(), at + 1 != rows.end() ? *(at + 1) : *(at - 1));
    EXPECT_TRUE(store->toast()->text.starts_with("Snoozed until "));
    EXPECT_TRUE(store->toast()->text.ends_with(" \u201CLunch\u201D"));
    EXPECT_EQ(store->requests().snoozeFlight, 1);
    const auto file = snoozeFile();
    ASSERT_TRUE(file);
    // One entry from the file and one for "Lunch". The store's own book must take over the mark as
    // well, or its next write would lose it.
    EXPECT_EQ(file->entries.size(), 2u);
    EXPECT_TRUE(file->entries.at("<old@example.test>").notified) << "the helper's mark survives";
    EXPECT_TRUE(store->snoozes().at(account.id).entries.at("<old@example.test>").notified);
}

// Budget has two messages and gets an entry for each. With the other conversation the book holds
// three, and undo has to leave one; putting back the book as it was before the snooze would leave
// none.
TEST_F(MailOperations, UndoingASnoozeTakesBackOnlyItsOwnEntries) {
    store->snoozeSelected(threadOf(3), clock->now() + 2h);
    settle();
    // Meanwhile another conversation is snoozed and the helper marks nothing; then undo.
    const auto undoFirst = store->toast();
    ASSERT_TRUE(undoFirst && undoFirst->canUndo);
    SnoozeEntry other;
    other.messageID = "<other@example.test>";
    other.until = clock->now() + 3h;
    other.snoozedAt = clock->now();
    other.mailbox = "INBOX";
    // Changes the book without showing a toast, so the undo below still belongs to the Budget
    // snooze.
    store->changeSnoozes(account.id, [other](SnoozeBook& book) { book.entries.emplace(other.messageID, other); });
    settle();
    store->performToastUndo();
    settle();
    const auto& book = store->snoozes().at(account.id);
    EXPECT_EQ(book.entries.size(), 1u);
    EXPECT_TRUE(book.entries.contains("<other@example.test>"));
    // Memory and file are checked separately, since the undo has to reach both.
    const auto file = snoozeFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->entries.size(), 1u);
    EXPECT_TRUE(file->entries.contains("<other@example.test>"));
}

TEST_F(MailOperations, ABulkSnoozeSkipsConversationsWithoutAMessageIDAndUndoesAsOne) {
    store->changeRequests([&](StoreRequests& requests) { requests.bulkSelection = {ids[2], ids[5]}; });
    // One conversation with a Message-ID is enough to allow the snooze; uid 5 alone was refused in
    // SnoozeRefusalsChangeNothing.
    EXPECT_TRUE(store->canSnoozeSelection());
    store->snoozeSelection(clock->now() + 2h);
    settle();
    EXPECT_TRUE(store->requests().bulkSelection.empty());
    // Two conversations were selected but one was snoozed, so the toast names it by subject and
    // gives no count.
    EXPECT_TRUE(toastText().starts_with("Snoozed \u201CBudget\u201D until ")) << toastText();
    // The two entries are the root and the reply of Budget; uid 5 adds none.
    EXPECT_EQ(store->snoozes().at(account.id).entries.size(), 2u);
    store->performToastUndo();
    settle();
    EXPECT_TRUE(store->snoozes().at(account.id).entries.empty());
    EXPECT_FALSE(snoozeFile()) << "an empty book removes the file";
}

TEST_F(MailOperations, WithoutTheOwnerLockASnoozeIsNotWritten) {
    lock->unlock();
    store->snoozeSelected(threadOf(4), clock->now() + 2h);
    settle();
    // The snooze still takes effect in memory; what the missing lock prevents is the write.
    EXPECT_EQ(store->snoozes().at(account.id).entries.size(), 1u);
    EXPECT_FALSE(snoozeFile());
}

// --- Pins and mutes -----------------------------------------------------------------------------

TEST_F(MailOperations, PinningAMixPinsTheRestAndUnpinningAllTakesEveryPin) {
    store->togglePin(std::vector{threadOf(4)});
    // Uid 4 is pinned and uid 3 is not. A mix pins what is missing and does not flip each one, and
    // the toast counts the two conversations asked for, not the single new pin.
    store->togglePin(std::vector{threadOf(3), threadOf(4)});
    EXPECT_EQ(toastText(), "Pinned 2 conversations");
    EXPECT_EQ(store->books().pinBook.count(), 2u);
    store->togglePin(std::vector{threadOf(3), threadOf(4)});
    EXPECT_EQ(toastText(), "Unpinned 2 conversations");
    EXPECT_EQ(store->toast()->symbol, "pin.slash");
    EXPECT_EQ(store->books().pinBook.count(), 0u);
    store->togglePin(std::vector{threadOf(5)});
    EXPECT_EQ(store->errorMessage(), "This conversation can't be pinned because it has no Message-ID.");
}

TEST_F(MailOperations, UndoingAMuteKeepsWhatOtherMutesAbsorbedMeanwhile) {
    // Lunch is muted first so that the toast, and with it the undo, belongs to Budget.
    store->toggleMute(std::vector{threadOf(4)});  // "Lunch"
    store->toggleMute(std::vector{threadOf(3)});  // "Budget"
    ASSERT_EQ(toastText(), "Muted \u201CBudget\u201D");
    // A reply to "Lunch" arrives during the undo window and joins that mute.
    auto late = message(9, "INBOX", account.id, {}, "Re: Lunch");
    late.inReplyTo = single.messageID;
    // The returned list holds the messages that stay in the Inbox; empty means the mute caught the
    // reply.
    EXPECT_TRUE(store->archiveMutedReplies({late}, MailboxRef{account.id, "INBOX"}).empty());
    // Undo must remove the Budget entry from the book as it is now. Restoring a copy from before
    // that mute would also drop the Message-ID of uid 9, which Lunch took in afterwards.
    store->performToastUndo();
    settle();
    const auto& book = store->books().muteBook;
    ASSERT_EQ(book.entries().size(), 1u);
    EXPECT_TRUE(book.entries().begin()->second.messageIDs.contains("<m9@example.test>"));
    const auto file = LocalJSONStore<MuteBook>(support() / "Mutes.json", context.get_executor()).load();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, book);
}

TEST_F(MailOperations, NewMailPassesUntouchedWhileNothingIsMuted) {
    const auto fresh = message(9, "INBOX", account.id);
    // The message comes back in the result, and no Mutes.json appears, since the book did not
    // change.
    EXPECT_EQ(store->archiveMutedReplies({fresh}, MailboxRef{account.id, "INBOX"}).size(), 1u);
    settle();
    EXPECT_FALSE(std::filesystem::exists(support() / "Mutes.json"));
}

// --- Replies to muted conversations -------------------------------------------------------------

TEST_F(MailOperations, MutedRepliesAreMovedInOneCallAndNeverComeBackOnceArchived) {
    store->changeMutes([this](MuteBook& book) { book.mute(threadOf(4), clock->now()); });
    // Uid 9 answers Lunch directly; uid 10 answers uid 9 and names both in its references. Uid 11
    // is unrelated and must stay.
    auto first = message(9, "INBOX", std::nullopt, {}, "Re: Lunch");
    first.inReplyTo = single.messageID;
    auto second = message(10, "INBOX", std::nullopt, {}, "Re: Re: Lunch");
    second.inReplyTo = first.messageID;
    second.references = std::vector<std::string>{*single.messageID, *first.messageID};
    const auto stranger = message(11, "INBOX", std::nullopt, {}, "Other");
    for (const auto& arriving : {first, second, stranger}) served.push_back(arriving);
    // The running session got its own copy of served in SetUp, so the longer list has to be handed
    // to it again.
    session()->syncResults["INBOX"] = MailboxSyncResult{7, served, static_cast<std::int64_t>(served.size())};
    session()->calls.clear();
    store->refreshSelected();
    settle();
    // One command carries both uids, so the second reply does not cost another round trip.
    EXPECT_EQ(callsStarting(*session(), "move"), std::vector<std::string>{"move INBOX Archive 9 10"});
    // Reads the list anew at each call, so the same lambda serves before and after the reload.
    const auto shownUIDs = [&] {
        std::set<std::uint32_t> uids;
        for (const auto& shown : store->messages()) uids.insert(shown.uid);
        return uids;
    };
    EXPECT_FALSE(shownUIDs().contains(9));
    EXPECT_FALSE(shownUIDs().contains(10));
    EXPECT_TRUE(shownUIDs().contains(11));
    // The mute learnt the replies' own Message-IDs: a later reply naming only one is caught.
    auto later = message(12, "INBOX", std::nullopt, {}, "Re: Re: Re: Lunch");
    // Names uid 10 and not Lunch itself, so isMuted() can only succeed through a Message-ID learnt
    // from an absorbed reply.
    later.inReplyTo = second.messageID;
    EXPECT_TRUE(store->books().muteBook.isMuted(later));
    // A count of zero shows that the hiding ended with the move and is not what keeps the rows
    // away from here on.
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(account.id, first)), 0u);

    // The server moved them; the stored Inbox must not bring them back.
    std::erase_if(served, [](const MessageSummary& m) { return m.uid == 9 || m.uid == 10; });
    session()->syncResults["INBOX"] = MailboxSyncResult{7, served, static_cast<std::int64_t>(served.size())};
    store->loadSelectedMailbox();
    settle();
    EXPECT_FALSE(shownUIDs().contains(9));
    EXPECT_FALSE(shownUIDs().contains(10));
    EXPECT_TRUE(shownUIDs().contains(11));
}

TEST_F(MailOperations, AFailedMoveOfMutedRepliesIsLoggedAndBringsThemBack) {
    store->changeMutes([this](MuteBook& book) { book.mute(threadOf(4), clock->now()); });
    session()->moveFailure = refusal("No");
    auto first = message(9, "INBOX", std::nullopt, {}, "Re: Lunch");
    first.inReplyTo = single.messageID;
    // archiveMutedReplies() is called directly here, without a sync, so the reply is first put
    // into the list by hand: four rows become five.
    auto shown = store->messages();
    shown.push_back(first);
    store->setMessages(shown);
    EXPECT_TRUE(store->archiveMutedReplies({first}, MailboxRef{account.id, "INBOX"}).empty());
    EXPECT_EQ(store->messages().size(), 4u) << "hidden while the move runs";
    settle();
    // The user did not start this move, so its failure sets no error message.
    EXPECT_FALSE(store->errorMessage());
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(account.id, first)), 0u);
    EXPECT_EQ(store->messages().size(), 5u) << "back in the list";
    EXPECT_TRUE(store->books().muteBook.isMuted(first)) << "the mute keeps the absorbed key";
}

// Without the SetUp of MailOperations no store is running yet, so the test can put the files on
// disk first and create the store itself.
class BooksLoadingLate : public StoreHarness {};

TEST_F(BooksLoadingLate, PinsAndMutesMadeBeforeTheBooksLoadAreMergedIntoThem) {
    const auto account = makeAccount("one@example.test");
    writeAccounts({account});
    auto stored = message(1, "INBOX", account.id, {}, "Stored");
    MuteBook mutes;
    ASSERT_TRUE(mutes.mute(MessageThread{{stored}}, clock->now()));
    PinBook pins;
    ASSERT_TRUE(pins.pin(MessageThread{{stored}}, account.id, clock->now()));
    ASSERT_TRUE(LocalJSONStore<PinBook>(support() / "Pins.json", context.get_executor()).save(pins));
    ASSERT_TRUE(LocalJSONStore<MuteBook>(support() / "Mutes.json", context.get_executor()).save(mutes));

    // No settle() may come between this and the toggles: it would let the loading finish, and the
    // case under test would be gone.
    store = MailStore::create(environment());  // the books are still loading
    const MessageThread early{{message(2, "INBOX", account.id, {}, "Early")}};
    store->togglePin(std::vector{early});
    store->toggleMute(std::vector{early});
    EXPECT_FALSE(store->pinsAndMutesLoaded());
    settle();
    ASSERT_TRUE(store->pinsAndMutesLoaded());
    // One pin from the file plus one made early. If loading replaced the book the early pin would
    // be lost; if the early book won, the stored one would be.
    EXPECT_EQ(store->books().pinBook.count(), 2u);
    EXPECT_EQ(store->books().muteBook.entries().size(), 2u);
    // The merged books must also be written back. load() gives an empty optional when it finds
    // nothing, and that never equals a book, so a missing file fails here too.
    EXPECT_EQ(LocalJSONStore<PinBook>(support() / "Pins.json", context.get_executor()).load(), store->books().pinBook);
    EXPECT_EQ(LocalJSONStore<MuteBook>(support() / "Mutes.json", context.get_executor()).load(), store->books().muteBook);
}

}  // namespace
}  // namespace corvane::testing
