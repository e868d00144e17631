// The message list's state and selection, the list pipeline's inputs and the list settings.
#include <functional>

#include "MailStore/core/KnownSender.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/CorrespondentIndex.h"
#include "MessageRows/ListProjection.h"

namespace corvane::testing {
namespace {

// Fixture with two signed-in accounts, of which only the first gets a folder list. Tests rely on
// the second having none: its "Junk" is then not known as Junk, while its "INBOX" still counts as
// an inbox. Adding folders for it in SetUp would change what those checks cover.
class MailStoreListState : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent),
                                       folder("Archive", SpecialUse::archive), folder("Junk", SpecialUse::junk),
                                       folder("Trash", SpecialUse::trash)});
    }
    // Three single-message conversations in Sent, newest first: rows 1, 2, 3.
    std::vector<std::string> showSentRows() {
        // The ids are read back from the store rather than from the messages passed in, so they
        // stand in the order of the store's list.
        show(MailboxRef{first.id, "Sent"}, {message(1, "Sent", first.id, {"\\Seen"}), message(2, "Sent", first.id, {"\\Seen"}),
                            message(3, "Sent", first.id, {"\\Seen"})});
        return {store->messages()[0].id(), store->messages()[1].id(), store->messages()[2].id()};
    }
    // Selects the mailbox, lets its first load end, then lists the messages.
    void show(const MailboxRef& ref, std::vector<MessageSummary> messages) {
        store->setSelectedMailbox(ref);
        // The load has to end before the messages are put in; a result arriving later could
        // replace the list the test has just set.
        settle();
        store->setMessages(std::move(messages));
    }
    // Works on its own copy of the summary and replaces the sender list with one address. Sender
    // groups are looked up by that address, so messages given the same one here can form a group.
    static MessageSummary from(MessageSummary summary, std::string address) {
        summary.from = {MailAddress(std::string_view("Someone"), std::move(address))};
        return summary;
    }
    // Connects a counter to the selection group's change signal. The count is read from
    // selectionNotices, not from the return value, which is always 0. Call it once per test: a
    // second connection would count each notice twice.
    int selectionChanges() {
        int* count = &selectionNotices;
        store->changed(StoreGroup::selection).connect([count] { ++*count; });
        return 0;
    }
    MailAccount first, second;
    // Grows from the moment selectionChanges() has connected. Tests compare it with a value taken
    // earlier instead of expecting an absolute number.
    int selectionNotices = 0;
};

// Two ids go into the bulk selection and leave no selected message; one id does the reverse.
// selectionIDs() gives the same kind of set in both states, so a caller need not know which of the
// two is in use.
TEST_F(MailStoreListState, SelectionBindingKeepsOneMessageOrABulkSelectionNeverBoth) {
    const auto rows = showSentRows();
    selectionChanges();
    store->updateSelection({rows[0], rows[1]});
    EXPECT_EQ(store->bulkSelection(), (std::set<std::string>{rows[0], rows[1]}));
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_EQ(store->selectionIDs(), (std::set<std::string>{rows[0], rows[1]}));

    // One message while a bulk selection exists: the bulk selection goes, the message is selected.
    store->updateSelection({rows[2]});
    EXPECT_TRUE(store->bulkSelection().empty());
    EXPECT_EQ(store->selectedMessageID(), rows[2]);
    // Taken after rows[2] was selected, so the comparison below covers the repeated call alone.
    const int before = selectionNotices;
    store->updateSelection({rows[2]});  // already in the reader: not opened again
    EXPECT_EQ(selectionNotices, before);
    EXPECT_EQ(store->selectionIDs(), std::set<std::string>{rows[2]});

    store->updateSelection({});
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_TRUE(store->selectionIDs().empty());
    store->clearBulkSelection();  // nothing to clear: leaves the selection alone
    EXPECT_FALSE(store->selectedMessageID());
}

