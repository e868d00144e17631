// Paging back, the profile's accounts, flag refreshes and unified folders, in virtual time.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/SnoozeStore.h"
#include "Support/Json.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

std::vector<MessageSummary> summariesRun(std::uint32_t first, std::uint32_t last, const std::string& mailbox,
                                         const std::optional<Uuid>& account) {
    std::vector<MessageSummary> messages;
    // Newer by UID, as a server appends.
    for (std::uint32_t uid = last; uid >= first; --uid) {
        messages.push_back(message(uid, mailbox, account));
        messages.back().date = VirtualClock::defaultStart() - std::chrono::hours(100000 - uid);
    }
    return messages;
}

std::vector<std::uint32_t> uidsOf(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    for (const auto& summary : messages) uids.push_back(summary.uid);
    return uids;
}

std::size_t count(const std::vector<std::string>& calls, std::string_view prefix) {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
}

// A fake whose older pages follow the UID asked below, as a server's would.
class PagingSession : public FakeSession {
public:
    using FakeSession::FakeSession;
    std::uint32_t top = 0;
    std::optional<asio::any_io_executor> own;  // the session's own executor, when it has one
    std::optional<asio::any_io_executor> executor() const override { return own; }
    Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> below, int limit) override {
        calls.push_back("older " + mailbox + " " + (below ? std::to_string(*below) : "-"));
        if (!co_await serverTime()) co_return std::unexpected(refusal("interrupted"));
        const std::uint32_t start = below ? *below - 1 : top;
        const std::uint32_t end = start > static_cast<std::uint32_t>(limit) ? start - static_cast<std::uint32_t>(limit) + 1 : 1;
        OlderMessagesResult result{7, start >= 1 ? summariesRun(end, start, mailbox, std::nullopt) : std::vector<MessageSummary>{},
                                   end > 1};
        co_return result;
    }
};

class MailStoreLists : public StoreHarness {
protected:
    void startWith(std::vector<MailAccount> accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) givePassword(account);
        start();
    }
    // Starts with the account's Inbox holding one message, UID 1; that Inbox.
    MailboxRef startWithOneMessage(const MailAccount& account) {
        prepareSession = [account](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, {message(1, "INBOX", account.id)}, 1};
        };
        startWith({account});
        return MailboxRef{account.id, "INBOX"};
    }
    // Starts with the account's INBOX of `top` messages on a paging server, the newest `held` of
    // them in the store; with a delay every server answer takes that long; with `own` the session
    // has that executor of its own.
    void startPaging(const MailAccount& account, std::uint32_t top, std::uint32_t held,
                     Clock::Duration delay = {}, std::optional<asio::any_io_executor> own = std::nullopt) {
        writeLibrary(account.id, "INBOX", summariesRun(top - held + 1, top, "INBOX", std::nullopt));
        writeAccounts({account});
        givePassword(account);
        auto env = environment();
        env.makeSession = [this, account, top, held, delay, own](
                              const MailAccount& owner, CredentialProvider) -> std::shared_ptr<StoreSession> {
            server = std::make_shared<PagingSession>(owner);
            server->top = top;
            server->own = own;
            if (delay != Clock::Duration{}) {
                server->clock = clock;
                server->delay = delay;
            }
            server->syncResults["INBOX"] = MailboxSyncResult{7, summariesRun(top - held + 1, top, "INBOX", account.id), top};
            return server;
        };
        store = MailStore::create(env);
        settle();
    }
    // The older pages asked of the server so far, in order.
    std::vector<std::string> olderAsks() const {
        std::vector<std::string> calls;
        for (const auto& call : server->calls)
            if (call.starts_with("older ")) calls.push_back(call);
        return calls;
    }
    std::shared_ptr<PagingSession> server;
};

TEST_F(MailStoreLists, PagingBackReachesTheWholeMailboxAndAsksEachServerPageOnceWhileThePreviousIsWritten) {
    const auto account = makeAccount("one@example.test");
    // The store holds the newest 100 of 1000 messages.
    startPaging(account, 1000, 100);
    ASSERT_EQ(store->messages().size(), 100u);

    store->loadOlder();
    settle();
    ASSERT_TRUE(server);
    // The next page was asked while this one went into the store.
    EXPECT_EQ(count(server->calls, "older INBOX 601"), 1u);
    int loads = 1;
    while (store->canLoadOlder() && loads < 10) {
        store->loadOlder();
        settle();
        ++loads;
        EXPECT_FALSE(store->isLoadingOlder());
    }
    ASSERT_TRUE(server);
    const auto uids = uidsOf(store->messages());
    ASSERT_EQ(uids.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(uids.rbegin(), uids.rend()));
    EXPECT_TRUE(store->olderExhausted().contains(MailboxRef{account.id, "INBOX"}));
    // Each page asked once, the next one while the previous was written, and the last ask finds
    // nothing below UID 1.
    std::vector<std::string> asked;
    for (const auto& call : server->calls)
        if (call.starts_with("older ")) asked.push_back(call);
    EXPECT_EQ(asked, (std::vector<std::string>{"older INBOX 901", "older INBOX 601", "older INBOX 301",
                                               "older INBOX 1"}));
}

