// The sync loop in virtual time: the jobs each request yields, pausing and resuming, statuses and
// back-off, housekeeping, the network monitor and the coalesced new-mail notices.
#include "Protocols/MailErrorText.h"
#include "MailStore/tests/StoreHarness.h"
#include "Sync/SyncScheduler.h"

namespace corvane::testing {
namespace {

StoreSession::Error connectionReset() {
    return StoreSession::Error{TransportError{std::make_error_code(std::errc::connection_reset)}};
}

class MailStoreScheduler : public StoreHarness {
protected:
    void startWith(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index)
            accounts.push_back(makeAccount("a" + std::to_string(index) + "@example.test"));
        startSignedIn(accounts);
        for (const auto& account : accounts) store->session(account.id);
    }
    // A pass over every account that lists the folders too, run to its end.
    void pass() {
        SyncRequest request;
        request.folderLists = true;
        ASSERT_TRUE(store->syncJobs(request));
        settle();
    }
    // How often the activity group is announced from now on.
    std::shared_ptr<int> countActivity() {
        auto count = std::make_shared<int>(0);
        store->changed(StoreGroup::activity).connect([count] { ++*count; });
        return count;
    }
    // The scheduled work each session saw since the last call, leaving housekeeping aside.
    std::vector<std::vector<std::string>> takeWork() {
        std::vector<std::vector<std::string>> work;
        for (const auto& account : accounts) {
            auto session = sessionOf(account.id);
            std::vector<std::string> seen;
            if (session) {
                for (const auto& call : session->calls)
                    if (call.starts_with("sync") || call == "mailboxes") seen.push_back(call);
                session->calls.clear();
            }
            work.push_back(seen);
        }
        return work;
    }
    std::vector<MailAccount> accounts;
};

TEST_F(MailStoreScheduler, RequestsYieldInboxAndFolderJobsExceptTheSelectedInbox) {
    startWith(3);
    for (const auto& account : accounts)
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Inbox", std::nullopt)});
    store->setMailboxes(accounts[2].id, {folder("Mail", SpecialUse::inbox), folder("INBOX", std::nullopt)});
    const std::vector<std::string> both{"sync INBOX", "mailboxes"};
    const std::vector<std::string> folders{"mailboxes"};
    struct Case {
        const char* name;
        MailboxRef selected;
        std::vector<std::vector<std::string>> work;
    } cases[] = {
        // The selected inbox is refreshed by its own path, so the scheduler lists only its folders.
        {"first inbox", {accounts[0].id, "INBOX"}, {folders, both, {"sync Mail", "mailboxes"}}},
        {"first archive", {accounts[0].id, "Archive"}, {both, both, {"sync Mail", "mailboxes"}}},
        {"unified inbox", MailboxRef::allInboxes(), {both, both, {"sync Mail", "mailboxes"}}},
        // A folder named INBOX is no inbox when another folder is marked as one.
        {"third INBOX folder", {accounts[2].id, "INBOX"}, {both, both, {"sync Mail", "mailboxes"}}},
    };
    for (const auto& c : cases) {
        store->setSelectedMailbox(c.selected);
        settle();
        takeWork();
        SyncRequest request;
        request.folderLists = true;
        ASSERT_TRUE(store->syncJobs(request)) << c.name;
        settle();
        EXPECT_EQ(takeWork(), c.work) << c.name;
    }

    // Paused and unknown accounts are dropped before anything else.
    store->pauseAccount(accounts[1].id);
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{accounts[1].id, Uuid::random(), accounts[0].id};
    store->syncJobs(request);
    settle();
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>{{"sync INBOX"}, {}, {}}));
}

