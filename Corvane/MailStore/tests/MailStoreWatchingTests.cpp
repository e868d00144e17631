// IDLE watchers, polling, refresh and wake.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class MailStoreWatching : public StoreHarness {
protected:
    void startWith(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index)
            accounts.push_back(makeAccount("a" + std::to_string(index) + "@example.test"));
        startSignedIn(accounts);
    }
    std::vector<MailAccount> accounts;
};

TEST_F(MailStoreWatching, InboxesAndTheSelectedFolderAreWatchedUnlessPausedOrNoSelect) {
    startWith(2);
    // The list has to be set before the selection, since the \Noselect flag on "Hidden" is what
    // keeps it from being watched.
    store->setMailboxes(accounts[0].id, {folder("INBOX", SpecialUse::inbox), folder("Work", std::nullopt),
                                         folder("Hidden", std::nullopt, 0, 0, {"\\Noselect"})});
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Work"});
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[0].id, "Work"}));
    const auto inbox = watcherOf(MailboxRef{accounts[0].id, "INBOX"});
    ASSERT_TRUE(inbox);

    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Hidden"});
    settle();
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[0].id, "Hidden"}));
    // The same object as before: moving the selection leaves a running inbox watcher alone. The
    // two that remain are the accounts' inboxes, as "Work" lost its watcher with the selection.
    EXPECT_EQ(watcherOf(MailboxRef{accounts[0].id, "INBOX"}), inbox);
    EXPECT_EQ(store->watchers().size(), 2u);

    store->syncState().pausedAccounts.insert(accounts[1].id);
    // Changing the selection reevaluates the watchers, so the paused account loses its inbox
    // watcher and gets none for the chosen folder.
    store->setSelectedMailbox(MailboxRef{accounts[1].id, "Folder"});
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[1].id, "Folder"}));
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));
    store->syncState().pausedAccounts.clear();
    store->startWatchers();
    // "Folder" is in no list set in this test, yet it is watched once the pause is lifted.
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[1].id, "Folder"}));
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));
}

TEST_F(MailStoreWatching, ARestartStaggersStartsInGroupsOfFourInboxesFirst) {
    random = 1.0;
    startWith(10);
    settle();
    for (const auto& watcher : createdWatchers) EXPECT_EQ(watcher->startedAfter, 0.0);
    // Emptied so that the positions below count only the watchers made by the restart.
    createdWatchers.clear();
    store->restartWatchers();
    settle();
    ASSERT_EQ(createdWatchers.size(), 10u);
    for (std::size_t position = 0; position < 10; ++position) {
        EXPECT_EQ(createdWatchers[position]->account.id, accounts[position].id);
        // The integer division forms the groups: positions 0 to 3 start after 0.25 s, 4 to 7 after
        // 0.75 s, and 8 and 9 after 1.25 s. The 0.25 s is the random share with the source at 1.0.
        EXPECT_DOUBLE_EQ(*createdWatchers[position]->startedAfter, static_cast<double>(position / 4) * 0.5 + 0.25);
    }
}

TEST_F(MailStoreWatching, WatcherReportsDriveIdleStateAndPasswords) {
    startWith(1);
    const MailboxRef inbox{accounts[0].id, "INBOX"};
    auto watcher = watcherOf(inbox);
    ASSERT_TRUE(watcher);
    watcher->callbacks.onState(MailboxWatcher::Idling{});
    EXPECT_EQ(store->idleAccounts(), std::set<Uuid>{accounts[0].id});
    watcher->callbacks.onState(MailboxWatcher::Connecting{});
    EXPECT_TRUE(store->idleAccounts().empty());

    // The report removes the watcher and marks the account, so the `startWatchers` call below
    // creates none for it.
    watcher->callbacks.onState(MailboxWatcher::Unsupported{});
    EXPECT_TRUE(store->watchers().empty());
    EXPECT_TRUE(store->idleUnsupported().contains(accounts[0].id));
    store->startWatchers();
    EXPECT_TRUE(store->watchers().empty());
    // The local pointer keeps the fake alive after the store has dropped it. Its report must not
    // mark the account as idling again.
    watcher->callbacks.onState(MailboxWatcher::Idling{});  // late report of a removed watcher
    EXPECT_TRUE(store->idleAccounts().empty());

    // Unlike `startWatchers`, a restart tries the account again although it was marked as lacking
    // IDLE.
    store->restartWatchers();
    watcher = watcherOf(inbox);
    ASSERT_TRUE(watcher);
    watcher->callbacks.onState(MailboxWatcher::AuthenticationFailed{"Bad password"});
    settle();
    EXPECT_EQ(store->passwordStates().at(accounts[0].id), PasswordState::needed("Bad password"));
    EXPECT_TRUE(store->watchers().empty());
    // The scheduler blocks the account and says why.
    EXPECT_EQ(store->syncState().accountStatuses.at(accounts[0].id), AccountStatus::needsPassword("Bad password"));
}

TEST_F(MailStoreWatching, ChangesRefreshTheSelectionOrSyncTheInbox) {
    startWith(1);
    const MailboxRef inbox{accounts[0].id, "INBOX"};
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Work"});
    settle();
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(accounts[0].id));
    // Drops the calls caused by signing in and selecting "Work", so the exact comparison below
    // sees only the effect of the change report.
    session->calls.clear();
    watcherOf(inbox)->callbacks.onChange();
    settle();
    // The inbox alone, through the scheduler.
    EXPECT_EQ(session->calls, std::vector<std::string>{"sync INBOX"});
    const auto before = session->calls.size();
    watcherOf(MailboxRef{accounts[0].id, "Work"})->callbacks.onChange();
    settle();
    // Exactly one more call: a change in the selected folder syncs that folder and leaves the
    // inbox out.
    EXPECT_EQ(session->calls.size(), before + 1);
    EXPECT_EQ(session->calls.back(), "sync Work");
}