// The server is kept busy while pages are written and shown: each page is asked as soon as the
// one before it answers, never more than two ahead of the list.
TEST_F(MailStoreLists, PagingBackAsksUpToTwoPagesAheadEachAsSoonAsTheOneBeforeAnswers) {
    const auto account = makeAccount("one@example.test");
    startPaging(account, 1500, 300, 1s);
    advance(1s);
    ASSERT_TRUE(server);
    ASSERT_EQ(store->messages().size(), 300u);
    const auto asked = [&] { return olderAsks(); };

    store->loadOlder();
    advance(1s);
    ASSERT_FALSE(store->isLoadingOlder());
    ASSERT_EQ(store->messages().size(), 600u);
    // While the list shows it, the next page answers and the one after it is asked at once; a
    // third waits until the list takes one.
    advance(5s);
    EXPECT_EQ(asked(), (std::vector<std::string>{"older INBOX 1201", "older INBOX 901", "older INBOX 601"}));

    // The next page has answered: it shows without waiting for the server.
    store->loadOlder();
    settle();
    EXPECT_FALSE(store->isLoadingOlder());
    EXPECT_EQ(store->messages().size(), 900u);
    EXPECT_EQ(asked().size(), 4u);

    for (int loads = 0; store->canLoadOlder() && loads < 10; ++loads) {
        store->loadOlder();
        advance(1s);
    }
    const auto uids = uidsOf(store->messages());
    ASSERT_EQ(uids.size(), 1500u);
    EXPECT_TRUE(std::is_sorted(uids.rbegin(), uids.rend()));
    EXPECT_EQ(asked(), (std::vector<std::string>{"older INBOX 1201", "older INBOX 901", "older INBOX 601",
                                                 "older INBOX 301", "older INBOX 1"}));
}

// With a session that has an executor of its own, the pages asked ahead follow each other there:
// an answer asks the next page while the main executor does nothing.
TEST_F(MailStoreLists, PagesAskedAheadFollowEachOtherOnTheSessionsOwnExecutor) {
    const auto account = makeAccount("one@example.test");
    asio::io_context sessionLoop;
    const auto onSession = [&] {
        sessionLoop.poll();
        sessionLoop.restart();
    };
    startPaging(account, 1500, 300, {}, sessionLoop.get_executor());
    ASSERT_TRUE(server);
    const auto asked = [&] { return olderAsks(); };

    store->loadOlder();
    settle();
    ASSERT_EQ(store->messages().size(), 600u);
    EXPECT_EQ(asked(), (std::vector<std::string>{"older INBOX 1201"}));
    // Only the session's executor runs: the next page answers and asks the one after it.
    onSession();
    EXPECT_EQ(asked(), (std::vector<std::string>{"older INBOX 1201", "older INBOX 901", "older INBOX 601"}));

    for (int loads = 0; store->canLoadOlder() && loads < 10; ++loads) {
        store->loadOlder();
        for (int turn = 0; turn < 5; ++turn) {
            settle();
            onSession();
        }
    }
    const auto uids = uidsOf(store->messages());
    ASSERT_EQ(uids.size(), 1500u);
    EXPECT_TRUE(std::is_sorted(uids.rbegin(), uids.rend()));
    EXPECT_EQ(asked(), (std::vector<std::string>{"older INBOX 1201", "older INBOX 901", "older INBOX 601",
                                                 "older INBOX 301", "older INBOX 1"}));
}

