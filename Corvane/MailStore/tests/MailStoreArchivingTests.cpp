// Archive, Trash and deleting for good on the selection, through the removal engine.
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageRows/SenderGroup.h"

namespace corvane::testing {
namespace {

using std::chrono::seconds;

class MailStoreArchiving : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setConversationView(false);
        store->setUndoSeconds(10);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Trash", SpecialUse::trash)});
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
        store->setMessages({message(1, "INBOX", std::nullopt, {}, "First"), message(2, "INBOX", std::nullopt, {}, "Second"),
                            message(3, "INBOX", std::nullopt, {}, "Third")});
    }
    std::shared_ptr<FakeSession> session() { return std::dynamic_pointer_cast<FakeSession>(store->session(account.id)); }
    std::string idOf(std::uint32_t uid) const { return message(uid, "INBOX", std::nullopt).id(); }
    void selectRows(std::set<std::string> rows) {
        store->changeRequests([&](StoreRequests& requests) { requests.bulkSelection = rows; });
    }
    MailAccount account;
};

TEST_F(MailStoreArchiving, ArchivingTheSelectedMessageMovesItAfterTheWindow) {
    store->setSelectedMessageID(idOf(2));
    store->archiveSelected();
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Archived \u201CSecond\u201D");
    EXPECT_EQ(store->toast()->symbol, "archivebox");
    EXPECT_EQ(store->messages().size(), 2u);
    advance(seconds(10));
    EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{"move INBOX Archive 2"});
}

TEST_F(MailStoreArchiving, ArchiveRefusalsSayWhy) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("All", SpecialUse::all)});
    store->setSelectedMessageID(idOf(1));
    store->archiveSelected();  // All Mail stands in for Archive
    EXPECT_EQ(store->pendingRemovals().size(), 1u);

    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    store->setSelectedMessageID(idOf(2));
    store->archiveSelected();
    EXPECT_EQ(store->errorMessage(), "This account has no Archive mailbox.");
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::archive)});
    store->archiveSelected();
    EXPECT_EQ(store->errorMessage(), "The message is already archived.");
    EXPECT_EQ(store->pendingRemovals().size(), 1u);
}

TEST_F(MailStoreArchiving, AHeldKeyActsOnce) {
    store->setSelectedMessageID(idOf(1));
    store->archiveSelected();
    for (int repeat = 0; repeat < 3; ++repeat) {
        store->archiveSelected(true);
        store->trashSelected(true);
        store->trashSelection(true);
        store->archiveBulkSelection(true);
        store->moveSelectionToJunk(false, true);
    }
    EXPECT_EQ(store->pendingRemovals().size(), 1u);
    EXPECT_EQ(store->messages().size(), 2u);
}

TEST_F(MailStoreArchiving, TrashMovesWithUndoAndAsksToDeleteWhatIsAlreadyThere) {
    store->setSelectedMessageID(idOf(3));
    store->trashSelected();
    EXPECT_EQ(store->toast()->text, "Moved to Trash \u201CThird\u201D");
    store->performToastUndo();
    EXPECT_EQ(store->messages().size(), 3u);

    // A bulk selection mixing Inbox and Trash messages: the Inbox ones move, the rest wait for
    // the confirmation.
    auto listed = store->messages();
    const auto old = message(9, "Trash", account.id, {}, "Old");
    listed.push_back(old);
    store->setMessages(listed);
    selectRows({idOf(1), old.id()});
    store->trashSelection();
    EXPECT_EQ(store->toast()->text, "Moved \u201CFirst\u201D to Trash");
    ASSERT_TRUE(store->listUI().bulkDeleteRequest);
    EXPECT_EQ(store->listUI().bulkDeleteRequest->messageIDs, std::vector<std::string>{old.id()});

    store->deleteBulkPermanently(*store->listUI().bulkDeleteRequest);
    EXPECT_FALSE(store->listUI().bulkDeleteRequest);
    EXPECT_EQ(store->toast()->text, "Deleted \u201COld\u201D");
    EXPECT_FALSE(store->toast()->canUndo);
    settle();  // no window: deleted at once
    EXPECT_EQ(callsStarting(*session(), "delete "), std::vector<std::string>{"delete Trash 9"});
}

TEST_F(MailStoreArchiving, BulkArchiveCountsOnlyWhatItPlanned) {
    // A second account without its password has no session: its conversation stays and is not
    // counted.
    auto other = makeAccount("two@example.test");
    writeAccounts({account, other});
    store.reset();
    start();
    store->setUndoSeconds(10);
    store->setConversationView(false);
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setMailboxes(other.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    const auto mine = message(1, "INBOX", account.id, {}, "Mine");
    const auto theirs = message(2, "INBOX", other.id, {}, "Theirs");
    store->setMessages({mine, theirs});
    selectRows({mine.id(), theirs.id()});
    store->archiveBulkSelection();
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Archived \u201CMine\u201D");
    EXPECT_EQ(store->messages().size(), 1u);
    EXPECT_EQ(store->messages()[0].id(), theirs.id());
}

TEST_F(MailStoreArchiving, UndoBringsBackTheBulkSelection) {
    selectRows({idOf(1), idOf(3)});
    store->archiveBulkSelection();
    EXPECT_EQ(store->toast()->text, "Archived 2 conversations");
    EXPECT_TRUE(store->requests().bulkSelection.empty());
    store->performToastUndo();
    EXPECT_EQ(store->requests().bulkSelection, (std::set<std::string>{idOf(1), idOf(3)}));
    EXPECT_FALSE(store->selectedMessageID());

    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::archive)});
    store->archiveBulkSelection();
    EXPECT_EQ(store->errorMessage(), "These messages are already archived, or their account has no Archive mailbox.");
}

