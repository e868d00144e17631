// Loading mailboxes and the unified inbox, folder counts and new mail.
#include <asio/post.hpp>

#include <utility>

#include "MailStore/tests/StoreHarness.h"
#include "Organize/RuleBook.h"

namespace corvane::testing {
namespace {

class MailStoreLoading : public StoreHarness {
protected:
    void startWith(std::vector<MailAccount> accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) givePassword(account);
        start();
    }
};

TEST_F(MailStoreLoading, AFolderShowsItsCachedPageThenTheSyncedRows) {
    const auto account = makeAccount("one@example.test");
    writeLibrary(account.id, "INBOX", {message(1, "INBOX", account.id, {"\\Seen"})});
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{
            7, {message(2, "INBOX", account.id), message(1, "INBOX", account.id, {"\\Seen"})}, 2};
    };
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 5, 9)});
    startWith({account});
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "INBOX"}));
    EXPECT_EQ(store->messages().size(), 2u);
    EXPECT_FALSE(store->isSyncing());
    EXPECT_EQ(store->uidValidity().at(MailboxRef{account.id, "INBOX"}), 7u);
    // Every message is loaded, so the local flags give the unread count.
    EXPECT_EQ(store->mailboxes().at(account.id).front().unreadCount, 1);
    EXPECT_EQ(store->mailboxes().at(account.id).front().totalCount, 2);
    EXPECT_EQ(store->inboxLists().at(account.id).size(), 2u);
}

// After a sync the list is read back from the store: a full first page even when the server sent a
// smaller window, and never fewer rows than the person had already paged back to.
TEST_F(MailStoreLoading, ASyncReadsBackAtLeastAPageAndEveryRowAlreadyShown) {
    const auto account = makeAccount("one@example.test");
    std::vector<MessageSummary> stored;
    for (std::uint32_t uid = 1; uid <= 450; ++uid) stored.push_back(message(uid, "INBOX", account.id, {"\\Seen"}));
    writeLibrary(account.id, "INBOX", stored);
    const std::vector<MessageSummary> window(stored.end() - 200, stored.end());
    prepareSession = [&](FakeSession& session) { session.syncResults["INBOX"] = MailboxSyncResult{7, window, 450}; };
    startWith({account});
    ASSERT_EQ(store->messages().size(), 300u);

    store->loadOlder();
    settle();
    ASSERT_EQ(store->messages().size(), 450u);
    store->refreshSelected();
    settle();
    EXPECT_EQ(store->messages().size(), 450u);
    std::set<std::uint32_t> uids;
    for (const auto& row : store->messages()) uids.insert(row.uid);
    EXPECT_EQ(uids.size(), 450u);
}

TEST_F(MailStoreLoading, APartialWindowAsksTheServerForTheUnreadCount) {
    const auto account = makeAccount("one@example.test");
    std::vector<MessageSummary> window;
    for (std::uint32_t uid = 1; uid <= 3; ++uid) window.push_back(message(uid, "Big", account.id));
    prepareSession = [&](FakeSession& session) {
        session.syncResults["Big"] = MailboxSyncResult{7, window, 5000};
        session.statusAnswer = MailboxStatusInfo{5000, 42, 0};
    };
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Big", std::nullopt, 11, 0)});
    store->setSelectedMailbox(MailboxRef{account.id, "Big"});
    settle();
    const auto& big = store->mailboxes().at(account.id)[1];
    EXPECT_EQ(big.totalCount, 5000);
    EXPECT_EQ(big.unreadCount, 42);
    // A sync of a folder that is not an inbox never reaches the new-mail steps.
    EXPECT_TRUE(system->notices.empty());
}

TEST_F(MailStoreLoading, ASyncLeftBehindByANewSelectionStillStoresWhatItFetched) {
    const auto account = makeAccount("one@example.test");
    const auto older = message(1, "INBOX", account.id, {"\\Seen"});
    writeLibrary(account.id, "INBOX", {older});
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{7, {older}, 1};
    };
    startWith({account});
    ASSERT_EQ(store->messages().size(), 1u);
    auto session = sessionOf(account.id);
    session->clock = clock;
    session->delay = std::chrono::seconds(1);
    session->syncResults["INBOX"] = MailboxSyncResult{7, {message(2, "INBOX", account.id), older}, 2};
    store->refreshSelected();
    settle();
    store->setSelectedMailbox(MailboxRef{account.id, "Other"});  // its sync replaces the inbox's
    advance(std::chrono::seconds(3));
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();  // the stored page; this mailbox's new sync is still on its way
    EXPECT_EQ(store->messages().size(), 2u);
    EXPECT_EQ(std::count(session->calls.begin(), session->calls.end(), "interrupted"), 0);
}

