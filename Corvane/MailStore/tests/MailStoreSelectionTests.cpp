// Selection, navigation and lookups.
#include "MailStore/core/ReaderCommandNotice.h"
#include "MailStore/tests/StoreHarness.h"
#include "Accounts/OutboxItem.h"
#include "Surfaces/TriageAction.h"

namespace corvane::testing {
namespace {

// Checks which mailbox and which message are selected after each kind of move, mostly by calling
// the store and reading it back in the same step. Tests put rows in place with `setMessages` after
// choosing a mailbox, because changing the mailbox empties the list. The second fixture further
// down, `MailStoreNextRow`, runs one table of list layouts through each action that hands the
// selection to a neighbour.
class MailStoreSelection : public StoreHarness {
protected:
    // The folders are set after the start, as the store has to exist first. They belong to the
    // first account only.
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent),
                                       folder("Trash", SpecialUse::trash), folder("Hidden", std::nullopt, 0, 0, {"\\Noselect"})});
    }
    MailAccount first, second;
};

TEST_F(MailStoreSelection, ReassigningTheSameMailboxKeepsTheMessageSelection) {
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    store->setMessages({message(1, "Sent", first.id), message(2, "Sent", first.id)});
    store->setSelectedMessageID(store->messages()[0].id());
    // Assigning an equal value must do nothing. If it reloaded the list, the selection would be
    // lost whenever the same mailbox was set again.
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    EXPECT_TRUE(store->selectedMessageID());
    EXPECT_EQ(store->messages().size(), 2u);
    store->setSelectedMailbox(MailboxRef{first.id, "sent"});  // differs in case: a different folder
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_TRUE(store->messages().empty());
}

TEST_F(MailStoreSelection, OutboxAndNoneLeaveTheListEmptyAndIdle) {
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    // Selecting a folder starts its sync within the call. Moving to the outbox must end the
    // syncing state just as directly, so nothing is settled in between.
    EXPECT_TRUE(store->isSyncing());
    store->setSelectedMailbox(MailboxRef::outbox());
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FALSE(store->isSyncing());
    store->setSelectedMailbox(std::nullopt);
    EXPECT_TRUE(store->messages().empty());
}

TEST_F(MailStoreSelection, ShowMessageSelectsInsideTheUnifiedInboxOrTheFolderFirst) {
    // Lets the start-up work finish, so that a late load can't replace the rows set below.
    settle();
    store->setSelectedMailbox(MailboxRef::allInboxes());
    // Both rows have uid 5 in a mailbox called INBOX, so only the account tells them apart.
    store->setMessages({message(5, "INBOX", first.id), message(5, "INBOX", second.id)});
    store->showMessage(second.id, "INBOX", 5);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->selectedMessageID(), store->messages()[1].id());

    // The message is not in the unified inbox, so its folder is selected first. That empties the
    // list, and the same call is repeated once the row is there.
    store->showMessage(first.id, "Sent", 9);
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "Sent"}));
    EXPECT_FALSE(store->selectedMessageID());  // the new list is still empty
    store->setMessages({message(9, "Sent", first.id)});
    store->showMessage(first.id, "Sent", 9);
    EXPECT_EQ(store->selectedMessageID(), store->messages()[0].id());
}

TEST_F(MailStoreSelection, SteppingClampsToTheEndsAndStartsAtTheFirstRow) {
    // Makes each message a row of its own, so three messages give three rows to step through.
    store->setConversationView(false);
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    store->setMessages({message(1, "Sent", first.id), message(2, "Sent", first.id), message(3, "Sent", first.id)});
    const auto rows = store->visibleRowIDs();
    ASSERT_EQ(rows.size(), 3u);
    // With nothing selected, a step backwards also lands on the first row, not on the last. A step
    // of 10 from there stops at the third of the three rows.
    store->selectAdjacent(-1);
    EXPECT_EQ(store->selectedMessageID(), rows.front());
    store->selectAdjacent(10);
    EXPECT_EQ(store->selectedMessageID(), rows.back());
    store->selectAdjacent(1);
    EXPECT_EQ(store->selectedMessageID(), rows.back());
    // An id that is not in the list counts as no selection: the step lands on the first row and
    // not on the one after it.
    store->setSelectedMessageID("nowhere");
    store->selectAdjacent(1);
    EXPECT_EQ(store->selectedMessageID(), rows.front());
}

