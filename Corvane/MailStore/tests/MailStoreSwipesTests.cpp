// The swipe dispatcher, the trash path of conversations and the row actions.
#include "MailStore/core/SpringAnimation.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// Swipes and row actions are run against two signed-in accounts whose sessions record the calls
// they get. A test usually shows a conversation, acts on it, and then reads the toast, the
// requests left for the window or the recorded calls. Flag changes reach the session once the
// store settles, but an archive is held as a pending removal and is sent only after virtual time
// has passed. Only the first account is given folders, which the archive test relies on.
class MailStoreSwipes : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                       folder("Trash", SpecialUse::trash), folder("Projects", std::nullopt)});
        store->session(first.id);
    }
    // The order matters: settling runs whatever selecting the mailbox started, so that its outcome
    // can't replace the messages set afterwards.
    void show(const MailboxRef& ref, std::vector<MessageSummary> messages) {
        store->setSelectedMailbox(ref);
        settle();
        store->setMessages(std::move(messages));
    }
    // A conversation of `count` messages in `mailbox`, oldest first, each replying to the one before.
    static MessageThread conversation(std::vector<std::uint32_t> uids, const std::string& mailbox,
                                      std::optional<Uuid> account, std::vector<std::vector<std::string>> flags = {}) {
        MessageThread thread;
        for (std::size_t i = 0; i < uids.size(); ++i) {
            // A flags list shorter than uids leaves the remaining messages without flags. All
            // share the subject "Plans", which the toasts quote.
            auto summary = message(uids[i], mailbox, account, i < flags.size() ? flags[i] : std::vector<std::string>{},
                                   "Plans");
            if (i > 0) {
                // Reads the previous message's ID without a check, so message() has to supply one.
                summary.inReplyTo = thread.messages.back().messageID;
                summary.references = std::vector<std::string>{*thread.messages.back().messageID};
            }
            thread.messages.push_back(summary);
        }
        return thread;
    }
    // Keeps only the flag changes of the first account, so other traffic to the server doesn't
    // disturb the comparison.
    std::vector<std::string> storeCalls() { return callsStarting(*sessionOf(first.id), "store "); }
    MailAccount first, second;
};

TEST_F(MailStoreSwipes, ReadAndStarTogglesActOnTheirOwnSetsAndUndoExactlyThose) {
    struct Case {
        SwipeAction action;
        std::vector<std::vector<std::string>> flags;  // oldest first
        std::string call, undoCall, text, symbol;
    };
    // Any unread message makes the swipe mark the unread ones read; if all are read, only the
    // newest (3) becomes unread. "\\seen" in lower case must count as read, or the second case
    // would send +\Seen for 2. Likewise a star anywhere means unstarring just the starred message
    // (1), and no star means starring the newest.
    const std::vector<Case> cases = {
        {SwipeAction::toggleRead, {{}, {}, {}}, "store Projects +\\Seen 1 2 3", "store Projects -\\Seen 1 2 3",
         "Marked as read: “Plans”", "envelope.open"},
        {SwipeAction::toggleRead, {{"\\Seen"}, {"\\seen"}, {"\\Seen"}}, "store Projects -\\Seen 3",
         "store Projects +\\Seen 3", "Marked as unread: “Plans”", "envelope.badge"},
        {SwipeAction::star, {{"\\Flagged"}, {}, {}}, "store Projects -\\Flagged 1", "store Projects +\\Flagged 1",
         "Unstarred “Plans”", "star.slash"},
        {SwipeAction::star, {{}, {}, {}}, "store Projects +\\Flagged 3", "store Projects -\\Flagged 3",
         "Starred “Plans”", "star.fill"},
    };
    for (const auto& c : cases) {
        const auto thread = conversation({1, 2, 3}, "Projects", first.id, c.flags);
        show(MailboxRef{first.id, "Projects"}, thread.messages);
        // Drops what showing the thread and earlier cases sent, so that exactly the swipe and its
        // undo remain.
        sessionOf(first.id)->calls.clear();
        store->performSwipe(c.action, thread);
        settle();
        ASSERT_TRUE(store->toast());
        EXPECT_EQ(store->toast()->text, c.text);
        EXPECT_EQ(store->toast()->symbol, c.symbol);
        // The undo names the same messages as the swipe: after -\Seen on 3 it sends +\Seen on 3
        // and leaves 1 and 2 alone.
        store->performToastUndo();
        settle();
        EXPECT_EQ(storeCalls(), (std::vector<std::string>{c.call, c.undoCall}));
    }
}