TEST_F(MailStoreScheduler, OneInboxRefreshRunsAtATimeAndRemembersTheInboxUIDValidity) {
    prepareSession = [this](FakeSession& session) {
        session.clock = clock;
        session.delay = std::chrono::seconds(2);
        session.syncResults["INBOX"] = MailboxSyncResult{42, {message(9, "INBOX", std::nullopt)}, 1};
    };
    startWith(1);
    const Uuid id = accounts[0].id;
    store->setMailboxes(id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSelectedMailbox(MailboxRef{id, "Archive"});
    advance(std::chrono::seconds(5));
    sessionOf(id)->calls.clear();

    // A rule's refresh and a route's refresh in quick succession: the second ends at once, and
    // the first syncs once more when it ends (what it fetched may predate the rule's move), never
    // two at a time.
    int ended = 0;
    std::vector<bool> succeeded;
    for (int refresh = 0; refresh < 3; ++refresh)
        asio::co_spawn(context, store->checkInbox(id), [&](std::exception_ptr, auto result) {
            ++ended;
            succeeded.push_back(result.has_value());
        });
    settle();
    EXPECT_EQ(ended, 2) << "the later refreshes do not wait for the first";
    advance(std::chrono::seconds(3));
    EXPECT_EQ(ended, 2) << "the first is syncing again";
    EXPECT_EQ(callsStarting(*sessionOf(id), "sync INBOX").size(), 2u);
    advance(std::chrono::seconds(2));
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(succeeded, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(callsStarting(*sessionOf(id), "sync INBOX").size(), 2u);
    EXPECT_EQ(store->uidValidity().at(MailboxRef{id, "INBOX"}), 42u);

    // Once it ended, the next refresh runs again, also after a failure.
    sessionOf(id)->syncResults["INBOX"] = std::unexpected(connectionReset());
    for (int refresh = 0; refresh < 2; ++refresh) {
        asio::co_spawn(context, store->checkInbox(id), asio::detached);
        advance(std::chrono::seconds(3));
    }
    EXPECT_EQ(callsStarting(*sessionOf(id), "sync INBOX").size(), 4u);
}

TEST_F(MailStoreScheduler, AFolderListWithoutTheSelectedFolderSelectsTheInboxAndTheWatchersFollowTheList) {
    startWith(1);
    const Uuid id = accounts[0].id;
    const auto refresh = [&](std::vector<Mailbox> listed) {
        sessionOf(id)->serverFolders = std::move(listed);
        bool done = false;
        asio::co_spawn(context, store->refreshFolders(id), [&](std::exception_ptr, auto) { done = true; });
        settle();
        ASSERT_TRUE(done);
    };
    store->setMailboxes(id, {folder("INBOX", SpecialUse::inbox), folder("Projects", std::nullopt)});
    store->setSelectedMailbox(MailboxRef{id, "Projects"});
    settle();
    ASSERT_TRUE(watcherOf(MailboxRef{id, "INBOX"}));
    ASSERT_TRUE(watcherOf(MailboxRef{id, "Projects"}));

    // The server now names its inbox "Mail": that one is watched instead; the selection stays.
    refresh({folder("Mail", SpecialUse::inbox), folder("Projects", std::nullopt)});
    EXPECT_EQ(sessionOf(id)->listKeeping.back(), std::set<std::string>{"Projects"});  // its counts stay fresh
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{id, "Projects"}));
    EXPECT_TRUE(watcherOf(MailboxRef{id, "Mail"}));
    EXPECT_FALSE(watcherOf(MailboxRef{id, "INBOX"}));

    // The selected folder went away elsewhere: the inbox is selected instead.
    refresh({folder("Mail", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{id, "Mail"}));
    EXPECT_FALSE(watcherOf(MailboxRef{id, "Projects"}));

    // Without an inbox in the list the selection stays.
    store->setSelectedMailbox(MailboxRef{id, "Archive"});
    settle();
    refresh({folder("Other", std::nullopt)});
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{id, "Archive"}));
}