TEST_F(MailStoreListState, ASenderGroupRowIsABulkSelectionAndIsAnnounced) {
    // The setting is written after the store has started, so the list state does not have it yet.
    // loadGroupBySenderTabs() reads it, and changeListUI() then puts the result into the state
    // that the rows are built with.
    ASSERT_TRUE(defaults->set("groupBySenderTabs", std::vector<std::string>{"primary"}));
    EXPECT_EQ(store->loadGroupBySenderTabs(), std::set<InboxTab>{InboxTab::primary});
    store->changeListUI([&](ListUIState& state) { state.groupedTabs = store->loadGroupBySenderTabs(); });
    show(MailboxRef{first.id, "INBOX"}, {from(message(1, "INBOX", first.id), "news@example.test"),
                                         from(message(2, "INBOX", first.id), "news@example.test"),
                                         from(message(3, "INBOX", first.id), "friend@example.test")});
    const auto groupID = SenderGroup::idFor("news@example.test");
    ASSERT_TRUE(store->computedRows().group(groupID));
    // A message is selected first so that the group row is seen to push it out: selecting the
    // group must leave selectedMessageID() empty, as a bulk selection of several rows does.
    store->setSelectedMessageID(store->messages()[2].id());

    store->updateSelection({groupID});
    EXPECT_EQ(store->bulkSelection(), std::set<std::string>{groupID});
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_FALSE(store->announcement());  // a turn later
    settle();
    // The number is of conversations, not of selected rows: the bulk selection holds one id, the
    // group's, but that row covers two conversations of the same sender.
    EXPECT_EQ(store->announcement(), "2 conversations selected");
    EXPECT_EQ(store->selectedThreads().size(), 2u);
    // A group's id names a row and not a message, so it must not end up among the message ids that
    // are kept in the list.
    EXPECT_FALSE(store->keptMessageIDs().contains(groupID));

    // The same set again changes and announces nothing.
    store->updateSelection({groupID});
    settle();
    EXPECT_EQ(store->announcementCount(), 1u);
}

TEST_F(MailStoreListState, ASenderGroupRowArchivesAndMarksReadAsOneWithUndo) {
    store->setGroupBySender(true, InboxTab::primary);
    // Switching a tab on adds its name to the stored list and keeps the two that were there from
    // the start: "paperTrail" and "updates" become "paperTrail", "primary", "updates".
    EXPECT_EQ(defaults->texts("groupBySenderTabs"),
              (std::vector<std::string>{"paperTrail", "primary", "updates"}));
    store->setUndoSeconds(10);
    const auto session = std::dynamic_pointer_cast<FakeSession>(store->session(first.id));
    // Uids 1 and 3 are the sender's unread messages, uid 2 is already read and uid 4 belongs to
    // someone else. Marking the group read must therefore name 1 and 3 only, while archiving it
    // takes 1, 2 and 3.
    show(MailboxRef{first.id, "INBOX"}, {from(message(1, "INBOX", first.id), "news@example.test"),
                                         from(message(2, "INBOX", first.id, {"\\Seen"}), "news@example.test"),
                                         from(message(3, "INBOX", first.id), "news@example.test"),
                                         from(message(4, "INBOX", first.id), "friend@example.test")});
    const auto groupID = SenderGroup::idFor("news@example.test");
    const auto* group = store->computedRows().group(groupID);
    ASSERT_TRUE(group);
    // The name is copied because group points into the computed rows, which the changes below may
    // replace.
    const std::string name = group->name;

    // Read: only the unread messages of the group, and Undo unmarks exactly those.
    store->markSenderGroupRead(groupID);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Marked " + name + " as read");
    settle();
    EXPECT_EQ(callsStarting(*session, "store "), std::vector<std::string>{"store INBOX +\\Seen 1 3"});
    store->performToastUndo();
    settle();
    // Undo removes the flag from 1 and 3 only. Were uid 2 included, a message that was read before
    // the action would come back as unread.
    EXPECT_EQ(callsStarting(*session, "store ").back(), "store INBOX -\\Seen 1 3");
    // The recorded calls are dropped here, so what is checked further down comes from later steps
    // alone.
    session->calls.clear();
    store->markSenderGroupRead(
        "\x1Fgroup\x1F"
        "nobody@example.test");  // no such row
    store->markSenderGroupRead(SenderGroup::idFor("friend@example.test"));
    settle();

    // Archive: the group's three conversations under one toast, the other sender's mail stays.
    store->archiveSenderGroup(groupID);
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Archived " + name + " \u00B7 3");
    // The rows leave the list at once, before the server has been told anything; the move is held
    // back for as long as Undo is offered.
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_EQ(store->messages()[0].uid, 4u);
    // Lets the ten seconds set by setUndoSeconds() run out. Only then is the move sent, as one
    // call with the three uids.
    advance(std::chrono::seconds(10));
    EXPECT_EQ(callsStarting(*session, "move "), std::vector<std::string>{"move INBOX Archive 1 2 3"});

    store->setGroupBySender(false, InboxTab::primary);
    EXPECT_EQ(defaults->texts("groupBySenderTabs"), (std::vector<std::string>{"paperTrail", "updates"}));
    EXPECT_FALSE(store->listUI().groupedTabs.contains(InboxTab::primary));
}