TEST_F(MailStoreSwipes, ArchiveMovesWithUndoOrSaysThereIsNowhereToGo) {
    const auto inbox = conversation({1, 2}, "INBOX", first.id);
    show(MailboxRef{first.id, "INBOX"}, inbox.messages);
    store->performSwipe(SwipeAction::archive, inbox);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Archived “Plans”");
    EXPECT_EQ(store->toast()->symbol, "archivebox");
    // The move is still waiting here, which is what makes the undo possible.
    EXPECT_EQ(store->pendingRemovals().size(), 1u);
    // Eleven seconds are enough for the wait to run out, and the whole conversation then goes in
    // one move.
    advance(std::chrono::seconds(11));
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "move "), std::vector<std::string>{"move INBOX Archive 1 2"});

    // Clears the first toast, so that finding none below means the refused swipes showed none.
    store->dismissToast();
    const auto archived = conversation({5}, "Archive", first.id);
    const auto elsewhere = conversation({6}, "INBOX", second.id);  // no folder list: no archive
    for (const auto& thread : {archived, elsewhere}) {
        // Without this the second thread could pass on the message left by the first.
        store->setErrorMessage(std::nullopt);
        store->performSwipe(SwipeAction::archive, thread);
        EXPECT_EQ(store->errorMessage(), "These messages are already archived, or their account has no Archive mailbox.");
        EXPECT_FALSE(store->toast());
    }
}

TEST_F(MailStoreSwipes, TrashMovesWhatCanGoAndAsksToDeleteTheRestForGood) {
    // All in Trash: only the request to delete for good.
    const auto trashed = conversation({1, 2}, "Trash", first.id);
    show(MailboxRef{first.id, "Trash"}, trashed.messages);
    store->performSwipe(SwipeAction::trash, trashed);
    // Nothing was moved, so there is nothing to announce or undo.
    EXPECT_FALSE(store->toast());
    ASSERT_TRUE(store->listUI().bulkDeleteRequest);
    EXPECT_EQ(store->listUI().bulkDeleteRequest->messageIDs,
              (std::vector<std::string>{trashed.messages[0].id(), trashed.messages[1].id()}));

    // One in the Inbox, one in Trash: both paths in one call.
    store->changeListUI([](ListUIState& state) { state.bulkDeleteRequest.reset(); });
    // The two messages lie in different folders, so each must be judged by its own mailbox, not by
    // that of the conversation.
    auto mixed = conversation({3, 4}, "INBOX", first.id);
    mixed.messages[1].mailbox = "Trash";
    show(MailboxRef::allInboxes(), mixed.messages);
    store->trashConversations({mixed});
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Moved “Plans” to Trash");
    EXPECT_EQ(store->toast()->symbol, "trash");
    ASSERT_TRUE(store->listUI().bulkDeleteRequest);
    // Only the message already in Trash is up for deletion; the toast speaks for the one that
    // moved.
    EXPECT_EQ(store->listUI().bulkDeleteRequest->messageIDs, std::vector<std::string>{mixed.messages[1].id()});

    // Without an account id in the unified inbox a message has no folder to leave.
    const auto unfiled = conversation({7}, "INBOX", std::nullopt);
    store->trashConversations({unfiled});
    // The new request replaces the one for the mixed conversation rather than adding to it.
    EXPECT_EQ(store->listUI().bulkDeleteRequest->messageIDs, std::vector<std::string>{unfiled.messages[0].id()});
    // Trash has no trash target of its own, which is how its messages end up in the request to
    // delete.
    EXPECT_FALSE(store->trashTarget(MailboxRef{first.id, "Trash"}));
    EXPECT_EQ(store->trashTarget(MailboxRef{first.id, "INBOX"})->path, "Trash");
}

TEST_F(MailStoreSwipes, MoveSnoozePinAndNone) {
    const auto plans = conversation({1, 2}, "Projects", first.id);
    auto other = conversation({3}, "Projects", first.id);
    other.messages[0].subject = "Other";
    show(MailboxRef{first.id, "Projects"}, {plans.messages[1], plans.messages[0], other.messages[0]});
    // Selects two rows, one from each conversation, so the move swipe below has a selection to
    // give up.
    store->updateSelection({plans.messages[1].id(), other.messages[0].id()});

    // A copy of the whole list state, so a change to any part of it by the empty action would
    // show.
    const auto before = store->listUI();
    store->performSwipe(SwipeAction::none, plans);
    EXPECT_EQ(store->listUI(), before);
    EXPECT_FALSE(store->toast());

    // The swipe acts on its own row, not on the rows selected before: the multiple selection is
    // emptied, the swiped message becomes the selected one, and the request holds it alone.
    store->performSwipe(SwipeAction::moveToFolder, other);
    EXPECT_TRUE(store->bulkSelection().empty());
    EXPECT_EQ(store->selectedMessageID(), other.messages[0].id());
    ASSERT_TRUE(store->listUI().moveRequest);
    EXPECT_EQ(store->listUI().moveRequest->messageIDs, std::set<std::string>{other.messages[0].id()});
    EXPECT_FALSE(store->listUI().moveRequest->copy);
    EXPECT_EQ(store->listUI().moveRequest->title, "Move “Other”");

    store->performSwipe(SwipeAction::snooze, plans);
    EXPECT_EQ(store->requests().snoozeRequest, plans);
    store->changeRequests([](StoreRequests& requests) { requests.snoozeRequest.reset(); });
    auto anonymous = plans;
    // An ID of blanks counts as none. Every message gets one, as a single usable ID might be
    // enough to snooze by.
    for (auto& summary : anonymous.messages) summary.messageID = "  ";
    store->performSwipe(SwipeAction::snooze, anonymous);
    EXPECT_FALSE(store->requests().snoozeRequest);

    store->performSwipe(SwipeAction::pin, plans);
    EXPECT_TRUE(store->books().pinBook.isPinned(plans));
    // The same swipe pins and unpins, depending on the state it finds.
    store->performSwipe(SwipeAction::pin, plans);
    EXPECT_FALSE(store->books().pinBook.isPinned(plans));
}