// The inbox's own list follows a sync the selection left behind, so what reads it (the Screener
// among others) sees the new mail before the inbox is shown again.
TEST_F(MailStoreLoading, ASyncLeftBehindStillRefreshesTheInboxList) {
    const auto account = makeAccount("one@example.test");
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = std::chrono::seconds(1);
        session.syncResults["INBOX"] = MailboxSyncResult{7, {message(1, "INBOX", account.id)}, 1};
    };
    startWith({account});
    store->setSelectedMailbox(MailboxRef::screener());  // before the first sync of the inbox lands
    advance(std::chrono::seconds(3));
    ASSERT_TRUE(store->inboxLists().contains(account.id));
    EXPECT_EQ(store->inboxLists().at(account.id).size(), 1u);
}

TEST_F(MailStoreLoading, LateResultsForAnEarlierSelectionAreDropped) {
    const auto account = makeAccount("one@example.test");
    prepareSession = [&](FakeSession& session) {
        session.syncResults["Slow"] = MailboxSyncResult{9, {message(4, "Slow", account.id)}, 1};
    };
    startWith({account});
    store->setSelectedMailbox(MailboxRef{account.id, "Slow"});
    store->setSelectedMailbox(MailboxRef::outbox());  // before any task ran
    settle();
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FALSE(store->isSyncing());
    EXPECT_FALSE(store->uidValidity().contains(MailboxRef{account.id, "Slow"}));
}

TEST_F(MailStoreLoading, TheUnifiedInboxMergesEveryAccountsCachedInbox) {
    const auto first = makeAccount("one@example.test");
    const auto second = makeAccount("two@example.test");
    writeLibrary(first.id, "INBOX", {message(1, "INBOX", first.id)});
    writeLibrary(second.id, "INBOX", {message(2, "INBOX", second.id), message(3, "INBOX", second.id)});
    // The servers hold what the stores hold.
    prepareSession = [&](FakeSession& session) {
        if (session.account.id == first.id)
            session.syncResults["INBOX"] = MailboxSyncResult{7, {message(1, "INBOX", first.id)}, 1};
        else
            session.syncResults["INBOX"] =
                MailboxSyncResult{7, {message(2, "INBOX", second.id), message(3, "INBOX", second.id)}, 2};
    };
    startWith({first, second});
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->messages().size(), 3u);
    EXPECT_EQ(store->unifiedSources().size(), 2u);
    // The refresh asks the scheduler for every inbox; the flag falls once it is idle.
    EXPECT_FALSE(callsStarting(*sessionOf(first.id), "sync INBOX").empty());
    EXPECT_FALSE(callsStarting(*sessionOf(second.id), "sync INBOX").empty());
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(MailStoreLoading, AFlagSetInTheUnifiedInboxOrTheSnoozedFolderReachesTheAccountsInboxAndItsStore) {
    // Marked read in the unified inbox, a message must be read in its account's own inbox too:
    // the inbox list and the stored inbox the account's view is read from.
    const auto first = makeAccount("one@example.test");
    const auto second = makeAccount("two@example.test");
    writeLibrary(first.id, "INBOX", {message(1, "INBOX", first.id)});
    writeLibrary(second.id, "INBOX", {message(2, "INBOX", second.id)});
    prepareSession = [&](FakeSession& session) {
        const bool isFirst = session.account.id == first.id;
        session.syncResults["INBOX"] =
            MailboxSyncResult{7, {message(isFirst ? 1 : 2, "INBOX", isFirst ? first.id : second.id)}, 1};
    };
    startWith({first, second});
    ASSERT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    const auto stored = [&](const Uuid& account, std::uint32_t uid) -> std::optional<MessageSummary> {
        std::optional<CachedMailbox> snapshot;
        asio::co_spawn(context, store->library().mailboxSnapshot(account, "INBOX", 300),
                       [&](std::exception_ptr, std::optional<CachedMailbox> read) { snapshot = std::move(read); });
        settle();
        if (snapshot)
            for (const auto& m : snapshot->messages)
                if (m.uid == uid) return m;
        return std::nullopt;
    };
    const auto listed = [&](const Uuid& account, std::uint32_t uid) -> std::optional<MessageSummary> {
        for (const auto& m : store->inboxLists().at(account))
            if (m.uid == uid) return m;
        return std::nullopt;
    };
    std::string unified;
    for (const auto& m : store->messages())
        if (m.uid == 1) unified = m.id();
    ASSERT_FALSE(unified.empty());
    store->setFlag("\\Seen", true, {unified});
    settle();
    ASSERT_TRUE(listed(first.id, 1));
    EXPECT_TRUE(listed(first.id, 1)->isSeen());
    ASSERT_TRUE(stored(first.id, 1));
    EXPECT_TRUE(stored(first.id, 1)->isSeen());
    EXPECT_FALSE(listed(second.id, 2)->isSeen());

    // The Snoozed folder is made of inbox messages, which carry no account of their own.
    SnoozeBook book;
    ASSERT_TRUE(book.snooze(message(2, "INBOX", std::nullopt), clock->now() + std::chrono::hours(2), clock->now()));
    store->setSnoozeBook(second.id, book);
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::snoozed));
    settle();
    ASSERT_EQ(store->messages().size(), 1u);
    store->setFlag("\\Flagged", true, {store->messages()[0].id()});
    settle();
    EXPECT_TRUE(listed(second.id, 2)->isFlagged());
    ASSERT_TRUE(stored(second.id, 2));
    EXPECT_TRUE(stored(second.id, 2)->isFlagged());
}