// What a page adds to the list is what the store holds below the list once the page is written,
// also when another write lands while the page is asked of the server: a stored message the
// server didn't send (it takes its place among the page's, the oldest of them waits for the next
// page), or a new UIDVALIDITY that keeps the page's messages out of the store.
TEST_F(MailStoreLists, APageShowsWhatTheStoreHoldsAfterItsWriteWhenAnotherWriteLandsMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(MessageLibrary&, const Uuid&, Date)> change;
        std::size_t added;
    };
    const std::vector<Case> cases = {
        {"a message below the list stored meanwhile",
         [](MessageLibrary& library, const Uuid& account, Date below) {
             auto stray = message(5, "INBOX", std::nullopt);
             stray.date = below - std::chrono::seconds(30);
             library.storeMessages({stray}, 7, account, "INBOX");
         },
         300},
        {"the mailbox synced under a new UIDVALIDITY meanwhile",
         [](MessageLibrary& library, const Uuid& account, Date) {
             library.applySyncWrite(
                 MailboxSyncWrite{"INBOX", 8, summariesRun(1500, 1500, "INBOX", std::nullopt), std::nullopt, 1},
                 account);
         },
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto account = makeAccount("one@example.test");
        startPaging(account, 1500, 300, 1s);
        advance(1s);
        ASSERT_EQ(store->messages().size(), 300u);
        const PageCursor cursor(store->messages().back());

        store->loadOlder();
        settle();
        ASSERT_TRUE(store->isLoadingOlder());
        test.change(store->library(), account.id, store->messages().back().date);
        advance(1s);
        ASSERT_FALSE(store->isLoadingOlder());

        std::optional<MessagePage> reread;
        auto read = [&]() -> asio::awaitable<void> {
            auto page = store->library().page(account.id, "INBOX", cursor, 300);
            reread = co_await std::move(page);
        };
        asio::co_spawn(context, std::move(read), asio::detached);
        ASSERT_TRUE(runUntil([&] { return reread.has_value(); }));
        const std::vector<MessageSummary> added(store->messages().begin() + 300, store->messages().end());
        EXPECT_EQ(added.size(), test.added);
        EXPECT_EQ(uidsOf(added), uidsOf(reread->messages));
        store.reset();
        settle();
        std::filesystem::remove_all(support());
    }
}

TEST_F(MailStoreLists, AFullStorePageNeedsNoServerAndAShortOneAsksIt) {
    const auto account = makeAccount("one@example.test");
    // Shown: the newest message; older in the store: 300 in Full, 299 in Short.
    writeLibrary(account.id, "Full", summariesRun(1, 301, "Full", std::nullopt));
    writeLibrary(account.id, "Short", summariesRun(1, 300, "Short", std::nullopt));
    prepareSession = [&](FakeSession& session) {
        session.syncResults["Full"] = MailboxSyncResult{7, summariesRun(301, 301, "Full", account.id), 301};
        session.syncResults["Short"] = MailboxSyncResult{7, summariesRun(300, 300, "Short", account.id), 300};
    };
    startWith({account});
    for (const auto& [box, serverCalls] : {std::pair<std::string, std::size_t>{"Full", 0}, {"Short", 1}}) {
        SCOPED_TRACE(box);
        store->setSelectedMailbox(MailboxRef{account.id, box});
        settle();
        auto session = sessionOf(account.id);
        ASSERT_TRUE(session);
        session->calls.clear();
        // A first page that shows only the newest message.
        store->setMessages({store->messages().front()});
        store->loadOlder();
        settle();
        EXPECT_EQ(count(session->calls, "older "), serverCalls);
        EXPECT_EQ(store->messages().size(), box == "Full" ? 301u : 300u);
    }
}

TEST_F(MailStoreLists, ASwitchWhileAnOlderPageLoadsAppendsNothingAndMarksNothingExhausted) {
    const auto account = makeAccount("one@example.test");
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = 5s;
        session.syncResults["A"] = MailboxSyncResult{7, {message(10, "A", account.id)}, 1};
    };
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("A", std::nullopt), folder("B", std::nullopt)});
    store->setSelectedMailbox(MailboxRef{account.id, "A"});
    advance(6s);
    ASSERT_EQ(store->messages().size(), 1u);
    store->loadOlder();
    settle();
    EXPECT_TRUE(store->isLoadingOlder());
    store->setSelectedMailbox(MailboxRef{account.id, "B"});
    advance(20s);
    EXPECT_FALSE(store->isLoadingOlder());
    EXPECT_TRUE(store->messages().empty());
    EXPECT_TRUE(store->olderExhausted().empty());
    EXPECT_TRUE(store->canLoadOlder());
}