TEST_F(MailStoreScheduler, PauseStopsAnAccountAndResumeStartsItAgain) {
    startWith(2);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    takeWork();
    const auto published = countActivity();
    auto paused = sessionOf(accounts[1].id);

    store->pauseAccount(accounts[1].id);
    store->pauseAccount(accounts[1].id);
    settle();
    EXPECT_EQ(store->syncState().pausedAccounts, std::set<Uuid>{accounts[1].id});
    EXPECT_EQ(defaults->texts("pausedAccounts"), std::vector<std::string>{accounts[1].id.string()});
    EXPECT_EQ(store->syncStatus(accounts[1].id), AccountStatus::paused());
    EXPECT_FALSE(store->sessions().contains(accounts[1].id));
    EXPECT_EQ(paused->disconnects, 1);
    EXPECT_FALSE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));

    // Later than the start's own pass, which Get New Mail would take as its own.
    advance(std::chrono::seconds(6));
    takeWork();
    store->checkForNewMail();
    settle();
    EXPECT_EQ(takeWork()[0], (std::vector<std::string>{"sync INBOX", "mailboxes"}));
    EXPECT_TRUE(callsStarting(*paused, "sync").empty());

    // Resuming an account that is not paused changes nothing.
    const int before = *published;
    store->resumeAccount(accounts[0].id);
    settle();
    EXPECT_EQ(*published, before);
    EXPECT_TRUE(takeWork()[0].empty());

    store->resumeAccount(accounts[1].id);
    EXPECT_EQ(store->syncStatus(accounts[1].id), AccountStatus::idle());
    settle();
    EXPECT_TRUE(defaults->texts("pausedAccounts")->empty());
    ASSERT_TRUE(sessionOf(accounts[1].id));
    EXPECT_EQ(takeWork()[1], (std::vector<std::string>{"sync INBOX", "mailboxes"}));
    EXPECT_TRUE(watcherOf(MailboxRef{accounts[1].id, "INBOX"}));
}

TEST_F(MailStoreScheduler, ThePausedSetSurvivesARestart) {
    accounts.push_back(makeAccount("kept@example.test"));
    givePassword(accounts[0]);
    ASSERT_TRUE(defaults->set("pausedAccounts", std::vector<std::string>{accounts[0].id.string()}));
    writeAccounts(accounts);
    start();
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    EXPECT_EQ(store->syncStatus(accounts[0].id), AccountStatus::paused());
    const auto session = sessionOf(accounts[0].id);
    EXPECT_TRUE(!session || callsStarting(*session, "sync").empty());
}

TEST_F(MailStoreScheduler, StatusCombinesPauseThePasswordAndTheOnlineState) {
    startWith(2);
    const auto& id = accounts[0].id;
    store->applySyncStatus(AccountStatus::syncing(), id);
    EXPECT_EQ(store->syncStatus(id), AccountStatus::syncing());
    store->networkChanged(false, false);
    EXPECT_EQ(store->syncStatus(id), AccountStatus::offline());
    store->pauseAccount(id);
    EXPECT_EQ(store->syncStatus(id), AccountStatus::paused());
    store->handleSessionError(loginFailure("No."), accounts[1].id, true);
    EXPECT_EQ(store->syncStatus(accounts[1].id), AccountStatus::needsPassword("No."));
}

// A pass that read only part of a mailbox's window (an unreadable response, or a server that
// closed in the middle of the FETCH) shows what it read, tells the account's status why, and is
// retried by the scheduler with a back-off that grows while the server keeps failing. The
// parameter: the inbox is the selected mailbox (its own path syncs it), else an inbox job does.
class MailStorePartialPass : public MailStoreScheduler, public ::testing::WithParamInterface<bool> {};