TEST_F(MailStoreLoading, WithNoAccountsTheUnifiedInboxEndsEmptyAndIdle) {
    start();
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    EXPECT_TRUE(store->messages().empty());
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(MailStoreLoading, NewInboxMailIsOfferedOnlyWhenItIsNewUnseenAndNotADraft) {
    const auto account = makeAccount("one@example.test");
    writeLibrary(account.id, "INBOX", {message(10, "INBOX", account.id, {"\\Seen"})});
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{
            7,
            {message(13, "INBOX", account.id, {"\\Draft"}), message(12, "INBOX", account.id, {"\\Seen"}),
             message(11, "INBOX", account.id), message(10, "INBOX", account.id, {"\\Seen"})},
            4};
    };
    startWith({account});
    EXPECT_EQ(system->notices, std::vector<std::string>{"banner INBOX 11"});
}

// Asking for new mail again restarts the inbox's load. A load stopped after its write landed but
// before it handed its new mail on leaves that mail to the load that replaced it, whose snapshot
// already holds it: the rules and the notice still see it, once.
TEST_F(MailStoreLoading, NewMailOfALoadStoppedAfterItsWriteReachesTheRulesAndTheNoticeOnce) {
    const auto account = makeAccount("one@example.test");
    const auto older = message(10, "INBOX", account.id, {"\\Seen"});
    writeLibrary(account.id, "INBOX", {older});
    prepareSession = [&](FakeSession& session) { session.syncResults["INBOX"] = MailboxSyncResult{7, {older}, 1}; };
    startWith({account});
    MailRule flagging;
    flagging.id = Uuid::random();
    flagging.name = "Flag";
    flagging.conditions.conditions = {
        MailCondition(Uuid::random(), ConditionField::subject, ConditionOperator::contains, "Hello")};
    flagging.actions = {RuleAction{RuleAction::Flag{}}};
    store->saveRule(flagging);
    ASSERT_TRUE(system->notices.empty());

    auto session = sessionOf(account.id);
    session->clock = clock;
    session->delay = std::chrono::seconds(1);
    session->syncResults["INBOX"] = MailboxSyncResult{7, {message(11, "INBOX", account.id), older}, 2};
    bool restart = true;
    session->answering = [&] {
        if (!std::exchange(restart, false)) return;
        // Runs once the load has issued its write and waits for its rows.
        asio::post(context, [&] { store->refreshSelected(); });
    };
    store->refreshSelected();
    advance(std::chrono::seconds(1));  // the first load answers, writes and is replaced
    ASSERT_FALSE(restart);
    advance(std::chrono::seconds(2));  // the load replacing it ends
    store->refreshSelected();          // a further check finds nothing new
    advance(std::chrono::seconds(2));
    EXPECT_EQ(callsStarting(*session, "store"), std::vector<std::string>{"store INBOX +\\Flagged 11"});
    EXPECT_EQ(system->notices, std::vector<std::string>{"banner INBOX 11"});
}

TEST_F(MailStoreLoading, AResetMailboxOffersNothing) {
    const auto account = makeAccount("one@example.test");
    writeLibrary(account.id, "INBOX", {message(10, "INBOX", account.id, {"\\Seen"})}, 7);
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{8, {message(11, "INBOX", account.id)}, 1};  // new UIDVALIDITY
    };
    startWith({account});
    EXPECT_TRUE(system->notices.empty());
}

TEST_F(MailStoreLoading, WithNotificationsOffNothingIsOffered) {
    const auto account = makeAccount("one@example.test");
    writeLibrary(account.id, "INBOX", {message(10, "INBOX", account.id, {"\\Seen"})});
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{7, {message(11, "INBOX", account.id)}, 2};
    };
    ASSERT_TRUE(defaults->set("notificationsEnabled", false));
    startWith({account});
    EXPECT_TRUE(system->notices.empty());
    EXPECT_EQ(store->messages().size(), 2u);
}