// The server's flags land only under the UIDVALIDITY the store holds for the mailbox: after a
// reset the same UIDs name other messages.
TEST_F(MailStoreLists, FlagsFromIdleLandOnlyUnderTheHeldUidValidity) {
    struct Case {
        std::uint32_t serverValidity;
        bool applied;
    };
    for (const Case& row : {Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(row.serverValidity);
        store.reset();
        const auto account = makeAccount("one@example.test");
        prepareSession = [&](FakeSession& session) {
            session.syncResults["INBOX"] =
                MailboxSyncResult{7, {message(2, "INBOX", account.id), message(1, "INBOX", account.id)}, 2};
            session.flagAnswers["INBOX"] = MailboxFlags{row.serverValidity, {{2, {"\\Seen", "\\Deleted"}}, {1, {"\\Flagged"}}}};
        };
        startWith({account});
        const MailboxRef inbox{account.id, "INBOX"};
        ASSERT_EQ(store->uidValidity().at(inbox), 7u);
        ASSERT_EQ(store->messages().size(), 2u);
        store->scheduleFlagRefresh(inbox);
        advance(3s);
        ASSERT_EQ(count(sessionOf(account.id)->calls, "flags INBOX 1 2"), 1u);
        // Message 1 is the newer one.
        if (row.applied) {
            ASSERT_EQ(uidsOf(store->messages()), std::vector<std::uint32_t>{1});
        } else {
            ASSERT_EQ(uidsOf(store->messages()), (std::vector<std::uint32_t>{1, 2}));
        }
        EXPECT_EQ(store->messages()[0].isFlagged(), row.applied);
    }
}

TEST_F(MailStoreLists, AFlagRefreshThatReachesTheServerClearsTheAccountsIssueWhereTheSidebarHearsIt) {
    const auto account = makeAccount("one@example.test");
    prepareSession = [&](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{7, {message(1, "INBOX", account.id)}, 1};
        session.flagAnswers["INBOX"] = std::unexpected(refusal("the server is busy"));
    };
    startWith({account});
    const MailboxRef inbox{account.id, "INBOX"};
    store->scheduleFlagRefresh(inbox);
    advance(3s);
    ASSERT_TRUE(store->syncState().accountIssues.contains(account.id));

    sessionOf(account.id)->flagAnswers["INBOX"] = MailboxFlags{7, {{1, {"\\Seen"}}}};
    int heard = 0;
    [[maybe_unused]] const auto token = store->changed(StoreGroup::activity).connect([&] {
        if (!store->syncState().accountIssues.contains(account.id)) ++heard;
    });
    store->scheduleFlagRefresh(inbox);
    advance(3s);
    EXPECT_FALSE(store->syncState().accountIssues.contains(account.id));
    EXPECT_GT(heard, 0) << "the sidebar follows the store's activity";
}

TEST_F(MailStoreLists, FlagNotificationsAreDebouncedAndWaitForALocalChangeToSettle) {
    const auto account = makeAccount("one@example.test");
    const MailboxRef inbox = startWithOneMessage(account);
    auto session = sessionOf(account.id);
    for (int burst = 0; burst < 3; ++burst) {
        store->scheduleFlagRefresh(inbox);
        advance(300ms);
    }
    advance(3s);
    EXPECT_EQ(count(session->calls, "flags "), 1u);

    store->setFlag("\\Flagged", true, {store->messages()[0].id()});
    advance(1s);
    store->scheduleFlagRefresh(inbox);  // 3 s after the star: skipped
    advance(2s);
    EXPECT_EQ(count(session->calls, "flags "), 1u);
    advance(4s);
    store->scheduleFlagRefresh(inbox);  // 7 s after: refreshed
    advance(2s);
    EXPECT_EQ(count(session->calls, "flags "), 2u);
}

// A star given while a read of the server's flags is on its way: the answer, read before the star
// was stored, doesn't take it back on screen while the server keeps it, and what else it brought
// (the message read elsewhere) lands. A read asked for after the star lands as it is.
TEST_F(MailStoreLists, AServerReadAnsweredAfterAStarLeavesTheStar) {
    struct Read {
        const char* what;
        std::function<void(const MailboxRef&)> begin;  // and on its way, not yet answered
    };
    const std::vector<Read> reads{
        {"a flag read",
         [&](const MailboxRef& inbox) {
             store->scheduleFlagRefresh(inbox);
             advance(2500ms);
         }},
        {"the Inbox's sync",
         [&](const MailboxRef&) {
             store->refreshSelected();
             advance(500ms);
         }},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        store.reset();
        const auto account = makeAccount("one@example.test");
        const MailboxRef inbox = startWithOneMessage(account);
        auto session = sessionOf(account.id);
        session->syncResults["INBOX"] =
            MailboxSyncResult{7, {message(1, "INBOX", account.id, {"\\Seen"})}, 1};
        session->flagAnswers["INBOX"] = MailboxFlags{7, {{1, {"\\Seen"}}}};
        session->clock = clock;
        session->delay = 3s;
        const auto asked = session->calls.size();
        read.begin(inbox);
        ASSERT_GT(session->calls.size(), asked);
        store->setFlag("\\Flagged", true, {store->messages()[0].id()});
        advance(4s);
        EXPECT_TRUE(store->messages()[0].isFlagged());
        EXPECT_TRUE(store->messages()[0].isSeen());

        advance(10s);
        read.begin(inbox);
        advance(4s);
        EXPECT_FALSE(store->messages()[0].isFlagged()) << "unstarred elsewhere since";
    }
}

TEST_F(MailStoreLists, RemovalsRefreshCountsEachTimeAndTheFolderListOnceAMinute) {
    const auto account = makeAccount("one@example.test");
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Trash", SpecialUse::trash)});
    auto session = store->session(account.id);
    auto fake = sessionOf(account.id);
    fake->calls.clear();
    for (int removal = 0; removal < 10; ++removal) {
        StoreTask::spawn(context.get_executor(), [this, account](TaskHandle) -> asio::awaitable<void> {
            auto refresh = store->refreshAfterRemoval(MailboxRef{account.id, "Trash"}, MailStore::deleting());
            co_await std::move(refresh);
        });
        advance(1s);
    }
    EXPECT_EQ(count(fake->calls, "counts Trash"), 10u);
    EXPECT_TRUE(store->syncState().mailboxListTasks.contains(account.id));
    advance(60s);
    EXPECT_FALSE(store->syncState().mailboxListTasks.contains(account.id));
}

TEST_F(MailStoreLists, VisibleAccountsFollowTheSavedOrderAndTheSelectedProfile) {
    const auto first = makeAccount("first@example.test");
    const auto second = makeAccount("second@example.test");
    MailAccount third = makeAccount("third@example.test");
    startWith({first, second, third});
    auto& center = store->profileCenter();
    center.update([&](ProfileBook& book) { book.accountOrder = {third.id, first.id}; });
    EXPECT_EQ(store->visibleAccountIDs(), (std::vector<Uuid>{third.id, first.id, second.id}));

    store->setSelectedMailbox(MailboxRef{second.id, "INBOX"});
    settle();
    center.update([&](ProfileBook& book) {
        MailProfile work = book.makeProfile("  ", {first.id, third.id});
        book.save(work);
        book.selectProfile(work.id);
    });
    settle();
    EXPECT_EQ(store->visibleAccountIDs(), (std::vector<Uuid>{third.id, first.id}));
    // The selected folder's account is hidden by the profile: the unified inbox takes over.
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_EQ(store->unifiedInboxTitle(), "Untitled Inboxes");
    EXPECT_EQ(store->virtualMailboxTitle(MailStore::unifiedFolderRef(UnifiedFolder::archive)), "Untitled \u00B7 Archive");
}

class MailStoreUnifiedFolders : public MailStoreLists {
protected:
    MailAccount first = makeAccount("first@example.test");
    MailAccount second = makeAccount("second@example.test");
    void startTwo() {
        for (const auto* account : {&first, &second})
            writeCachedMailboxes(account->id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
        startWith({first, second});
    }
};

TEST_F(MailStoreUnifiedFolders, SentMergesBothAccountsNewestFirstAndTheFirstAccountWinsATie) {
    auto sentOf = [](const MailAccount& account, std::uint32_t uid, int hoursAgo) {
        auto summary = message(uid, "Sent", std::nullopt);
        summary.date = VirtualClock::defaultStart() - std::chrono::hours(hoursAgo);
        (void)account;
        return summary;
    };
    writeLibrary(first.id, "Sent", {sentOf(first, 5, 1), sentOf(first, 4, 3)});
    writeLibrary(second.id, "Sent", {sentOf(second, 9, 1), sentOf(second, 8, 2)});
    prepareSession = [&](FakeSession& session) {
        session.syncResults["Sent"] = std::unexpected(refusal("offline"));
    };
    startTwo();
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::sent));
    settle();
    std::vector<std::pair<Uuid, std::uint32_t>> shown;
    for (const auto& summary : store->messages()) shown.emplace_back(*summary.accountID, summary.uid);
    EXPECT_EQ(shown, (std::vector<std::pair<Uuid, std::uint32_t>>{
                         {first.id, 5}, {second.id, 9}, {second.id, 8}, {first.id, 4}}));
    EXPECT_FALSE(store->isSyncing());
    EXPECT_EQ(store->unifiedFolderCount(UnifiedFolder::sent), 0);
}