TEST_F(MailStoreSelection, InConversationViewAnOlderMessageSelectsItsRow) {
    auto older = message(1, "INBOX", first.id, {}, "Plans");
    auto newer = message(2, "INBOX", first.id, {}, "Re: Plans");
    // The reply headers join the two into one conversation, and the later date makes the reply its
    // newest message. The row goes by the id of the newest, so asking for uid 1 has to select the
    // id of uid 2.
    newer.inReplyTo = older.messageID;
    newer.references = std::vector<std::string>{*older.messageID};
    newer.date = older.date + std::chrono::hours(1);
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    store->setMessages({newer, older});
    store->showMessage(first.id, "INBOX", 1);
    EXPECT_EQ(store->selectedMessageID(), newer.id());
}

TEST_F(MailStoreSelection, LookupsRelateMessagesMailboxesAndAccounts) {
    EXPECT_EQ(store->homeMailbox(), MailboxRef::allInboxes());
    // Has no account id, so its mailbox can only be worked out from the selected one.
    auto unfiled = message(1, "Trash", std::nullopt);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    // The unified inbox belongs to no single account, so there is nothing to complete the message
    // with and no reference is given.
    EXPECT_FALSE(store->ref(unfiled));
    EXPECT_FALSE(store->selectionIsInTrash());
    EXPECT_EQ(store->defaultComposeAccount()->id, first.id);

    store->setSelectedMailbox(MailboxRef{first.id, "Trash"});
    // The account now comes from the selected folder.
    EXPECT_EQ(store->ref(unfiled), (MailboxRef{first.id, "Trash"}));
    EXPECT_TRUE(store->selectionIsInTrash());
    EXPECT_TRUE(store->isInbox(MailboxRef{first.id, "INBOX"}));
    EXPECT_FALSE(store->isInbox(MailboxRef::allInboxes()));
    EXPECT_EQ(store->selectedMailboxInfo()->path, "Trash");

    // Writing from the folder of an account that isn't there gives no account at all. It must not
    // fall back to the first one, as it does for the unified inbox.
    store->setSelectedMailbox(MailboxRef{Uuid::random(), "INBOX"});  // a removed account's folder
    EXPECT_FALSE(store->defaultComposeAccount());
}

// The return value of `goTo` tells whether there was a place to go. Flagged has no folder here but
// still succeeds, by way of a filter on the home mailbox.
TEST_F(MailStoreSelection, GoingToFlaggedWithoutAFlaggedFolderFiltersTheHomeMailbox) {
    EXPECT_FALSE(store->goTo(GoToDestination::snoozed));
    EXPECT_TRUE(store->goTo(GoToDestination::flagged));
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->quickFilter(), QuickFilter::flagged);
    EXPECT_TRUE(store->goTo(GoToDestination::toReply));
    EXPECT_EQ(store->selectedMailbox(), MailStore::toReply());

    // The toggle replaces whatever filter is set. Turning it off again leads to no filter, not
    // back to an earlier one.
    store->toggleUnreadFilter();
    EXPECT_EQ(store->quickFilter(), QuickFilter::unread);
    store->toggleUnreadFilter();
    EXPECT_EQ(store->quickFilter(), QuickFilter::all);

    // Favourites are counted from 1, so 0 is out of range just like 99. Profiles further down are
    // counted from 0.
    EXPECT_FALSE(store->selectFavorite(0));
    EXPECT_FALSE(store->selectFavorite(99));
    EXPECT_TRUE(store->selectFavorite(1));
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    store->setSearchText("query");
    // Index 0 exists without the test making a profile. Selecting it also empties the search text,
    // while index 1 is refused.
    EXPECT_TRUE(store->selectProfile(0));
    EXPECT_EQ(store->searchText(), "");
    EXPECT_FALSE(store->selectProfile(1));
}