// The selection runs from an anchor to a moving end, which listUI().focusRow holds. A step moves
// that end by one row: from row 1, a step of +1 selects rows 1 and 2 with the focus on row 2, and
// a step of -1 then leaves row 1 alone.
TEST_F(MailStoreListState, KeyboardRangeSelectionGrowsAndShrinksFromTheAnchor) {
    const auto rows = showSentRows();
    store->extendSelection(1);  // nothing selected: the first row alone
    EXPECT_EQ(store->selectedMessageID(), rows[0]);
    store->updateSelection({});
    store->extendSelection(-1);  // going up: the last row alone
    EXPECT_EQ(store->selectedMessageID(), rows[2]);
    EXPECT_TRUE(store->bulkSelection().empty());

    store->updateSelection({rows[0]});
    store->extendSelection(1);
    EXPECT_EQ(store->bulkSelection(), (std::set<std::string>{rows[0], rows[1]}));
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_EQ(store->listUI().focusRow, rows[1]);
    settle();
    EXPECT_EQ(store->announcement(), "2 conversations selected");
    store->extendSelection(-1);  // the moving end is dropped
    EXPECT_TRUE(store->bulkSelection().empty());
    // When the range shrinks to one row it becomes an ordinary selected message again, which keeps
    // the rule that a bulk selection and a selected message do not exist together.
    EXPECT_EQ(store->selectedMessageID(), rows[0]);

    // At the last row a further step keeps the selection and announces it again.
    store->updateSelection({rows[1], rows[2]});
    settle();
    const auto count = store->announcementCount();
    // Puts the moving end on the last row by hand, so that the next step down has nowhere to go.
    store->changeListUI([&](ListUIState& state) { state.focusRow = rows[2]; });
    store->extendSelection(1);
    EXPECT_EQ(store->bulkSelection(), (std::set<std::string>{rows[1], rows[2]}));
    EXPECT_EQ(store->listUI().focusRow, rows[2]);
    settle();
    // Here the unchanged selection is announced again, unlike a repeated updateSelection() with
    // the same set, which stays silent. The key press thus still gets an answer at the end of the
    // list.
    EXPECT_EQ(store->announcementCount(), count + 1);
}

TEST_F(MailStoreListState, SelectedThreadsFollowTheRowsOrTheLoneSelectedMessage) {
    const auto rows = showSentRows();
    store->updateSelection({rows[2], rows[0]});
    const auto threads = store->selectedThreads();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0].id(), rows[0]);  // in row order
    EXPECT_EQ(threads[1].id(), rows[2]);

    // Ids of no row and no group: nothing covered, nothing announced.
    store->updateSelection({"gone-1", "gone-2"});
    settle();
    EXPECT_TRUE(store->selectedThreads().empty());
    // The one announcement counted belongs to the two rows selected at the start, which had not
    // been delivered until this settle(). The unknown ids add none.
    EXPECT_EQ(store->announcementCount(), 1u);

    // A server hit outside the rows stands alone.
    auto hit = message(40, "Sent", first.id);
    // The hit is placed among the server results only, so no row of the list has its id.
    // selectedThreads() still has to find it and returns it as a conversation of that single
    // message.
    store->setServerResults(std::vector<MessageSummary>{hit});
    store->updateSelection({hit.id()});
    ASSERT_EQ(store->selectedThreads().size(), 1u);
    EXPECT_EQ(store->selectedThreads()[0].messages, std::vector<MessageSummary>{hit});
}