TEST_F(MailStoreWatching, TheFirstPollComesAfterFourToSixMinutesAndSkipsIdlingInboxes) {
    random = 0.0;  // the shortest wait: 240 s
    startWith(2);
    const auto first = sessionOf(accounts[0].id), second = sessionOf(accounts[1].id);
    ASSERT_TRUE(first && second);
    // The sync work a session saw, leaving housekeeping's idle checks aside.
    const auto syncCalls = [](const FakeSession& session) {
        auto found = callsStarting(session, "sync");
        // Folder list calls are appended after the syncs, so the result is grouped by kind and
        // says nothing about which came first.
        for (const auto& call : callsStarting(session, "mailboxes")) found.push_back(call);
        return found;
    };
    first->calls.clear();
    second->calls.clear();
    advance(std::chrono::seconds(239));
    EXPECT_TRUE(syncCalls(*first).empty());
    EXPECT_TRUE(syncCalls(*second).empty());
    // The report arrives one second before the poll is due, which is early enough for the first
    // account to be left out of the pass entirely.
    watcherOf(MailboxRef{accounts[0].id, "INBOX"})->callbacks.onState(MailboxWatcher::Idling{});
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(syncCalls(*first).empty());
    EXPECT_EQ(syncCalls(*second), (std::vector<std::string>{"sync INBOX", "mailboxes"}));

    store->syncState().isOnline = false;
    advance(std::chrono::seconds(240));
    // Still the two calls of the first pass: when the next one falls due the store is offline and
    // nothing is added.
    EXPECT_EQ(syncCalls(*second).size(), 2u);
}

// A server without IDLE: the inbox on screen is kept current by the poll alone, like any other
// selected folder, and gets one refresh a pass (its scheduled inbox job gives way to it).
TEST_F(MailStoreWatching, APollRefreshesTheSelectedInboxOfAServerWithoutIdle) {
    random = 0.0;
    startWith(1);
    const MailboxRef inbox{accounts[0].id, "INBOX"};
    store->setSelectedMailbox(inbox);
    settle();
    watcherOf(inbox)->callbacks.onState(MailboxWatcher::Unsupported{});
    const auto session = sessionOf(accounts[0].id);
    ASSERT_TRUE(session);
    // Selecting the inbox has already synced it; clearing leaves only what the poll does.
    session->calls.clear();
    advance(std::chrono::seconds(240));
    EXPECT_EQ(callsStarting(*session, "sync"), std::vector<std::string>{"sync INBOX"});
    EXPECT_EQ(callsStarting(*session, "mailboxes").size(), 1u);
}

TEST_F(MailStoreWatching, GetNewMailClearsBackOffAndWakeStartsOver) {
    startWith(2);
    // Later than the start's own passes, which Get New Mail would take as its own.
    advance(std::chrono::seconds(6));
    // A failed folder list backs the second account off for 15 s or more.
    sessionOf(accounts[1].id)->listFailure = StoreSession::Error{TransportError{std::make_error_code(std::errc::connection_reset)}};
    store->checkForNewMail();
    settle();
    // With the failure lifted and the calls cleared, a "mailboxes" call seen below can only come
    // from the second check, which would have to wait if the back-off still held.
    sessionOf(accounts[1].id)->listFailure.reset();
    sessionOf(accounts[1].id)->calls.clear();
    store->checkForNewMail();
    settle();
    // Get New Mail clears the back-off: every account's folders come at once.
    EXPECT_FALSE(callsStarting(*sessionOf(accounts[1].id), "mailboxes").empty());

    // Holding the old session keeps it readable after the store lets go of it, both for its
    // disconnect count and to show that the store no longer uses it.
    auto session = store->session(accounts[0].id);
    const auto watchersBefore = createdWatchers.size();
    store->handleWake();
    settle();
    EXPECT_EQ(std::dynamic_pointer_cast<FakeSession>(session)->disconnects, 1);
    EXPECT_TRUE(store->sessions().empty() || store->sessions().at(accounts[0].id) != session);
    // One new watcher for each of the two inboxes.
    EXPECT_EQ(createdWatchers.size(), watchersBefore + 2);
    // The jobs start within the 3 s spread (at half of it with this random source).
    const auto woken = sessionOf(accounts[1].id);
    // The account may have no session yet at this point; if it has one, it must not have listed
    // folders before its delay is over.
    EXPECT_TRUE(!woken || callsStarting(*woken, "mailboxes").empty());
    advance(std::chrono::milliseconds(1500));
    ASSERT_TRUE(sessionOf(accounts[1].id));
    EXPECT_EQ(callsStarting(*sessionOf(accounts[1].id), "mailboxes").size(), 1u);
}

TEST_F(MailStoreWatching, RefreshingNothingOrTheOutboxOnlyClearsTheBusyFlag) {
    startWith(1);
    store->setSelectedMailbox(MailboxRef::outbox());
    store->refreshSelected();
    EXPECT_FALSE(store->isSyncing());
    // With the only account paused, the combined inbox has nothing to refresh, and the busy flag
    // must still end up cleared.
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
    // Three calls but one notification: the same text again, and an empty token list where there
    // were no tokens, change nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(started, SearchQuery::parse("a"));
}

}  // namespace
}  // namespace corvane::testing
