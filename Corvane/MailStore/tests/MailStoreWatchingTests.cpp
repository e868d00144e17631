// IDLE watchers, polling, refresh and wake.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class MailStoreWatching : public StoreHarness {
protected:
    void startWith(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index) {
            accounts.push_back(makeAccount("a" + std::to_string(index) + "@example.test"));
            givePassword(accounts.back());
        }
        writeAccounts(accounts);
        start();
    }
    std::vector<MailAccount> accounts;
};

TEST_F(MailStoreWatching, InboxesAndTheSelectedFolderAreWatchedUnlessPausedOrNoSelect) {
    startWith(2);
    store->setMailboxes(accounts[0].id, {folder("INBOX", SpecialUse::inbox), folder("Work", std::nullopt),
                                         folder("Hidden", std::nullopt, 0, 0, {"\\Noselect"})});
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Work"});
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[0].id, "Work"}));
    const auto inbox = watcherOf(MailboxRef{accounts[0].id, "INBOX"});
    ASSERT_TRUE(inbox);

    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Hidden"});
    settle();
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[0].id, "Hidden"}));
    EXPECT_EQ(watcherOf(MailboxRef{accounts[0].id, "INBOX"}), inbox);
    EXPECT_EQ(store->watchers().size(), 2u);

    store->syncState().pausedAccounts.insert(accounts[1].id);
    store->setSelectedMailbox(MailboxRef{accounts[1].id, "Folder"});
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[1].id, "Folder"}));
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));
    store->syncState().pausedAccounts.clear();
    store->startWatchers();
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[1].id, "Folder"}));
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));
}

TEST_F(MailStoreWatching, ARestartStaggersStartsInGroupsOfFourInboxesFirst) {
    random = 1.0;
    startWith(10);
    settle();
    for (const auto& watcher : createdWatchers) EXPECT_EQ(watcher->startedAfter, 0.0);
    createdWatchers.clear();
    store->restartWatchers();
    settle();
    ASSERT_EQ(createdWatchers.size(), 10u);
    for (std::size_t position = 0; position < 10; ++position) {
        EXPECT_EQ(createdWatchers[position]->account.id, accounts[position].id);
        EXPECT_DOUBLE_EQ(*createdWatchers[position]->startedAfter, static_cast<double>(position / 4) * 0.5 + 0.25);
    }
}

TEST_F(MailStoreWatching, WatcherReportsDriveIdleStateAndPasswords) {
    sync->scheduler = true;
    startWith(1);
    const MailboxRef inbox{accounts[0].id, "INBOX"};
    auto watcher = watcherOf(inbox);
    ASSERT_TRUE(watcher);
    watcher->callbacks.onState(MailboxWatcher::Idling{});
    EXPECT_EQ(store->idleAccounts(), std::set<Uuid>{accounts[0].id});
    watcher->callbacks.onState(MailboxWatcher::Connecting{});
    EXPECT_TRUE(store->idleAccounts().empty());

    watcher->callbacks.onState(MailboxWatcher::Unsupported{});
    EXPECT_TRUE(store->watchers().empty());
    EXPECT_TRUE(store->idleUnsupported().contains(accounts[0].id));
    store->startWatchers();
    EXPECT_TRUE(store->watchers().empty());
    watcher->callbacks.onState(MailboxWatcher::Idling{});  // late report of a removed watcher
    EXPECT_TRUE(store->idleAccounts().empty());

    store->restartWatchers();
    watcher = watcherOf(inbox);
    ASSERT_TRUE(watcher);
    watcher->callbacks.onState(MailboxWatcher::AuthenticationFailed{"Bad password"});
    settle();
    EXPECT_EQ(store->passwordStates().at(accounts[0].id), PasswordState::needed("Bad password"));
    EXPECT_TRUE(store->watchers().empty());
    EXPECT_EQ(sync->events.back(), "block " + accounts[0].id.string() + " Bad password");
}

TEST_F(MailStoreWatching, ChangesRefreshTheSelectionOrSyncTheInbox) {
    startWith(1);
    const MailboxRef inbox{accounts[0].id, "INBOX"};
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Work"});
    settle();
    sync->requests.clear();
    watcherOf(inbox)->callbacks.onChange();
    ASSERT_EQ(sync->requests.size(), 1u);
    EXPECT_TRUE(sync->requests[0].retryNow);
    EXPECT_FALSE(sync->requests[0].folderLists);
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(accounts[0].id));
    const auto before = session->calls.size();
    watcherOf(MailboxRef{accounts[0].id, "Work"})->callbacks.onChange();
    settle();
    EXPECT_EQ(session->calls.size(), before + 1);
    EXPECT_EQ(session->calls.back(), "sync Work");
}

TEST_F(MailStoreWatching, TheFirstPollComesAfterFourToSixMinutesAndSkipsIdlingInboxes) {
    random = 0.0;  // the shortest wait: 240 s
    startWith(2);
    sync->requests.clear();
    advance(std::chrono::seconds(239));
    EXPECT_TRUE(sync->requests.empty());
    watcherOf(MailboxRef{accounts[0].id, "INBOX"})->callbacks.onState(MailboxWatcher::Idling{});
    advance(std::chrono::seconds(1));
    ASSERT_EQ(sync->requests.size(), 1u);
    EXPECT_EQ(sync->requests[0].accountIDs, std::vector<Uuid>{accounts[1].id});

    store->syncState().isOnline = false;
    advance(std::chrono::seconds(240));
    EXPECT_EQ(sync->requests.size(), 1u);
}

TEST_F(MailStoreWatching, GetNewMailClearsBackOffAndWakeStartsOver) {
    startWith(2);
    sync->requests.clear();
    store->checkForNewMail();
    ASSERT_FALSE(sync->requests.empty());
    EXPECT_TRUE(sync->requests[0].retryNow);
    EXPECT_TRUE(sync->requests[0].folderLists);
    EXPECT_FALSE(sync->requests[0].accountIDs);

    auto session = store->session(accounts[0].id);
    const auto watchersBefore = createdWatchers.size();
    sync->requests.clear();
    store->handleWake();
    settle();
    EXPECT_EQ(std::dynamic_pointer_cast<FakeSession>(session)->disconnects, 1);
    EXPECT_TRUE(store->sessions().empty() || store->sessions().at(accounts[0].id) != session);
    EXPECT_EQ(createdWatchers.size(), watchersBefore + 2);
    ASSERT_FALSE(sync->requests.empty());
    EXPECT_EQ(sync->requests[0].delaySeconds, 3.0);
}

TEST_F(MailStoreWatching, RefreshingNothingOrTheOutboxOnlyClearsTheBusyFlag) {
    startWith(1);
    store->setSelectedMailbox(MailboxRef::outbox());
    store->refreshSelected();
    EXPECT_FALSE(store->isSyncing());
    store->syncState().pausedAccounts.insert(accounts[0].id);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(MailStoreWatching, SearchObserversRunOnlyOnRealChanges) {
    startWith(1);
    int changes = 0;
    store->changed(StoreGroup::search).connect([&] { ++changes; });
    store->setSearchText("a");
    const auto started = store->activeSearchQuery();
    store->setSearchText("a");
    store->setSearchTokens({});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(started, SearchQuery::parse("a"));
}

}  // namespace
}  // namespace corvane::testing