// Nothing is stored at first, which counts as on, so the first toggle writes false. A text instead
// of a boolean counts as on too, and the last toggle writes false again.
TEST_F(MailStoreSelection, SidebarProfilesToggleTreatsAnythingButFalseAsOn) {
    store->toggleSidebarProfiles();
    EXPECT_EQ(defaults->boolean("sidebarShowsProfiles"), false);
    store->toggleSidebarProfiles();
    EXPECT_EQ(defaults->boolean("sidebarShowsProfiles"), true);
    ASSERT_TRUE(defaults->set("sidebarShowsProfiles", std::string("yes")));
    store->toggleSidebarProfiles();
    EXPECT_EQ(defaults->boolean("sidebarShowsProfiles"), false);
}

TEST(ReaderCommandNoticeTest, CommandsTravelAsTheirExactText) {
    std::vector<std::optional<ReaderCommand>> received;
    // The observer writes to a local of this test, so it has to be removed before that local goes
    // away. The second command is posted after the removal and must not arrive, which leaves one.
    const auto token = ReaderCommandNotice::observe(
        [&](const ReaderCommandNotice::UserInfo& info) { received.push_back(ReaderCommandNotice::command(info)); });
    MailStore::postReaderCommand(ReaderCommand::expandAll);
    ReaderCommandNotice::stopObserving(token);
    MailStore::postReaderCommand(ReaderCommand::collapseAll);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], ReaderCommand::expandAll);

    using Info = ReaderCommandNotice::UserInfo;
    // A name in the wrong case, a number and a missing entry all give no command, so none is run
    // by a near match.
    EXPECT_FALSE(ReaderCommandNotice::command(Info{{"command", std::string("ExpandAll")}}));
    EXPECT_FALSE(ReaderCommandNotice::command(Info{{"command", std::int64_t{2}}}));
    EXPECT_FALSE(ReaderCommandNotice::command(Info{}));
    EXPECT_EQ(ReaderCommandNotice::command(Info{{"command", std::string("toggleQuoted")}}), ReaderCommand::toggleQuoted);
}


// --- The next row ----------------------------------------------------------------------------------

// Every way the selection moves to a neighbour (J and K, a snooze, a bulk snooze, a reply sent
// with archive) takes the next row as the list shows it: the tab's rows only, the pinned section
// first, a folded sender group as one row that holds no selectable conversation.
class MailStoreNextRow : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setConversationView(false);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
        // Files the sender of rows 1 and 5 under Updates, so with tabs on these two are missing
        // from the primary tab.
        store->setTab(InboxTab::updates, MailAddress(std::nullopt, "news@paper.test"), false);
    }
    // Newest first: uid 1 is the newest. News is filed under Updates; Bob's two make a group.
    static MessageSummary row(std::uint32_t uid) {
        // Covers uids 1 to 7 only; `at` throws for any other.
        static const std::map<std::uint32_t, std::string> senders{{1, "news@paper.test"}, {2, "ann@example.test"},
                                                                  {3, "bob@example.test"}, {4, "bob@example.test"},
                                                                  {5, "news@paper.test"}, {6, "carol@example.test"},
                                                                  {7, "dan@example.test"}};
        auto summary = message(uid, "INBOX", std::nullopt, {}, "Row " + std::to_string(uid));
        summary.from = {MailAddress(std::nullopt, senders.at(uid))};
        return summary;
    }
    void load() {
        std::vector<MessageSummary> rows;
        for (std::uint32_t uid = 1; uid <= 7; ++uid) rows.push_back(row(uid));
        store->setMessages(rows);
    }
    // Builds the row again just to read its id, which works because the same uid gives the same
    // row each time.
    std::string idOf(std::uint32_t uid) const { return row(uid).id(); }
    std::vector<std::string> idsOf(const std::vector<std::uint32_t>& uids) const {
        std::vector<std::string> ids;
        for (const auto uid : uids) ids.push_back(idOf(uid));
        return ids;
    }
    MailAccount account;
};