TEST_F(MailStoreArchiving, ArchivingWholeConversationsThreadsTheListOnceAndPublishesItOnce) {
    // The operations' conversations and the list's base stage are each threaded once; archiving
    // whole conversations drops them from both. Four conversations of two messages: uid 2 starts
    // "One", uid 1 answers it, and so on. Screening is off here: while it is on, the base is
    // recomputed (a first start switches it on).
    store->setScreenerEnabled(false);
    store->setConversationView(true);
    const std::vector<std::string> subjects{"One", "Two", "Three", "Four"};
    std::vector<MessageSummary> list;
    for (std::uint32_t uid = 1; uid <= 8; ++uid) {
        const std::string& subject = subjects[(uid - 1) / 2];
        auto summary = message(uid, "INBOX", std::nullopt, {}, uid % 2 == 0 ? subject : "Re: " + subject);
        if (uid % 2 == 1) summary.inReplyTo = "<m" + std::to_string(uid + 1) + "@example.test>";
        list.push_back(std::move(summary));
    }
    store->setMessages(list);
    // As a load of the Inbox leaves it: its inbox list is the listed messages.
    store->setInboxLists(account.id, list);
    // The rows as threading the whole list now gives them.
    const auto threadedNow = [&] {
        std::vector<std::string> rows;
        for (const auto& thread : UnifiedInbox::threads(store->messages(), true)) rows.push_back(thread.latest().id());
        return rows;
    };
    // The rows the window shows.
    const auto shownRows = [&] {
        std::vector<std::string> rows;
        for (const auto& thread : store->computedRows().visible) rows.push_back(thread->latest().id());
        return rows;
    };
    EXPECT_EQ(store->visibleRowIDs(), (std::vector<std::string>{idOf(1), idOf(3), idOf(5), idOf(7)}));
    EXPECT_EQ(shownRows(), store->visibleRowIDs());
    // The operations' conversations, as the first of them threads them.
    ASSERT_TRUE(store->threadContaining(idOf(4)));
    const std::size_t threadings = store->conversationCache().threadings();
    const std::size_t bases = store->listPipeline().computations();
    std::size_t published = 0;
    const auto token = store->changed(StoreGroup::messages).connect([&] { ++published; });

    store->setSelectedMessageID(idOf(4));
    store->archiveSelected();
    EXPECT_EQ(published, 1u);
    EXPECT_EQ(store->visibleRowIDs(), (std::vector<std::string>{idOf(1), idOf(5), idOf(7)}));
    EXPECT_EQ(shownRows(), store->visibleRowIDs());
    selectRows({idOf(1), idOf(7)});
    store->archiveBulkSelection();
    EXPECT_EQ(published, 2u);
    EXPECT_EQ(store->visibleRowIDs(), std::vector<std::string>{idOf(5)});
    EXPECT_EQ(store->visibleRowIDs(), threadedNow());
    EXPECT_EQ(shownRows(), threadedNow());
    // Whole conversations left: the rest was not threaded again.
    EXPECT_EQ(store->conversationCache().threadings(), threadings);
    EXPECT_EQ(store->listPipeline().computations(), bases);

    // Undo brings the messages back: a new list, threaded once.
    store->performToastUndo();
    EXPECT_EQ(store->visibleRowIDs(), (std::vector<std::string>{idOf(1), idOf(5), idOf(7)}));
    EXPECT_EQ(store->visibleRowIDs(), threadedNow());
    EXPECT_EQ(shownRows(), threadedNow());
    EXPECT_EQ(store->conversationCache().threadings(), threadings + 1);
    EXPECT_EQ(store->listPipeline().computations(), bases + 1);

    // One message out of a conversation: what is left is threaded again, not assumed.
    const auto answer = message(5, "INBOX", std::nullopt, {}, "Re: Three");
    store->performRemoval({answer}, answer, std::nullopt, "archivebox", MailStore::movingTo("Archive"));
    EXPECT_EQ(store->visibleRowIDs(), threadedNow());
    EXPECT_EQ(store->visibleRowIDs(), (std::vector<std::string>{idOf(1), idOf(6), idOf(7)}));
    EXPECT_EQ(shownRows(), threadedNow());
    EXPECT_EQ(store->conversationCache().threadings(), threadings + 2);
    EXPECT_EQ(store->listPipeline().computations(), bases + 2);
    store->changed(StoreGroup::messages).disconnect(token);
}