TEST_P(MailStorePartialPass, KeepsWhatWasReadAndRetriesTheRestWithAGrowingBackoff) {
    const bool selected = GetParam();
    MailboxSyncResult partial{7, {message(1, "INBOX", std::nullopt)}, 3};
    partial.unread = {2, 3};
    partial.incomplete = connectionReset();
    const MailboxSyncResult whole{7,
                                  {message(3, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt),
                                   message(1, "INBOX", std::nullopt)},
                                  3};
    prepareSession = [&](FakeSession& session) { session.syncResults["INBOX"] = partial; };
    startWith(1);
    const Uuid id = accounts[0].id;
    store->setMailboxes(id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    auto session = sessionOf(id);
    store->setSelectedMailbox(MailboxRef{id, selected ? "INBOX" : "Archive"});
    settle();
    if (!selected) {
        ASSERT_TRUE(store->syncJobs(SyncRequest{}));  // the inbox job only
        settle();
    }

    if (selected) {
        ASSERT_EQ(store->messages().size(), 1u) << "what was read is shown";
        EXPECT_EQ(store->messages()[0].uid, 1u);
    }
    session->calls.clear();
    std::vector<Clock::Duration> waits;
    for (int round = 0; round < 4; ++round) {
        const auto* retrying = store->syncState().accountStatuses.at(id).as<AccountStatus::Retrying>();
        ASSERT_TRUE(retrying) << "round " << round;
        EXPECT_EQ(retrying->reason, MailErrorText::message(connectionReset()));
        EXPECT_TRUE(store->syncStatus(id).label(clock->now()).starts_with("Retrying in "));
        waits.push_back(std::chrono::duration_cast<Clock::Duration>(retrying->at - clock->now()));
        advance(std::chrono::duration_cast<std::chrono::milliseconds>(retrying->at - clock->now()));
    }
    // Each failure doubles the wait. For an inbox that isn't shown, its watcher's first report (a
    // change seen on the inbox retries it at once) starts the run of failures once more.
    using std::chrono::seconds;
    const std::vector<Clock::Duration> expected =
        selected ? std::vector<Clock::Duration>{seconds(15), seconds(30), seconds(60), seconds(120)}
                 : std::vector<Clock::Duration>{seconds(15), seconds(15), seconds(30), seconds(60)};
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(callsStarting(*session, "sync INBOX").size(), 4u) << "one pass at the end of each back-off";

    // The server mends: the next retry reads the whole window and the account is up to date.
    session->syncResults["INBOX"] = whole;
    const auto* retrying = store->syncState().accountStatuses.at(id).as<AccountStatus::Retrying>();
    ASSERT_TRUE(retrying);
    advance(std::chrono::duration_cast<std::chrono::milliseconds>(retrying->at - clock->now()));
    EXPECT_TRUE(store->syncState().accountStatuses.at(id).is<AccountStatus::Idle>());
    EXPECT_FALSE(store->syncState().accountIssues.contains(id));
    if (selected) {
        EXPECT_EQ(store->messages().size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(SelectedOrNot, MailStorePartialPass, ::testing::Bool());

TEST_F(MailStoreScheduler, AFailingServerBacksOffThenRecovers) {
    startWith(2);
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "INBOX"});
    settle();
    auto failing = sessionOf(accounts[1].id);
    failing->syncResults["INBOX"] = std::unexpected(connectionReset());
    const auto published = countActivity();
    // Past the start's own passes, which a Get New Mail just after them joins.
    advance(std::chrono::seconds(6));
    store->checkForNewMail();
    settle();
    const auto* retrying = store->syncState().accountStatuses.at(accounts[1].id).as<AccountStatus::Retrying>();
    ASSERT_TRUE(retrying);
    // The status's retry time and reason replace the failure text.
    EXPECT_FALSE(store->syncState().accountIssues.contains(accounts[1].id));
    EXPECT_EQ(retrying->at, clock->now() + std::chrono::seconds(15));

    failing->syncResults.erase("INBOX");
    failing->calls.clear();
    advance(std::chrono::seconds(14));
    EXPECT_TRUE(callsStarting(*failing, "sync").empty());
    advance(std::chrono::seconds(1));
    EXPECT_EQ(callsStarting(*failing, "sync"), std::vector<std::string>{"sync INBOX"});
    EXPECT_TRUE(store->syncState().accountStatuses.at(accounts[1].id).is<AccountStatus::Idle>());
    // Unchanged statuses are not published again.
    const int before = *published;
    store->applySyncStatus(store->syncState().accountStatuses.at(accounts[1].id), accounts[1].id);
    EXPECT_EQ(*published, before);
}

// A watcher that the server turns away for now holds back the account's scheduled jobs with the
// refusal back-off; a watcher waiting for another reason leaves the scheduler alone.
TEST_F(MailStoreScheduler, AWatcherTurnedAwayHoldsBackTheAccountsJobs) {
    startWith(2);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    const std::pair<std::size_t, SyncFailureKind> cases[] = {{0, SyncFailureKind::network},
                                                             {1, SyncFailureKind::temporaryRefusal}};
    for (const auto& [index, kind] : cases) {
        auto watcher = watcherOf(MailboxRef{accounts[index].id, "INBOX"});
        ASSERT_TRUE(watcher) << index;
        watcher->failureKind = kind;
        watcher->callbacks.onState(MailboxWatcher::WaitingToRetry{"Too many connections"});
    }
    settle();
    EXPECT_FALSE(store->syncState().accountStatuses.at(accounts[0].id).is<AccountStatus::Retrying>());
    const auto* retrying =
        store->syncState().accountStatuses.at(accounts[1].id).as<AccountStatus::Retrying>();
    ASSERT_TRUE(retrying);
    EXPECT_EQ(retrying->at, clock->now() + std::chrono::seconds(120));
    takeWork();
    SyncRequest request;
    ASSERT_TRUE(store->syncJobs(request));
    settle();
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>{{"sync INBOX"}, {}}));
    advance(std::chrono::seconds(120));
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>{{}, {"sync INBOX"}}));
}