TEST_F(MailStoreLoading, AFailedLoginMarksThePasswordNeededAndBlocksTheAccount) {
    const auto account = makeAccount("one@example.test");
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = std::unexpected(loginFailure("Wrong password."));
    };
    startWith({account});
    EXPECT_EQ(store->passwordStates().at(account.id), PasswordState::needed("Wrong password."));
    EXPECT_FALSE(store->sessions().contains(account.id));
    EXPECT_TRUE(store->watchers().empty());
    EXPECT_EQ(store->syncState().accountStatuses.at(account.id), AccountStatus::needsPassword("Wrong password."));
    EXPECT_FALSE(store->isSyncing());
}

// Trying the keyring again: a password the store still holds signs in again without asking the
// keyring; one the keyring lacked at start is read anew once it is there.
TEST_F(MailStoreLoading, TryingTheKeyringAgainSignsInWithTheHeldOrTheNewlyStoredPassword) {
    const auto refused = makeAccount("one@example.test");
    const auto missing = makeAccount("two@example.test");
    bool wrongPassword = true;
    prepareSession = [&](FakeSession& session) {
        if (session.account.id == refused.id && wrongPassword)
            session.syncResults["INBOX"] = std::unexpected(loginFailure("Wrong password."));
    };
    writeAccounts({refused, missing});
    givePassword(refused);
    start();
    ASSERT_EQ(store->passwordStates().at(refused.id), PasswordState::needed("Wrong password."));
    ASSERT_TRUE(store->passwordStates().at(missing.id).isNeeded());
    ASSERT_FALSE(store->sessions().contains(missing.id));

    wrongPassword = false;
    const auto readsBefore = keychain->reads.size();
    store->retryKeychain(refused.id);
    settle();
    EXPECT_EQ(store->passwordStates().at(refused.id), PasswordState::available());
    EXPECT_TRUE(store->sessions().contains(refused.id));

    givePassword(missing);
    store->retryKeychain(missing.id);
    settle();
    EXPECT_EQ(store->passwordStates().at(missing.id), PasswordState::available());
    EXPECT_TRUE(store->sessions().contains(missing.id));
    EXPECT_EQ(keychain->reads.size(), readsBefore + 1);  // only the missing password was read
}

// A count the server gave before it had a read marked here meanwhile doesn't take the mark back,
// whichever way the count came.
TEST_F(MailStoreLoading, ACountAskedBeforeAReadMarkKeepsTheMark) {
    const auto account = makeAccount("one@example.test");
    startWith({account});
    auto fake = sessionOf(account.id);
    fake->serverFolders = std::vector<Mailbox>{folder("INBOX", SpecialUse::inbox, 30, 40)};
    fake->countsAnswer = std::map<std::string, MailboxStatusInfo>{{"INBOX", MailboxStatusInfo{40, 30, 0}}};
    const std::vector<std::pair<const char*, std::function<asio::awaitable<void>()>>> cases{
        {"the folder list",
         [&]() -> asio::awaitable<void> {
             auto listing = store->refreshFolders(account.id);
             co_await std::move(listing);
         }},
        {"a count refresh",
         [&]() -> asio::awaitable<void> {
             auto counting = store->refreshCounts(account.id, {"INBOX"});
             co_await std::move(counting);
         }},
    };
    for (const auto& [name, refresh] : cases) {
        SCOPED_TRACE(name);
        advance(std::chrono::seconds(1));
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 30, 40)});
        store->setMessages({message(1, "INBOX", account.id, {}, "Hello")});
        const std::string id = store->messages()[0].id();
        fake->countsAnswering = [&] { store->setFlag("\\Seen", true, {id}); };
        StoreTask::spawn(context.get_executor(), [&refresh](TaskHandle) -> asio::awaitable<void> {
            auto refreshing = refresh();
            co_await std::move(refreshing);
        });
        settle();
        fake->countsAnswering = nullptr;
        EXPECT_TRUE(store->messages()[0].isSeen());
        EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 29);
    }
}

TEST_F(MailStoreLoading, StatusSweepsChangeOnlyDifferingFolders) {
    const auto account = makeAccount("one@example.test");
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 1, 5), folder("Sent", SpecialUse::sent, 0, 3)});
    const auto badges = system->badges.size();
    store->applyMailboxStatuses({{"INBOX", MailboxStatusInfo{5, 1, 0}}}, account.id, clock->now());
    EXPECT_EQ(system->badges.size(), badges);  // nothing changed, nothing stored
    store->applyMailboxStatuses({{"INBOX", MailboxStatusInfo{6, 2, 0}}, {"Gone", MailboxStatusInfo{1, 1, 0}}},
                                account.id, clock->now());
    EXPECT_EQ(store->mailboxes().at(account.id)[0].unreadCount, 2);
    EXPECT_EQ(store->mailboxes().at(account.id)[0].totalCount, 6);
    EXPECT_EQ(system->badges.back(), "2");
}

}  // namespace
}  // namespace corvane::testing