TEST_F(MailStoreArchiving, WhileTheScreenerLearnsFromTheListArchivingRecomputesTheBase) {
    // The Screener judges senders by every listed message: the base is not kept then.
    store->changeBooks([](StoreBooks& books) {
        books.screenerBook.enabledSince = VirtualClock::defaultStart() - std::chrono::hours(1000);
    });
    store->computedRows();
    const std::size_t bases = store->listPipeline().computations();
    store->setSelectedMessageID(idOf(2));
    store->archiveSelected();
    const auto& rows = store->computedRows();
    EXPECT_EQ(store->listPipeline().computations(), bases + 1);
    for (const auto& thread : rows.all) EXPECT_FALSE(thread->contains(idOf(2)));
}

// A sender-group row selected alone stands for every conversation of its group: each command of
// the selection acts on them all, and the removals take the next row as the list shows it.
class MailStoreGroupSelection : public MailStoreArchiving {
protected:
    void SetUp() override {
        MailStoreArchiving::SetUp();
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Trash", SpecialUse::trash), folder("Junk", SpecialUse::junk)});
        ASSERT_TRUE(defaults->set("groupBySenderTabs", std::vector<std::string>{"primary"}));
        store->changeListUI([&](ListUIState& state) { state.groupedTabs = store->loadGroupBySenderTabs(); });
        store->setMessages({news(1), news(2), news(3), message(4, "INBOX", std::nullopt, {}, "Alone")});
        store->updateSelection({group});
    }
    static MessageSummary news(std::uint32_t uid) {
        auto summary = message(uid, "INBOX", std::nullopt, {}, "News " + std::to_string(uid));
        summary.from = {MailAddress(std::string_view("News"), "news@example.test")};
        return summary;
    }
    const std::string group = SenderGroup::idFor("news@example.test");
};

TEST_F(MailStoreGroupSelection, EveryCommandOfTheSelectionTakesTheWholeGroup) {
    ASSERT_FALSE(store->requests().bulkSelection.empty());
    ASSERT_EQ(store->selectedThreads().size(), 3u);
    struct Case {
        std::string name;
        std::function<void()> run;
        std::string move;  // the server move after the undo window, when it moves
    };
    const std::vector<Case> cases = {
        {"archive", [&] { store->archiveBulkSelection(); }, "move INBOX Archive 1 2 3"},
        {"trash", [&] { store->trashSelection(); }, "move INBOX Trash 1 2 3"},
        {"junk", [&] { store->moveSelectionToJunk(false); }, "move INBOX Junk 1 2 3"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        session()->calls.clear();
        store->setMessages({news(1), news(2), news(3), message(4, "INBOX", std::nullopt, {}, "Alone")});
        store->updateSelection({group});
        store->setErrorMessage(std::nullopt);
        entry.run();
        EXPECT_FALSE(store->errorMessage()) << *store->errorMessage();
        ASSERT_EQ(store->messages().size(), 1u);
        EXPECT_EQ(store->messages()[0].subject, "Alone");
        advance(seconds(10));
        EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{entry.move});
    }

    store->setMessages({news(1), news(2), news(3), message(4, "INBOX", std::nullopt, {}, "Alone")});
    store->updateSelection({group});
    store->requestMove(false);
    ASSERT_TRUE(store->listUI().moveRequest);
    EXPECT_EQ(store->listUI().moveRequest->messageIDs.size(), 3u);
    session()->calls.clear();
    store->toggleReadBulkSelection();
    store->toggleStarBulkSelection();
    settle();
    EXPECT_EQ(callsStarting(*session(), "store "),
              (std::vector<std::string>{"store INBOX +\\Seen 1 2 3", "store INBOX +\\Flagged 1 2 3"}));
}

TEST_F(MailStoreGroupSelection, UndoKeepsTheGroupRowInTheSelection) {
    store->updateSelection({group, idOf(4)});
    store->archiveBulkSelection();
    EXPECT_TRUE(store->messages().empty());
    store->performToastUndo();
    EXPECT_EQ(store->requests().bulkSelection, (std::set<std::string>{group, idOf(4)}));
    EXPECT_FALSE(store->selectedMessageID());
}

TEST_F(MailStoreArchiving, TheRowSelectedAfterARemovalIsTheNextOneShown) {
    // The oldest conversation pinned shows first; the newest after it, in date order.
    store->togglePin(std::vector<MessageThread>{MessageThread{{store->messages()[2]}}});
    std::vector<std::string> shown;
    for (const auto& thread : store->computedRows().visible) shown.push_back(thread->latest().id());
    ASSERT_EQ(shown, (std::vector<std::string>{idOf(3), idOf(1), idOf(2)}));
    // The last row shown goes: the one above it takes the selection, not the pinned one that
    // follows it in date order.
    store->setSelectedMessageID(idOf(2));
    store->archiveSelected();
    EXPECT_EQ(store->selectedMessageID(), idOf(1));
}

}  // namespace
}  // namespace corvane::testing