TEST_F(MailStoreNextRow, EveryNeighbourIsTheNextRowShown) {
    struct Case {
        bool tabs;
        bool pinned;  // Carol's row pinned
        bool grouped;
        std::vector<std::uint32_t> shown;  // the rows as the list shows them, top first
    };
    // With tabs on, rows 1 and 5 leave for Updates. Grouping then folds Bob's rows 3 and 4 into
    // one that can't be selected, which leaves 2, 6 and 7. A pin moves 6 to the top in all
    // layouts.
    const std::vector<Case> cases = {
        {false, false, false, {1, 2, 3, 4, 5, 6, 7}},
        {false, true, false, {6, 1, 2, 3, 4, 5, 7}},
        {false, false, true, {1, 2, 3, 4, 5, 6, 7}},  // groups only form within a tab
        {false, true, true, {6, 1, 2, 3, 4, 5, 7}},
        {true, false, false, {2, 3, 4, 6, 7}},
        {true, true, false, {6, 2, 3, 4, 7}},
        {true, false, true, {2, 6, 7}},
        {true, true, true, {6, 2, 7}},
    };
    for (const auto& entry : cases) {
        for (const int step : {+1, -1}) {
            SCOPED_TRACE(::testing::Message() << "tabs " << entry.tabs << ", pinned " << entry.pinned << ", grouped "
                                              << entry.grouped << ", step " << step);
            store->setSplitInbox(entry.tabs);
            store->selectInboxTab(InboxTab::primary);
            store->setGroupBySender(entry.grouped, InboxTab::primary);
            // Pinning is a toggle. Without the reset, the second direction of a case would unpin
            // Carol's row again.
            store->changeBooks([](StoreBooks& books) { books.pinBook = {}; });
            load();
            if (entry.pinned) store->togglePin(std::vector<MessageThread>{MessageThread{{row(6)}}});
            const auto shown = idsOf(entry.shown);
            ASSERT_EQ(store->visibleRowIDs(), shown);

            // J walks down the rows shown, K up; both stay on the last row at either end.
            std::vector<std::string> walked;
            store->setSelectedMessageID(step > 0 ? shown.front() : shown.back());
            // Takes as many steps as there are rows and notes the selection before each. For 2, 6,
            // 7 the third step tries to go past 7 and must stay there, which the check after the
            // loop confirms.
            for (std::size_t i = 0; i < shown.size(); ++i) {
                walked.push_back(store->selectedMessageID().value_or(""));
                store->performTriage(step > 0 ? TriageAction::next : TriageAction::previous);
            }
            auto expected = shown;
            if (step < 0) std::ranges::reverse(expected);
            EXPECT_EQ(walked, expected);
            EXPECT_EQ(store->selectedMessageID(), expected.back());

            // A snooze of the selected row hands the selection to the row beside it as shown.
            const std::size_t at = step > 0 ? 0 : shown.size() - 1;
            // From the first row the selection moves down to the second. The last row has none
            // below it, so the selection moves up to the one before.
            store->setSelectedMessageID(shown[at]);
            store->snoozeSelection(clock->now() + std::chrono::hours(5));
            EXPECT_EQ(store->selectedMessageID(), step > 0 ? shown[1] : shown[shown.size() - 2]);
            // Brings the snoozed row back, as the steps after this one need the full list again.
            store->performToastUndo();
            ASSERT_EQ(store->visibleRowIDs(), shown);

            // The last two rows shown snoozed together: the one above them takes the selection.
            store->updateSelection({shown[shown.size() - 2], shown.back()});
            store->snoozeSelection(clock->now() + std::chrono::hours(5));
            // Needs at least three rows, or the index would wrap around. The shortest layout has
            // exactly three, and there the selection goes to the first.
            EXPECT_EQ(store->selectedMessageID(), shown[shown.size() - 3]);
            store->performToastUndo();

            // A reply sent with archive moves the selection one row on, and off the last row.
            load();
            store->setSelectedMessageID(shown[at]);
            OutboxItem reply;
            reply.id = Uuid::random();
            reply.accountID = account.id;
            reply.replyMailbox = "INBOX";
            // The account, the mailbox and this uid together name the original, so it is the
            // selected row that leaves the list.
            reply.replyUID = row(entry.shown[at]).uid;
            store->hideRepliedOriginals(reply);
            // Unlike a snooze, a reply from the last row does not move the selection up but clears
            // it.
            EXPECT_EQ(store->selectedMessageID(), step > 0 ? std::optional(shown[1]) : std::nullopt);
            // Takes back the hiding, so that the next round starts with all its rows.
            store->restoreArchiveTargets(reply);
        }
    }
}

}  // namespace
}  // namespace corvane::testing