// A read or a label writes back the messages it changed, not the listed copies of the rest: a
// flag the store took since the list was read (a sync's, say) stays, in the unified inbox and in
// an account's inbox alike, on the other account's message of the same UID too.
TEST_F(MailStoreUnifiedFolders, AReadOrALabelWritesBackOnlyTheMessagesItChanged) {
    struct Case {
        const char* name;
        MailboxRef selected;
        bool label;
    };
    for (const auto& [name, selected, label] : {Case{"a read in the unified inbox", MailboxRef::allInboxes(), false},
                                                Case{"a label in the unified inbox", MailboxRef::allInboxes(), true},
                                                Case{"a label in the account's inbox", MailboxRef{first.id, "INBOX"}, true}}) {
        SCOPED_TRACE(name);
        writeLibrary(first.id, "INBOX", summariesRun(1, 3, "INBOX", std::nullopt));
        // The second account's inbox holds a message of the same UID as the one changed.
        auto secondMail = summariesRun(11, 12, "INBOX", std::nullopt);
        auto twin = summariesRun(3, 3, "INBOX", std::nullopt).front();
        twin.messageID = "<twin@example.test>";
        secondMail.push_back(twin);
        writeLibrary(second.id, "INBOX", secondMail);
        prepareSession = [&](FakeSession& session) {
            session.syncResults["INBOX"] = std::unexpected(refusal("offline"));
        };
        startTwo();
        store->setSelectedMailbox(selected);
        settle();
        ASSERT_EQ(store->messages().size(), selected == MailboxRef::allInboxes() ? 6u : 3u);
        // Message 2 of the first account and the second's message 3 starred in the store behind
        // the list's back.
        auto starred = message(2, "INBOX", std::nullopt, {"\\Flagged"});
        starred.date = VirtualClock::defaultStart() - std::chrono::hours(100000 - 2);
        store->library().storeMessages({starred}, 7, first.id, "INBOX");
        auto starredTwin = twin;
        starredTwin.setFlag("\\Flagged", true);
        store->library().storeMessages({starredTwin}, 7, second.id, "INBOX");
        settle();
        std::string readID;
        for (const auto& summary : store->messages())
            if (summary.uid == 3 && summary.accountID.value_or(first.id) == first.id) readID = summary.id();
        ASSERT_FALSE(readID.empty());
        if (label) store->applyLabelLocally("Work", true, {readID});
        else store->setFlag("\\Seen", true, {readID});
        settle();

        const auto storedInbox = [&](const Uuid& account) {
            std::optional<MessagePage> stored;
            asio::co_spawn(context, [&]() -> asio::awaitable<void> {
                auto read = store->library().page(account, "INBOX", std::nullopt, 10);
                stored = co_await std::move(read);
            }, asio::detached);
            settle();
            std::map<std::uint32_t, MessageSummary> byUID;
            if (stored)
                for (const auto& summary : stored->messages) byUID[summary.uid] = summary;
            return byUID;
        };
        auto byUID = storedInbox(first.id);
        ASSERT_EQ(byUID.size(), 3u);
        EXPECT_TRUE(byUID[2].hasFlag("\\Flagged"));
        const auto labels = byUID[3].labels.value_or(std::vector<std::string>{});
        if (label) EXPECT_NE(std::ranges::find(labels, "Work"), labels.end());
        else EXPECT_TRUE(byUID[3].isSeen());
        auto secondStored = storedInbox(second.id);
        ASSERT_EQ(secondStored.size(), 3u);
        EXPECT_TRUE(secondStored[3].hasFlag("\\Flagged")) << "the other account's message of the same UID";
        EXPECT_FALSE(secondStored[3].isSeen());
        EXPECT_FALSE(secondStored[3].labels.value_or(std::vector<std::string>{}).size());
        store.reset();
        settle();
    }
}