// The unified inbox's syncing flag belongs to the newest unified sync: a second one started
// while the first runs keeps it up until its own jobs are done; once a real mailbox is opened the
// flag is that mailbox's refresh's.
TEST_F(MailStoreScheduler, TheUnifiedSyncingFlagFollowsTheNewestSyncAndLeavesARealMailboxAlone) {
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = std::chrono::seconds(5);
    };
    startWith(2);
    for (const auto& account : accounts)
        store->setMailboxes(account.id,
                            {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSelectedMailbox(MailboxRef::allInboxes());
    advance(std::chrono::seconds(30));
    ASSERT_FALSE(store->isSyncing());

    store->resyncAll(0);
    settle();
    EXPECT_TRUE(store->isSyncing());
    advance(std::chrono::seconds(1));
    store->resyncAll(0);  // the inbox jobs run: the new ones queue behind them
    advance(std::chrono::seconds(5));
    EXPECT_TRUE(store->isSyncing());  // the first sync's jobs are done, the second's are not
    advance(std::chrono::seconds(10));
    EXPECT_FALSE(store->isSyncing());

    store->resyncAll(0);
    advance(std::chrono::seconds(1));
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "Archive"});
    settle();
    ASSERT_TRUE(store->isSyncing());  // the Archive's own refresh
    advance(std::chrono::milliseconds(4500));
    // The scheduler is idle again while the Archive still loads.
    EXPECT_TRUE(store->isSyncing());
    advance(std::chrono::seconds(2));
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(MailStoreScheduler, FailuresBecomeOneIssuePerAccount) {
    startWith(1);
    const auto& id = accounts[0].id;
    const auto published = countActivity();
    struct Case {
        const char* name;
        StoreSession::Error error;
    } ignored[] = {
        {"cancelled", StoreSession::Error{TransportError{std::make_error_code(std::errc::operation_canceled)}}},
        {"login", loginFailure("No.")},
        {"refusal", StoreSession::Error{TransportError{MailError::temporarilyRefused("Later")}}},
    };
    for (const auto& c : ignored) {
        store->reportSyncFailure(c.error, id);
        EXPECT_FALSE(store->syncState().accountIssues.contains(id)) << c.name;
    }
    EXPECT_EQ(*published, 0);
    store->reportSyncFailure(connectionReset(), id);
    store->reportSyncFailure(connectionReset(), id);
    EXPECT_EQ(*published, 1);
    ASSERT_TRUE(store->syncState().accountIssues.contains(id));
    EXPECT_NE(store->syncState().accountIssues.at(id).status, "Offline");

    store->networkChanged(false, false);
    store->reportSyncFailure(refusal("No such message"), id);
    EXPECT_EQ(store->syncState().accountIssues.at(id).status, "Offline");
    store->clearAccountIssue(id);
    const int cleared = *published;
    store->clearAccountIssue(id);
    EXPECT_EQ(*published, cleared);
}

TEST_F(MailStoreScheduler, HousekeepingClosesIdleWorkButSparesTheSelectedAccount) {
    startWith(3);
    store->setSelectedMailbox(MailboxRef{accounts[0].id, "INBOX"});
    settle();
    store->startHousekeeping();  // a second start leaves one loop
    const auto paused = sessionOf(accounts[2].id);
    store->syncState().pausedAccounts.insert(accounts[2].id);
    for (const auto& session : createdSessions) session->calls.clear();
    advance(std::chrono::seconds(119));
    EXPECT_TRUE(callsStarting(*sessionOf(accounts[1].id), "closeIfIdle").empty());
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(callsStarting(*sessionOf(accounts[0].id), "closeIfIdle").empty());
    EXPECT_EQ(callsStarting(*sessionOf(accounts[1].id), "closeIfIdle"), std::vector<std::string>{"closeIfIdle 300"});
    // A paused account's session goes even when it was just used.
    EXPECT_FALSE(store->sessions().contains(accounts[2].id));
    EXPECT_EQ(paused->disconnects, 1);

    // With the unified inbox selected nobody is spared.
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    for (const auto& session : createdSessions) session->calls.clear();
    advance(std::chrono::seconds(120));
    EXPECT_EQ(callsStarting(*sessionOf(accounts[0].id), "closeIfIdle").size(), 1u);
}