TEST_F(MailStoreSwipes, APileUndoTakesBackOnlyItsOwnEntry) {
    // These threads are never shown in the list; filing works on the conversation passed in.
    const auto plans = conversation({1, 2}, "Projects", first.id);
    const auto other = conversation({3}, "Projects", first.id);
    store->performSwipe(SwipeAction::replyLater, plans);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Added to Reply Later “Plans”");
    EXPECT_EQ(store->books().piles.kindForAnyOf(plans.messages), PileKind::replyLater);
    // Filed meanwhile by another action: survives the undo.
    store->changeBooks([&](StoreBooks& books) {
        books.piles.add(other.messages[0], PileKind::setAside, first.id, clock->now());
    });
    // An undo that put back the piles as they were before the swipe would also lose the entry
    // added in between.
    store->performToastUndo();
    EXPECT_FALSE(store->books().piles.kindForAnyOf(plans.messages));
    EXPECT_EQ(store->books().piles.kindForAnyOf(other.messages), PileKind::setAside);

    store->performSwipe(SwipeAction::setAside, other);  // already there: taken out
    EXPECT_EQ(store->toast()->text, "Removed from Set Aside “Plans”");
    EXPECT_FALSE(store->books().piles.kindForAnyOf(other.messages));
}

TEST_F(MailStoreSwipes, RowActionsAnimateRemovalsUnlessMotionIsReduced) {
    const auto plans = conversation({1, 2}, "INBOX", first.id);
    show(MailboxRef{first.id, "INBOX"}, plans.messages);
    std::vector<SpringAnimation> animations;
    // The hook stands in for the window: it records the spring and must run the body, which
    // carries the list change.
    store->animateListChange = [&](const SpringAnimation& spring, const std::function<void()>& body) {
        animations.push_back(spring);
        body();
    };
    // The last argument says that motion is reduced, so the conversation leaves the list without
    // the hook being called.
    store->rowActions(plans, plans.latest(), true).archive();
    EXPECT_TRUE(animations.empty());
    EXPECT_EQ(store->pendingRemovals().size(), 1u);
    // Brings the conversation back, so that the same one can be trashed with motion allowed.
    store->performToastUndo();
    store->rowActions(plans, plans.latest(), false).trash();
    // A single entry shows that neither the archive nor its undo animated.
    EXPECT_EQ(animations, (std::vector<SpringAnimation>{{0.38, 0.82, 0}}));
    EXPECT_EQ(store->toast()->text, "Moved “Plans” to Trash");

    auto toggles = store->rowActions(plans, plans.latest(), false);
    toggles.toggleRead();
    EXPECT_EQ(store->toast()->text, "Marked as read: “Plans”");
    EXPECT_EQ(animations.size(), 1u);  // flag changes animate in the list itself
}

TEST_F(MailStoreSwipes, ARowOffersSnoozeOnlyWhileItsConversationCanBeSnoozed) {
    auto anonymous = conversation({1}, "INBOX", first.id);
    anonymous.messages[0].messageID.reset();
    // The action is an empty function when no message ID is there to snooze by, so the row can
    // tell by testing it.
    EXPECT_FALSE(store->rowActions(anonymous, anonymous.latest(), true).snooze);

    // The messages carry no account, so their mailbox has to come from the selected one.
    const auto unfiled = conversation({2}, "Projects", std::nullopt);
    store->setSelectedMailbox(MailboxRef{first.id, "Projects"});
    auto kept = store->rowActions(unfiled, unfiled.latest(), true);
    ASSERT_TRUE(kept.snooze);
    // The action looks at the selection when it is called, not when it was made: it does nothing
    // in the unified inbox and works again once the folder is selected.
    store->setSelectedMailbox(MailboxRef::allInboxes());  // no longer in a known mailbox
    kept.snooze();
    EXPECT_FALSE(store->requests().snoozeRequest);
    store->setSelectedMailbox(MailboxRef{first.id, "Projects"});
    kept.snooze();
    EXPECT_EQ(store->requests().snoozeRequest, unfiled);

    // The row's actions may outlive the store, so each must notice that it is gone and return.
    // Getting through these calls is the whole check.
    store.reset();
    kept.snooze();  // the store is gone: nothing
    kept.archive();
    kept.openAttachment(3);
}

}  // namespace
}  // namespace corvane::testing