// Reopening the folder (a profile change) while an older page loads cancels that load: its
// loading flag must not stay set, or paging would never start again.
TEST_F(MailStoreUnifiedFolders, ReopeningWhileAnOlderPageLoadsLeavesPagingFree) {
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = 5s;
    };
    startTwo();
    const auto sent = MailStore::unifiedFolderRef(UnifiedFolder::sent);
    store->setSelectedMailbox(sent);
    advance(30s);
    ASSERT_TRUE(store->canLoadOlder());
    store->loadOlder();
    settle();
    ASSERT_TRUE(store->isLoadingOlder());
    store->profileCenter().update([&](ProfileBook& book) {
        MailProfile solo = book.makeProfile("Solo", {first.id});
        book.save(solo);
        book.selectProfile(solo.id);
    });
    settle();
    EXPECT_EQ(store->selectedMailbox(), sent);
    EXPECT_FALSE(store->isLoadingOlder());
    advance(30s);
    store->loadOlder();
    settle();
    EXPECT_TRUE(store->isLoadingOlder());
    advance(30s);
    EXPECT_FALSE(store->isLoadingOlder());
}

// Leaving the folder for another list while its older page loads: the abandoned load's flag goes
// with it, so the new list pages at once and its own load ends as usual.
TEST_F(MailStoreUnifiedFolders, LeavingWhileAnOlderPageLoadsLeavesTheNextListFreeToPage) {
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = 5s;
    };
    startTwo();
    const auto sent = MailStore::unifiedFolderRef(UnifiedFolder::sent);
    for (const MailboxRef& next : {MailboxRef{first.id, "INBOX"}, MailboxRef::allInboxes()}) {
        SCOPED_TRACE(next.path);
        store->setSelectedMailbox(sent);
        advance(30s);
        ASSERT_TRUE(store->canLoadOlder());
        store->loadOlder();
        settle();
        ASSERT_TRUE(store->isLoadingOlder());
        store->setSelectedMailbox(next);
        settle();
        EXPECT_FALSE(store->isLoadingOlder());
        advance(30s);
        EXPECT_FALSE(store->isLoadingOlder());
        ASSERT_TRUE(store->canLoadOlder());
        store->loadOlder();
        settle();
        EXPECT_TRUE(store->isLoadingOlder());
        advance(30s);
        EXPECT_FALSE(store->isLoadingOlder());
    }
}