TEST_F(MailStoreScheduler, AnotherNetworkReconnectsEverySession) {
    startWith(2);
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    ASSERT_TRUE(networkPath);
    store->reportSyncFailure(connectionReset(), accounts[0].id);
    networkPath(true, "wlan0|192.168.1.1");
    settle();
    EXPECT_TRUE(store->syncState().isOnline);
    EXPECT_TRUE(store->syncState().accountIssues.contains(accounts[0].id));

    // Offline once its report has held for 2 s; the issues stay.
    networkPath(false, "|");
    advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(store->syncState().isOnline);
    advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(store->syncState().isOnline);
    EXPECT_EQ(store->syncStatus(accounts[1].id), AccountStatus::offline());
    EXPECT_TRUE(store->syncState().accountIssues.contains(accounts[0].id));

    networkPath(true, "wlan0|192.168.1.1");
    advance(std::chrono::seconds(2));
    EXPECT_TRUE(store->syncState().isOnline);
    EXPECT_TRUE(store->syncState().accountIssues.empty());
    advance(std::chrono::seconds(3));  // the resync's spread

    // From Wi-Fi to a cable while online: every session hears of it and everything syncs again.
    takeWork();
    for (const auto& account : accounts) sessionOf(account.id)->calls.clear();
    networkPath(true, "eth0|10.0.0.1");
    advance(std::chrono::seconds(2));
    for (const auto& account : accounts)
        EXPECT_EQ(callsStarting(*sessionOf(account.id), "networkDidChange").size(), 1u);
    advance(std::chrono::seconds(3));
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>{{"sync INBOX", "mailboxes"}, {"sync INBOX", "mailboxes"}}));
    // The same path again says nothing.
    networkPath(true, "eth0|10.0.0.1");
    advance(std::chrono::seconds(5));
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>{{}, {}}));
}

// A pass that finds what the store already shows announces nothing: the unified inbox is not
// merged and published again, nor the inbox lists, counts or folder lists; a pass that brings a
// message still does all of it.
TEST_F(MailStoreScheduler, AnIdlePassAnnouncesNothing) {
    startWith(2);
    const auto inbox = [](std::uint32_t newest) {
        std::vector<MessageSummary> messages;
        for (std::uint32_t uid = newest; uid >= 1; --uid)
            messages.push_back(message(uid, "INBOX", std::nullopt, uid == 1 ? std::vector<std::string>{}
                                                                            : std::vector<std::string>{"\\Seen"}));
        return MailboxSyncResult{7, messages, static_cast<std::int64_t>(newest)};
    };
    for (const auto& account : accounts) {
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        sessionOf(account.id)->syncResults["INBOX"] = inbox(3);
    }
    store->setSelectedMailbox(MailboxRef::allInboxes());
    pass();
    ASSERT_EQ(store->messages().size(), 6u);
    takeWork();
    std::map<StoreGroup, std::shared_ptr<int>> announced;
    for (const StoreGroup group : {StoreGroup::messages, StoreGroup::mailboxes}) {
        auto count = announced[group] = std::make_shared<int>(0);
        store->changed(group).connect([count] { ++*count; });
    }
    pass();
    EXPECT_EQ(takeWork(), (std::vector<std::vector<std::string>>(2, {"sync INBOX", "mailboxes"})));
    EXPECT_EQ(*announced[StoreGroup::messages], 0);
    EXPECT_EQ(*announced[StoreGroup::mailboxes], 0);

    sessionOf(accounts[1].id)->syncResults["INBOX"] = inbox(4);
    pass();
    EXPECT_EQ(store->messages().size(), 7u);
    EXPECT_GE(*announced[StoreGroup::messages], 1);
    EXPECT_GE(*announced[StoreGroup::mailboxes], 1);  // the inbox's count
}