TEST_F(MailStoreListState, UnreadStateAndJunkFolderQuestions) {
    // The older message is unread and the newer one read, joined through inReplyTo and references.
    // The answer therefore depends on whether the whole conversation is asked or only the selected
    // message. The flag is written "\\SEEN" to hold that flag names are compared without regard to
    // case.
    auto older = message(2, "INBOX", first.id, {}, "Plans");
    auto newer = message(1, "INBOX", first.id, {"\\SEEN"}, "Re: Plans");
    newer.inReplyTo = older.messageID;
    newer.references = std::vector<std::string>{*older.messageID};
    store->setSelectedMailbox(MailboxRef{first.id, "Archive"});
    store->setMessages({newer, older});
    store->updateSelection({newer.id()});
    EXPECT_TRUE(store->selectedMessageIsUnread());  // the conversation holds an unread message
    store->setConversationView(false);
    EXPECT_FALSE(store->selectedMessageIsUnread());  // the message itself is read
    store->updateSelection({});
    EXPECT_FALSE(store->selectedMessageIsUnread());

    EXPECT_FALSE(store->isJunkMailboxSelected());
    store->setSelectedMailbox(MailboxRef{first.id, "Junk"});
    EXPECT_TRUE(store->isJunkMailboxSelected());
    store->setSelectedMailbox(MailboxRef{second.id, "Junk"});  // no folder list: no Junk known
    EXPECT_FALSE(store->isJunkMailboxSelected());
    store->setSelectedMailbox(MailboxRef::allInboxes());
    EXPECT_FALSE(store->isJunkMailboxSelected());
}

TEST_F(MailStoreListState, GroupsOpenAndThePinnedGroupFoldingIsStored) {
    // The literal is split because a hex escape takes in as many hex digits as follow it. Joined
    // together, "\x1F" and the "a" of the address would be read as one escape, too large for a
    // char.
    store->toggleGroupExpanded("\x1Fgroup\x1F" "a@example.test");
    EXPECT_EQ(store->listUI().expandedGroups, std::set<std::string>{"\x1Fgroup\x1F" "a@example.test"});
    store->toggleGroupExpanded("\x1Fgroup\x1F" "a@example.test");
    EXPECT_TRUE(store->listUI().expandedGroups.empty());

    EXPECT_FALSE(store->listUI().pinnedFolded);
    store->togglePinnedGroupFolded();
    EXPECT_TRUE(store->listUI().pinnedFolded);
    EXPECT_EQ(defaults->boolean("pinnedGroupFolded"), true);
    // The first store is destroyed before the next one starts, so the folded state seen afterwards
    // can come only from the stored defaults.
    store.reset();
    start();
    EXPECT_TRUE(store->listUI().pinnedFolded);  // read back at start
    store->togglePinnedGroupFolded();
    EXPECT_FALSE(store->listUI().pinnedFolded);
    EXPECT_EQ(defaults->boolean("pinnedGroupFolded"), false);
}

// --- The pipeline's inputs ------------------------------------------------------------------

TEST_F(MailStoreListState, OptionChangesNeverRecomputeTheBase) {
    // The pipeline works in two stages: a base computed from the mail, and rows placed from that
    // base according to the options. The generation number tells whether the base was computed
    // anew. Selection, quick filter, pins and open groups belong to the options and must leave it
    // unchanged.
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    store->setMessages({message(1, "INBOX", first.id), message(2, "INBOX", first.id)});
    store->computedRows();
    const auto generation = store->listPipeline().generation();
    store->updateSelection({store->messages()[1].id()});
    store->setQuickFilter(QuickFilter::unread);
    store->changeBooks([&](StoreBooks& books) {
        books.pinBook.pin(MessageThread{{store->messages()[0]}}, first.id, clock->now());
    });
    store->toggleGroupExpanded("x");
    // Both messages are unread, so the unread filter hides neither. The selected one is also in
    // the keeping set, checked below.
    EXPECT_EQ(store->computedRows().visible.size(), 2u);
    EXPECT_EQ(store->listPipeline().generation(), generation);
    EXPECT_TRUE(store->listRowsOptions().keeping.contains(store->messages()[1].id()));
}