// A message of a mailbox whose higher UIDs are the newer ones, as a server appends.
MessageSummary dated(std::uint32_t uid, const std::string& mailbox, std::optional<Uuid> account) {
    auto summary = message(uid, mailbox, account);
    summary.date = VirtualClock::defaultStart() - std::chrono::hours(1000 - uid);
    return summary;
}

// Older pages of a unified folder, source by source: a source the server has nothing more for is
// never asked again while the folder stays open, a failing one stays pending and is asked again,
// and what an answer repeats is listed once.
TEST_F(MailStoreUnifiedFolders, OlderPagesExhaustEachSourceOnItsOwnAndRetryAFailedOne) {
    writeLibrary(first.id, "Sent", {dated(101, "Sent", std::nullopt), dated(100, "Sent", std::nullopt)});
    writeLibrary(second.id, "Sent", {dated(201, "Sent", std::nullopt), dated(200, "Sent", std::nullopt)});
    prepareSession = [&](FakeSession& session) {
        // The refresh from the servers stays out of the way: the pages come from the store.
        session.syncResults["Sent"] = std::unexpected(refusal("offline"));
        session.olderAnswers["Sent"] = session.account.id == first.id
                                           ? std::expected<OlderMessagesResult, StoreSession::Error>(
                                                 std::unexpected(refusal("connection dropped")))
                                           : OlderMessagesResult{7, {}, false};
    };
    startTwo();
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::sent));
    settle();
    const auto shown = [&] {
        std::vector<std::pair<bool, std::uint32_t>> rows;
        for (const auto& summary : store->messages())
            rows.emplace_back(*summary.accountID == first.id, summary.uid);
        return rows;
    };
    const auto before = shown();
    ASSERT_EQ(before.size(), 4u);

    ASSERT_TRUE(store->canLoadOlder());
    store->loadOlder();
    settle();
    EXPECT_FALSE(store->isLoadingOlder());
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "older"), (std::vector<std::string>{"older Sent 100 300"}));
    EXPECT_EQ(callsStarting(*sessionOf(second.id), "older"),
              (std::vector<std::string>{"older Sent 200 300"}));
    // The failed source is still pending.
    ASSERT_TRUE(store->canLoadOlder());

    sessionOf(first.id)->olderAnswers["Sent"] = OlderMessagesResult{
        7,
        {dated(100, "Sent", std::nullopt), dated(99, "Sent", std::nullopt), dated(98, "Sent", std::nullopt)},
        false};
    store->loadOlder();
    settle();
    EXPECT_FALSE(store->isLoadingOlder());
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "older").size(), 2u);
    EXPECT_EQ(callsStarting(*sessionOf(second.id), "older").size(), 1u);
    EXPECT_EQ(shown(), (std::vector<std::pair<bool, std::uint32_t>>{
                           {false, 201}, {false, 200}, {true, 101}, {true, 100}, {true, 99}, {true, 98}}));

    // The first source's store is now below what the server holds: it is exhausted too.
    store->loadOlder();
    settle();
    EXPECT_EQ(callsStarting(*sessionOf(second.id), "older").size(), 1u);
    EXPECT_FALSE(store->canLoadOlder());
    EXPECT_EQ(shown().size(), 6u);
}

