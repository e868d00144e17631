// Selection, navigation and lookups.
#include "MailStore/core/ReaderCommandNotice.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class MailStoreSelection : public StoreHarness {
protected:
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
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    EXPECT_TRUE(store->selectedMessageID());
    EXPECT_EQ(store->messages().size(), 2u);
    store->setSelectedMailbox(MailboxRef{first.id, "sent"});  // differs in case: a different folder
    EXPECT_FALSE(store->selectedMessageID());
    EXPECT_TRUE(store->messages().empty());
}

TEST_F(MailStoreSelection, OutboxAndNoneLeaveTheListEmptyAndIdle) {
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    EXPECT_TRUE(store->isSyncing());
    store->setSelectedMailbox(MailboxRef::outbox());
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FALSE(store->isSyncing());
    store->setSelectedMailbox(std::nullopt);
    EXPECT_TRUE(store->messages().empty());
}

TEST_F(MailStoreSelection, ShowMessageSelectsInsideTheUnifiedInboxOrTheFolderFirst) {
    settle();
    store->setSelectedMailbox(MailboxRef::allInboxes());
    store->setMessages({message(5, "INBOX", first.id), message(5, "INBOX", second.id)});
    store->showMessage(second.id, "INBOX", 5);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->selectedMessageID(), store->messages()[1].id());

    store->showMessage(first.id, "Sent", 9);
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{first.id, "Sent"}));
    EXPECT_FALSE(store->selectedMessageID());  // the new list is still empty
    store->setMessages({message(9, "Sent", first.id)});
    store->showMessage(first.id, "Sent", 9);
    EXPECT_EQ(store->selectedMessageID(), store->messages()[0].id());
}

TEST_F(MailStoreSelection, SteppingClampsToTheEndsAndStartsAtTheFirstRow) {
    store->setConversationView(false);
    store->setSelectedMailbox(MailboxRef{first.id, "Sent"});
    store->setMessages({message(1, "Sent", first.id), message(2, "Sent", first.id), message(3, "Sent", first.id)});
    const auto rows = store->visibleRowIDs();
    ASSERT_EQ(rows.size(), 3u);
    store->selectAdjacent(-1);
    EXPECT_EQ(store->selectedMessageID(), rows.front());
    store->selectAdjacent(10);
    EXPECT_EQ(store->selectedMessageID(), rows.back());
    store->selectAdjacent(1);
    EXPECT_EQ(store->selectedMessageID(), rows.back());
    store->setSelectedMessageID("nowhere");
    store->selectAdjacent(1);
    EXPECT_EQ(store->selectedMessageID(), rows.front());
}

TEST_F(MailStoreSelection, InConversationViewAnOlderMessageSelectsItsRow) {
    auto older = message(1, "INBOX", first.id, {}, "Plans");
    auto newer = message(2, "INBOX", first.id, {}, "Re: Plans");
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
    auto unfiled = message(1, "Trash", std::nullopt);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    EXPECT_FALSE(store->ref(unfiled));
    EXPECT_FALSE(store->selectionIsInTrash());
    EXPECT_EQ(store->defaultComposeAccount()->id, first.id);

    store->setSelectedMailbox(MailboxRef{first.id, "Trash"});
    EXPECT_EQ(store->ref(unfiled), (MailboxRef{first.id, "Trash"}));
    EXPECT_TRUE(store->selectionIsInTrash());
    EXPECT_TRUE(store->isInbox(MailboxRef{first.id, "INBOX"}));
    EXPECT_FALSE(store->isInbox(MailboxRef::allInboxes()));
    EXPECT_EQ(store->selectedMailboxInfo()->path, "Trash");

    store->setSelectedMailbox(MailboxRef{Uuid::random(), "INBOX"});  // a removed account's folder
    EXPECT_FALSE(store->defaultComposeAccount());
}

TEST_F(MailStoreSelection, GoingToFlaggedWithoutAFlaggedFolderFiltersTheHomeMailbox) {
    EXPECT_FALSE(store->goTo(GoToDestination::snoozed));
    EXPECT_TRUE(store->goTo(GoToDestination::flagged));
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->quickFilter(), QuickFilter::flagged);
    EXPECT_TRUE(store->goTo(GoToDestination::toReply));
    EXPECT_EQ(store->selectedMailbox(), MailStore::toReply());

    store->toggleUnreadFilter();
    EXPECT_EQ(store->quickFilter(), QuickFilter::unread);
    store->toggleUnreadFilter();
    EXPECT_EQ(store->quickFilter(), QuickFilter::all);

    EXPECT_FALSE(store->selectFavorite(0));
    EXPECT_FALSE(store->selectFavorite(99));
    EXPECT_TRUE(store->selectFavorite(1));
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    store->setSearchText("query");
    EXPECT_TRUE(store->selectProfile(0));
    EXPECT_EQ(store->searchText(), "");
    EXPECT_FALSE(store->selectProfile(1));
}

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
    const auto token = ReaderCommandNotice::observe(
        [&](const ReaderCommandNotice::UserInfo& info) { received.push_back(ReaderCommandNotice::command(info)); });
    MailStore::postReaderCommand(ReaderCommand::expandAll);
    ReaderCommandNotice::stopObserving(token);
    MailStore::postReaderCommand(ReaderCommand::collapseAll);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], ReaderCommand::expandAll);

    using Info = ReaderCommandNotice::UserInfo;
    EXPECT_FALSE(ReaderCommandNotice::command(Info{{"command", std::string("ExpandAll")}}));
    EXPECT_FALSE(ReaderCommandNotice::command(Info{{"command", std::int64_t{2}}}));
    EXPECT_FALSE(ReaderCommandNotice::command(Info{}));
    EXPECT_EQ(ReaderCommandNotice::command(Info{{"command", std::string("toggleQuoted")}}), ReaderCommand::toggleQuoted);
}

}  // namespace
}  // namespace corvane::testing