TEST_F(MailStoreListState, ViewsThatIgnoreAnInputLeaveItOutOfTheKey) {
    // Custom tabs count only in an inbox.
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    store->setMessages({message(1, "Sent", first.id)});
    store->computedRows();
    auto generation = store->listPipeline().generation();
    // The tab is added straight to the organizer's layout. While Sent is shown the generation must
    // not move; once the inbox is selected, the same tab appears in the pipeline's key.
    store->organizer().layout.customTabs.push_back(CustomTab(Uuid::random(), "Work", "briefcase", {}));
    store->computedRows();
    EXPECT_EQ(store->listPipeline().generation(), generation);
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    store->computedRows();
    EXPECT_EQ(store->listPipeline().key()->customTabs.size(), 1u);

    // The inbox lists count only while the Screener needs them: not while screening is off
    // without any decision (a first start switches it on).
    store->setScreenerEnabled(false);
    store->computedRows();
    // Read again after the rows have been computed with screening off. Otherwise the new base
    // caused by the switch itself could be mistaken for an effect of the inbox list set next.
    generation = store->listPipeline().generation();
    store->setInboxLists(second.id, {message(9, "INBOX", second.id)});
    store->computedRows();
    EXPECT_EQ(store->listPipeline().generation(), generation);
    EXPECT_FALSE(store->screenerCorpusNeeded());

    // The unified Snoozed folder ignores the snooze books.
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::snoozed));
    EXPECT_TRUE(store->isUnifiedSnoozedSelected());
    store->computedRows();
    generation = store->listPipeline().generation();
    SnoozeBook book;
    book.snooze(message(1, "INBOX", first.id), clock->now() + std::chrono::hours(2), clock->now());
    // The snooze is real and still two hours away, so the book does have an entry. The base input
    // for this folder leaves it out all the same, and with an equal key the base is not computed
    // again.
    store->setSnoozeBook(first.id, book);
    store->computedRows();
    EXPECT_EQ(store->listPipeline().generation(), generation);
    EXPECT_FALSE(store->listBaseInput().snoozes.hasEntries());
}

TEST_F(MailStoreListState, TheInputNamesTheAccountOnlyForAnAccountsOwnFolder) {
    // The three combined views span accounts or belong to none, so the input carries no account.
    // Only the last case, a folder of the first account, names one.
    const std::vector<std::pair<MailboxRef, std::optional<Uuid>>> cases = {
        {MailboxRef::allInboxes(), std::nullopt},
        {MailStore::unifiedFolderRef(UnifiedFolder::archive), std::nullopt},
        {MailboxRef::screener(), std::nullopt},
        {MailboxRef{first.id, "Archive"}, first.id},
    };
    for (const auto& [selected, account] : cases) {
        store->setSelectedMailbox(selected);
        EXPECT_EQ(store->listBaseInput().account, account) << selected.path;
    }
}

TEST_F(MailStoreListState, ALargeListIsRecomputedInTheBackgroundWhileTheOldRowsShow) {
    std::vector<MessageSummary> many;
    // Large enough for the list to be recomputed in the background; the short lists of the other
    // tests are computed as soon as they are asked for.
    for (std::uint32_t uid = 1; uid <= 450; ++uid) many.push_back(message(uid, "Archive", first.id));
    show(MailboxRef{first.id, "Archive"}, many);
    EXPECT_EQ(store->listRows().visible.size(), 450u);  // a new mailbox: computed at once
    int messageNotices = 0;
    store->changed(StoreGroup::messages).connect([&] { ++messageNotices; });

    many.pop_back();
    store->setMessages(many);
    // Setting the messages may raise notices of its own. Starting again from zero leaves only the
    // one that reports the finished background rows.
    messageNotices = 0;
    // This call both starts the background work and answers with the rows at hand, still 450
    // although the store now lists 449. A caller has to ask again after the messages notice to get
    // the new ones.
    EXPECT_EQ(store->listRows().visible.size(), 450u);  // the previous rows meanwhile
    EXPECT_TRUE(store->listPipeline().computing());
    settle();
    EXPECT_FALSE(store->listPipeline().computing());
    EXPECT_EQ(messageNotices, 1);
    EXPECT_EQ(store->listRows().visible.size(), 449u);
}