// One source of three fails to refresh: its failure is the account's issue, the other two are
// read back, and the folder stops syncing after the last.
TEST_F(MailStoreUnifiedFolders, ARefreshThatFailsOnOneSourceStillRefreshesTheOthersAndEnds) {
    MailAccount third = makeAccount("third@example.test");
    for (const auto* account : {&first, &second, &third}) {
        writeCachedMailboxes(account->id,
                             {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
        writeLibrary(account->id, "Sent", {dated(10, "Sent", std::nullopt)});
    }
    prepareSession = [&](FakeSession& session) {
        session.clock = clock;
        session.delay = 1s;
        if (session.account.id == second.id) {
            session.syncResults["Sent"] = std::unexpected(refusal("mailbox is locked"));
        } else {
            session.syncResults["Sent"] = MailboxSyncResult{
                7, {dated(11, "Sent", session.account.id), dated(10, "Sent", session.account.id)}, 2};
        }
    };
    startWith({first, second, third});
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::sent));
    settle();
    EXPECT_TRUE(store->isSyncing());
    EXPECT_EQ(store->messages().size(), 3u);
    advance(10s);
    EXPECT_FALSE(store->isSyncing());
    std::map<Uuid, std::vector<std::uint32_t>> byAccount;
    for (const auto& summary : store->messages()) byAccount[*summary.accountID].push_back(summary.uid);
    EXPECT_EQ(byAccount[first.id], (std::vector<std::uint32_t>{11, 10}));
    EXPECT_EQ(byAccount[second.id], (std::vector<std::uint32_t>{10}));
    EXPECT_EQ(byAccount[third.id], (std::vector<std::uint32_t>{11, 10}));
    EXPECT_TRUE(store->syncState().accountIssues.contains(second.id));
    EXPECT_FALSE(store->syncState().accountIssues.contains(first.id));
    EXPECT_FALSE(store->syncState().accountIssues.contains(third.id));
}

TEST_F(MailStoreUnifiedFolders, SnoozedListsPendingInboxSnoozesSoonestFirstAndCountsEveryPendingOne) {
    startTwo();
    const Date now = clock->now();
    auto inboxMessage = [](std::uint32_t uid) { return message(uid, "INBOX", std::nullopt); };
    store->setInboxLists(first.id, {inboxMessage(1), inboxMessage(2), inboxMessage(3)});
    SnoozeBook book;
    ASSERT_TRUE(book.snooze(inboxMessage(1), now + 2h, now));
    ASSERT_TRUE(book.snooze(inboxMessage(2), now + 1h, now));
    ASSERT_TRUE(book.snooze(inboxMessage(3), now + 1h, now));
    ASSERT_TRUE(book.snooze(inboxMessage(40), now + 1h, now));  // not in the inbox list: counted only
    store->setSnoozeBook(first.id, book);
    store->setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::snoozed));
    settle();
    // Equal wake-up times: the later message first (message 2 is newer than 3).
    EXPECT_EQ(uidsOf(store->messages()), (std::vector<std::uint32_t>{2, 3, 1}));
    EXPECT_EQ(store->unifiedFolderCount(UnifiedFolder::snoozed), 4);
    EXPECT_FALSE(store->canLoadOlder());
}

// At start a snooze file that doesn't read is set aside under a dated "corrupt" name before the
// account's book is written again; a file that reads is left as it is.
TEST_F(MailStoreUnifiedFolders, ADamagedSnoozeFileIsSetAsideBeforeTheBookIsWrittenAgain) {
    const auto folder = support() / "Snoozes";
    std::filesystem::create_directories(folder);
    const auto damaged = folder / (first.id.string() + ".json");
    const auto readable = folder / (second.id.string() + ".json");
    const std::string damagedBytes = "{\"entries\": [";
    { std::ofstream(damaged) << damagedBytes; }
    SnoozeBook kept;
    ASSERT_TRUE(kept.snooze(message(5, "INBOX", std::nullopt), clock->now() + 5h, clock->now()));
    { std::ofstream(readable) << *encodeJson(kept, SnoozeStore::fileOptions()); }
    const auto readableBefore = std::filesystem::last_write_time(readable);
    startTwo();

    std::vector<std::filesystem::path> setAside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            setAside.push_back(entry.path());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_TRUE(setAside[0].filename().string().starts_with(first.id.string()));
    std::ifstream in(setAside[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damagedBytes);
    EXPECT_EQ(std::filesystem::last_write_time(readable), readableBefore);
    EXPECT_EQ(store->unifiedFolderCount(UnifiedFolder::snoozed), 1);

    // The account's new book is written in the damaged file's place, by the store owning the
    // books as the app does after start-up.
    ASSERT_TRUE(store->environment().ownerLock->tryLock());
    SnoozeBook fresh;
    ASSERT_TRUE(fresh.snooze(message(9, "INBOX", std::nullopt), clock->now() + 1h, clock->now()));
    store->changeSnoozes(first.id, [&](SnoozeBook& book) { book = fresh; });
    settle();
    EXPECT_EQ(store->unifiedFolderCount(UnifiedFolder::snoozed), 2);
    ASSERT_TRUE(std::filesystem::exists(damaged));
}

}  // namespace
}  // namespace corvane::testing