// The inbox windows of a pass that finds nothing new leave the inbox lists as they are (the
// same storage, nothing copied in); only a changed inbox reaches its list.
TEST_F(MailStoreScheduler, AnIdlePassHandsNoInboxWindowOn) {
    accounts = {makeAccount("a0@example.test"), makeAccount("a1@example.test")};
    writeAccounts(accounts);
    for (const auto& account : accounts) givePassword(account);
    store = MailStore::create(environment());
    settle();
    for (const auto& account : accounts) {
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
        store->session(account.id);
        sessionOf(account.id)->syncResults["INBOX"] =
            MailboxSyncResult{7, {message(2, "INBOX", std::nullopt, {"\\Seen"}), message(1, "INBOX", std::nullopt)}, 2};
    }
    store->setSelectedMailbox(MailboxRef::allInboxes());
    pass();
    ASSERT_EQ(store->inboxLists().at(accounts[1].id).size(), 2u);
    const auto* kept = store->inboxLists().at(accounts[1].id).data();
    pass();
    EXPECT_EQ(store->inboxLists().at(accounts[1].id).data(), kept);

    sessionOf(accounts[1].id)->syncResults["INBOX"] = MailboxSyncResult{
        7, {message(3, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt, {"\\Seen"}), message(1, "INBOX", std::nullopt)}, 3};
    pass();
    EXPECT_EQ(store->inboxLists().at(accounts[1].id).size(), 3u);
    EXPECT_EQ(store->messages().size(), 5u);
}

TEST_F(MailStoreScheduler, NewMailIsCoalescedIntoBannersAndOneSummary) {
    startWith(1);
    std::vector<MessageSummary> five;
    for (std::uint32_t uid = 1; uid <= 5; ++uid) five.push_back(message(uid, "INBOX", accounts[0].id));
    store->offerNotifications(five, accounts[0], "INBOX");
    EXPECT_EQ(system->notices, (std::vector<std::string>{"banner INBOX 1", "banner INBOX 2", "banner INBOX 3"}));
    advance(std::chrono::milliseconds(9999));
    EXPECT_EQ(system->notices.size(), 3u);
    advance(std::chrono::milliseconds(1));
    ASSERT_EQ(system->notices.size(), 4u);
    EXPECT_EQ(system->notices[3], "summary 2 a0@example.test");

    // Codes get through at once, past the window's limit.
    system->notices.clear();
    std::vector<MessageSummary> codes;
    for (std::uint32_t uid = 10; uid < 15; ++uid)
        codes.push_back(message(uid, "INBOX", accounts[0].id, {}, "Your code is 482913"));
    store->offerNotifications(codes, accounts[0], "INBOX");
    EXPECT_EQ(system->notices.size(), 5u);
}

TEST_F(MailStoreScheduler, ALongSleepDropsHeldNoticesAndAQuietProfileHoldsAll) {
    startWith(1);
    std::vector<MessageSummary> five;
    for (std::uint32_t uid = 1; uid <= 5; ++uid) five.push_back(message(uid, "INBOX", accounts[0].id));
    struct Case {
        std::chrono::seconds slept;
        std::size_t notices;
    } cases[] = {{std::chrono::seconds(300), 4u}, {std::chrono::seconds(301), 3u}};
    for (const auto& c : cases) {
        system->notices.clear();
        store->offerNotifications(five, accounts[0], "INBOX");
        store->syncState().wentToSleepAt = clock->now() - c.slept;
        store->beginNotificationCatchUp();
        EXPECT_FALSE(store->syncState().wentToSleepAt);
        advance(std::chrono::seconds(10));
        EXPECT_EQ(system->notices.size(), c.notices) << c.slept.count();
        advance(std::chrono::seconds(200));
    }

    auto& hooks = MailStore::navigationHooks();
    const auto allowed = hooks.allowsNotifications;
    hooks.allowsNotifications = [](MailStore&, const Uuid&, Date) { return false; };
    system->notices.clear();
    store->offerNotifications({message(20, "INBOX", accounts[0].id, {}, "Your code is 482913")}, accounts[0], "INBOX");
    hooks.allowsNotifications = allowed;
    EXPECT_TRUE(system->notices.empty());
}

}  // namespace
}  // namespace corvane::testing