// Each change of a large list goes through the background (base and rows there, the rows asked
// for next taken as they are), but a flag set in place, which the base takes at once; what it
// shows equals the list built afresh from the same inputs.
TEST_F(MailStoreListState, BackgroundRowsOfALargeListEqualAFreshBuild) {
    // The changes run in order on one list, each building on the last. The second flags the
    // message at index 5 and the third removes the one at index 7, so the flagged message is still
    // there when the fourth switches to the flagged filter, and its result is not empty.
    std::vector<MessageSummary> many;
    for (std::uint32_t uid = 1; uid <= 450; ++uid) many.push_back(message(uid, "Archive", first.id));
    show(MailboxRef{first.id, "Archive"}, many);
    (void)store->listRows();
    const auto ids = [](const ListRows& rows) {
        std::vector<std::string> out;
        for (const auto& thread : rows.visible) out.push_back(thread->latest().id());
        return out;
    };
    // Edits a copy and hands it back through setMessages(). That replaces the list as a whole,
    // which sends the change through the background, unlike setFlag(), which alters a message
    // where it is.
    const auto withList = [&](const std::function<void(std::vector<MessageSummary>&)>& edit) {
        std::vector<MessageSummary> list = store->messages();
        edit(list);
        store->setMessages(std::move(list));
    };
    struct Change {
        const char* name;
        std::function<void()> make;
        // Set when the options change after the background work has begun. The rows made there
        // were placed with the old options and have to be placed again, so the check for no
        // further placement is left out.
        bool optionsChangeMeanwhile = false;
        bool inPlace = false;  // the base takes it without being computed again
    };
    const std::vector<Change> changes = {
        {"a new message on top",
         [&] { withList([&](auto& list) { list.insert(list.begin(), message(0, "Archive", first.id)); }); }},
        {"a flag set in place", [&] { store->setFlag("\\Flagged", true, {store->messages()[5].id()}); }, false, true},
        {"a message gone", [&] { withList([](auto& list) { list.erase(list.begin() + 7); }); }},
        {"the quick filter switched while the base is computed",
         [&] {
             withList([&](auto& list) {
                 list.insert(list.begin(), message(1000, "Archive", first.id, {"\\Seen"}));
             });
             (void)store->listRows();
             // The filter changes only after listRows() has started the background work. In the
             // other order the work would begin with the new filter, and nothing would change
             // under it.
             store->setQuickFilter(QuickFilter::flagged);
         },
         true},
    };
    for (const auto& change : changes) {
        const std::size_t computations = store->listPipeline().computations();
        change.make();
        (void)store->listRows();
        EXPECT_EQ(store->listPipeline().computing(), !change.inPlace) << change.name;
        if (change.inPlace) {
            EXPECT_EQ(store->listPipeline().computations(), computations) << change.name;
        }
        settle();
        // Counted after the background work has ended, so it shows whether the next listRows()
        // takes the finished rows as they are or places them once more.
        const std::size_t placements = store->listPipeline().placements();
        const std::vector<std::string> shown = ids(store->listRows());
        if (!change.optionsChangeMeanwhile) {
            EXPECT_EQ(store->listPipeline().placements(), placements) << change.name;
        }
        EXPECT_EQ(shown, ids(ListProjection::rows(ListProjection::base(store->listBaseInput()),
                                                  store->listRowsOptions())))
            << change.name;
        // Two empty lists would also be equal, so the comparison above says something only if rows
        // are shown.
        EXPECT_FALSE(shown.empty()) << change.name;
    }
}

// The base input shares the store's loaded list instead of copying it; a change made while it
// is out copies the store's list, so the input still holds the list as it was.
TEST_F(MailStoreListState, TheBaseInputIsASnapshotThatLaterChangesLeaveAlone) {
    show(MailboxRef{first.id, "Archive"}, {message(1, "Archive", first.id), message(2, "Archive", first.id)});
    const ListBaseInput input = store->listBaseInput();
    // Compares addresses, not contents: equal lists at different places would mean that the input
    // had made a copy.
    EXPECT_EQ(&input.messages.get(), &store->messages());
    const std::string id = store->messages()[0].id();
    // The input still refers to the list, so the store has to copy it before setting the flag. If
    // it wrote to the shared list, a base being computed in the background would see its messages
    // change.
    store->setFlag("\\Flagged", true, {id});
    EXPECT_TRUE(store->messages()[0].isFlagged());
    EXPECT_FALSE(input.messages[0].isFlagged());
    // Nothing holds the list now: a change is made in place.
    const auto* list = &store->messages();
    // The input still holds the earlier list, but the store's copy made by the first flag change
    // has no other holder. The second change can write to it directly, which the unchanged address
    // shows.
    store->setFlag("\\Flagged", false, {id});
    EXPECT_EQ(&store->messages(), list);
    EXPECT_FALSE(store->messages()[0].isFlagged());
}

// --- Settings and predicates ----------------------------------------------------------------

TEST_F(MailStoreListState, GroupingStartsFromTheStoredTabNames) {
    // The test has set nothing yet, so these are the values that a first start provides.
    EXPECT_EQ(defaults->texts("groupBySenderTabs"), (std::vector<std::string>{"paperTrail", "updates"}));
    EXPECT_EQ(defaults->integer("listPreviewLines"), 2);
    EXPECT_EQ(defaults->text("listDensity"), "comfortable");
    EXPECT_EQ(defaults->text("listTextSize"), "medium");
    EXPECT_EQ(defaults->boolean("listSenderAddressOnHover"), true);
    EXPECT_EQ(defaults->number("readerZoom"), 1.0);
    EXPECT_EQ(store->listUI().groupedTabs, (std::set<InboxTab>{InboxTab::updates, InboxTab::paperTrail}));

    // A missing setting gives the standard two tabs, but a stored empty list means no grouping at
    // all. A name that is not a tab is dropped, so "primary" with "archive" leaves primary, and a
    // value of the wrong type, a plain text, counts as no tabs.
    const std::vector<std::pair<std::optional<DefaultsDomain::Value>, std::set<InboxTab>>> cases = {
        {std::nullopt, {InboxTab::updates, InboxTab::paperTrail}},
        {std::vector<std::string>{"primary", "archive"}, {InboxTab::primary}},
        {std::vector<std::string>{}, {}},
        {std::string("primary"), {}},
    };
    for (const auto& [stored, tabs] : cases) {
        if (stored) {
            ASSERT_TRUE(defaults->set("groupBySenderTabs", *stored));
        } else {
            ASSERT_TRUE(defaults->remove("groupBySenderTabs"));
        }
        EXPECT_EQ(store->loadGroupBySenderTabs(), tabs);
    }
}

// Placing VIPs first needs four things together: the setting switched on, at least one VIP, an
// inbox selected and no search. The steps below take away one of the last three at a time while
// the setting stays on.
TEST_F(MailStoreListState, InboxTabsAndVIPsFirstApplyOnlyToAnUnsearchedInbox) {
    store->setVIP("boss@example.test", true);
    ASSERT_TRUE(defaults->set("listVIPsFirst", true));
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    EXPECT_TRUE(store->isInboxSelected());
    EXPECT_TRUE(store->showsInboxTabs());
    EXPECT_TRUE(store->vipsFirstApplies());
    EXPECT_TRUE(store->listRowsOptions().vipsFirst);

    store->setSearchText("report");
    EXPECT_FALSE(store->showsInboxTabs());
    EXPECT_FALSE(store->vipsFirstApplies());
    store->setSearchText("");
    store->setSearchTokens({SearchQuery::parse("from:boss").terms});
    store->setMessages({message(1, "INBOX", first.id)});
    EXPECT_EQ(store->currentMessages(), store->searchResults());  // a token alone is a search
    store->setSearchTokens({});

    // With the last VIP gone the answer is no, even though the setting is still on and an inbox is
    // selected.
    store->setVIP("boss@example.test", false);
    EXPECT_FALSE(store->vipsFirstApplies());
    store->setVIP("boss@example.test", true);
    store->setSelectedMailbox(MailboxRef{first.id, "Archive"});
    EXPECT_FALSE(store->isInboxSelected());
    EXPECT_FALSE(store->vipsFirstApplies());
    store->setSelectedMailbox(MailboxRef::screener());
    EXPECT_FALSE(store->isInboxSelected());
    store->setSelectedMailbox(MailboxRef{second.id, "INBOX"});  // no folder list: "INBOX"
    EXPECT_TRUE(store->isInboxSelected());
    store->setSelectedMailbox(MailboxRef::allInboxes());
    EXPECT_TRUE(store->isInboxSelected());
}

TEST_F(MailStoreListState, TheReaderMessageIsInJunkWhateverTheListShows) {
    EXPECT_FALSE(store->selectedMessageIsInJunk());
    store->setSelectedMailbox(MailboxRef::allInboxes());
    auto junk = message(1, "Junk", first.id);
    auto elsewhere = message(2, "Junk", second.id);  // that account knows no Junk folder
    // Both messages lie in a folder called "Junk" while the list shows all inboxes. The answer
    // comes from the message's own mailbox and its account's folder list, so the first account's
    // message is in Junk and the second's is not.
    store->setMessages({junk, elsewhere});
    store->updateSelection({junk.id()});
    EXPECT_TRUE(store->selectedMessageIsInJunk());
    store->updateSelection({elsewhere.id()});
    EXPECT_FALSE(store->selectedMessageIsInJunk());
}

TEST(KnownSenderTest, TheUserAVIPOrSomeoneWrittenToIsKnown) {
    const Uuid account = Uuid::random();
    MessageSummary sent;
    sent.to = {MailAddress(std::string_view("Pal"), "pal@example.test")};
    CorrespondentIndex correspondents;
    // A sent message makes its recipients known: "pal" appears only in the To field here and in no
    // other list.
    correspondents.addSent({sent}, account, {});
    const VIPList vips({"boss@example.test"});
    const std::set<std::string> own = {"me@example.test"};
    const std::vector<std::pair<std::string, bool>> cases = {
        {"me@example.test", true},
        {"<Me@Example.test>", false},  // own addresses match only as stored
        {"<Boss@Example.TEST>", true},
        {"pal@example.test", true},
        {"stranger@example.test", false},
        {"not an address", false},
    };
    for (const auto& [address, known] : cases)
        EXPECT_EQ(isKnownSender(address, own, vips, correspondents), known) << address;
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

TEST_F(MailStoreListState, ATabsBadgeCountsTheUnreadRowsTheTabShows) {
    // Two unread in the Inbox, one of them snoozed: Primary shows one unread row.
    auto shown = message(1, "INBOX", first.id);
    auto snoozed = message(2, "INBOX", first.id);
    auto read = message(3, "INBOX", first.id, {"\\Seen"});
    // Ties snoozing to the test clock, from which the wake time below is also taken. With two
    // different clocks the snoozed message could count as due already.
    store->snoozeClock = [this] { return clock->now(); };
    show(MailboxRef{first.id, "INBOX"}, {shown, snoozed, read});
    store->setInboxLists(first.id, {shown, snoozed, read});
    store->snoozeSelected(MessageThread{{snoozed}}, clock->now() + std::chrono::hours(3));
    ASSERT_TRUE(store->showsInboxTabs());
    (void)store->tabTargetCounts();
    settle();  // whatever the counts ask for in the background has answered
    // A copy of the counts, so the iterator found in it stays valid when the tab is switched
    // below.
    const auto counts = store->tabTargetCounts();
    const auto primary = counts.find(TabTarget::builtIn(InboxTab::primary));
    ASSERT_NE(primary, counts.end());
    // The first number is the rows shown, the second those of them unread. Of three messages the
    // snoozed one is hidden, which leaves uid 1 unread and uid 3 read: 2 rows, 1 unread.
    EXPECT_EQ(primary->second, (ListRows::Count{2, 1}));
    // The badge is what the tab shows once it is chosen: its rows, and those of them unread.
    store->selectInboxTab(InboxTab::primary);
    settle();
    const ListRows& rows = store->listRows();
    EXPECT_EQ(primary->second, (ListRows::Count{static_cast<std::int64_t>(rows.visibleCount()),
                                                static_cast<std::int64_t>(rows.unreadCount())}));
}

}  // namespace
}  // namespace corvane::testing
