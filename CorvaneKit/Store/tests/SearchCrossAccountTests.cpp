/*
 * Searches several accounts' stores through one MessageLibrary backed by a temporary folder, and
 * checks what comes back when the stores answer, are left out, disappear or fail. The fixture
 * queues the same number of messages for four accounts, and the tests search them by the shared
 * word "invoice", so the set of account ids in a result tells which stores were searched. Two
 * tests build a further library: one to count opened stores, one whose store factory can be held
 * at a gate to fix the order of a removal and a search. The last test checks, without any library,
 * the ordering that the merged results must follow.
 */
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "Store/MessageLibrary.h"
#include "Store/SearchQuery.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::TempFolder;

MailAccount account(std::string email, std::string name) {
    return MailAccount(Uuid::random(), std::move(email), std::move(name), "user", ServerSettings(),
                       ServerSettings(), false);
}

// Message `uid` of account number `index` is dated index + 3 * uid seconds after a base, so the
// accounts' messages interleave; every message has the word "invoice" and the account's word.
MessageSummary accountMessage(std::size_t index, std::uint32_t uid, const std::string& word) {
    // Two accounts can share a date: account 0 with uid 2 and account 3 with uid 1 both land 6
    // seconds after the base. Equal dates with equal UIDs would need equal indexes, so within this
    // data the UID settles each tie and the random account ids never affect the order.
    return testing::summary(uid, 1'700'000'000.0 + static_cast<double>(index) + 3.0 * uid, "invoice " + word);
}

class CrossAccountSearchTest : public testing::PoolTest {
protected:
    // Returns with the four writes possibly still pending, so a test that needs them on disk has
    // to wait for them itself.
    CrossAccountSearchTest() {
        library = MessageLibrary::create(folder.path(), executor());
        // The order is relied on below: tests refer to accounts by position, and the position is
        // also the index that sets the message dates. The texts are picked for the account-term
        // cases, with "work" in both the address and the name of the first account, accents in the
        // third, and "all" inside "Small" in the fourth.
        accounts = {account("ann@work.example", "Office WORK Mail"), account("ann@home.example", "Ann Home"),
                    account("me@café.example", "Crème"), account("boss@small.example", "Small Biz")};
        // Runs parallel to accounts. A fifth account needs a fifth word, or words[index] reads
        // past the end.
        const std::vector<std::string> words{"work", "home", "cafe", "biz"};
        for (std::size_t index = 0; index < accounts.size(); ++index) {
            MailboxSyncWrite write;
            write.mailbox = "INBOX";
            write.uidValidity = 1;
            for (std::uint32_t uid = 1; uid <= 40; ++uid)
                write.messages.push_back(accountMessage(index, uid, words[index]));
            // Matches the 40 messages pushed above; change both together, along with the totals of
            // 160 and 120 that the tests expect.
            write.serverCount = 40;
            // Queued, not awaited: the search must still see it.
            library->applySyncWrite(std::move(write), accounts[index].id);
        }
    }

    // The default limit lies well above the 160 messages of the fixture, so a call without a limit
    // returns every match and its size can be checked exactly.
    std::vector<MessageSummary> search(std::string_view typed, std::int64_t limit = 1000) {
        return await(library->search(SearchQuery::parse(typed), accounts, limit));
    }

    // A message without an account id is entered as a default Uuid instead of being skipped, so it
    // makes the comparison with the expected set fail. The set hides how many messages an account
    // gave, which is why some tests check the size as well.
    std::set<Uuid> accountsIn(const std::vector<MessageSummary>& found) const {
        std::set<Uuid> ids;
        for (const MessageSummary& message : found) ids.insert(message.accountID.value_or(Uuid()));
        return ids;
    }

    // Declared first so that it is destroyed last: the fixture gives up its reference to the
    // library before the folder goes.
    TempFolder folder;
    std::shared_ptr<MessageLibrary> library;
    std::vector<MailAccount> accounts;
};

TEST_F(CrossAccountSearchTest, MergesEveryStoreNewestFirstUpToTheLimit) {
    const std::vector<MessageSummary> all = search("invoice");
    // Four accounts with 40 messages each. This is an ASSERT because the slice of ten further down
    // needs at least that many elements.
    ASSERT_EQ(all.size(), 160u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), MessageLibrary::newestFirst));
    for (const MessageSummary& message : all) {
        // Finds the account by id, then rebuilds the date from its position and the UID. Account 2
        // with uid 5 must be dated 2 + 15 = 17 seconds after the base, so a message credited to
        // the wrong account shows up here.
        const auto owner = std::find_if(accounts.begin(), accounts.end(),
                                        [&](const MailAccount& a) { return message.accountID == a.id; });
        ASSERT_NE(owner, accounts.end());
        EXPECT_EQ(message.date, accountMessage(owner - accounts.begin(), message.uid, "").date);
    }

    const std::vector<MessageSummary> newest = search("invoice", 10);
    // The limited result must be the head of the full one, so the limit counts merged messages,
    // not messages per store. These ten lie 123 down to 116 seconds after the base and come from
    // all four accounts, with ties at 120 and 117.
    EXPECT_EQ(newest, std::vector<MessageSummary>(all.begin(), all.begin() + 10));
    // Zero means no results, not "no limit".
    EXPECT_EQ(search("invoice", 0), std::vector<MessageSummary>{});
}

TEST_F(CrossAccountSearchTest, AccountTermsChooseTheStores) {
    const Uuid work = accounts[0].id, home = accounts[1].id, cafe = accounts[2].id, biz = accounts[3].id;
    struct Case {
        std::string typed;
        std::set<Uuid> searched;
    };
    // A term may match the address or the name. Several positive terms widen the choice, while a
    // negated one removes an account even if a positive one chose it: the first account matches
    // both "work" and "office", so that case searches nothing. A profile term leaves the choice of
    // accounts alone.
    const std::vector<Case> cases{
        {"invoice account:work", {work}},
        {"invoice account:WORK account:home", {work, home}},
        {"invoice -account:work", {home, cafe, biz}},
        {"invoice account:work -account:office", {}},
        {"invoice account:cafe", {cafe}},  // accents ignored
        {"invoice account:CRÈME", {cafe}},
        {"invoice account:all", {work, home, cafe, biz}},
        {"invoice account:Everywhere", {work, home, cafe, biz}},
        {"invoice -account:all", {work, home, cafe}},  // an ordinary term: "Small" holds "all"
        {"invoice profile:work", {work, home, cafe, biz}},
    };
    for (const Case& c : cases) EXPECT_EQ(accountsIn(search(c.typed)), c.searched) << c.typed;
}

TEST_F(CrossAccountSearchTest, NothingToSearch) {
    EXPECT_TRUE(await(library->search(SearchQuery{}, accounts, 100)).empty());
    EXPECT_TRUE(await(library->search(SearchQuery::parse("invoice"), {}, 100)).empty());

    // A separate library in its own subfolder starts with no open stores, so the count below is
    // not disturbed by the writes queued in the fixture's library.
    auto fresh = MessageLibrary::create(folder / "other", executor());
    EXPECT_TRUE(await(fresh->search(SearchQuery{}, accounts, 100)).empty());
    EXPECT_EQ(fresh->openCount(), 0);  // a query without terms opens no store

    // The list passed to search still holds the removed account. The search must pass over it
    // without an error, and without holding back the results of the second account.
    await(library->removeStore(accounts[0].id));
    EXPECT_EQ(accountsIn(search("invoice account:work account:home")), std::set<Uuid>{accounts[1].id});
    EXPECT_TRUE(search("invoice account:work").empty());
    EXPECT_EQ(library->lastError(accounts[0].id), std::nullopt);
}

// An account removed while its search waits for the account's earlier work gives nothing and
// records nothing; the other accounts still answer. The removal's close step holds the first
// account's queue (its store opens only when the test lets it), so the search takes that step as
// the account's tail; the second account's open shows that the search has taken its tails.
TEST_F(CrossAccountSearchTest, AnAccountRemovedWhileItsSearchWaitsGivesNothing) {
    // The gated library below works on the same folder, so this one has to finish writing and let
    // go of the databases first.
    await(library->closeAllStores());  // the queued writes are on disk
    const Uuid removed = accounts[0].id, witness = accounts[1].id;
    // Held through a shared_ptr by the test, the factory and the guard, because the factory runs
    // on pool threads and may outlive the test body.
    struct Gates {
        std::promise<void> removalOpens, searchStarted, release;
        // Initialized from release, so it must stay declared after it.
        std::shared_future<void> released = release.get_future().share();
        // A promise accepts one value and throws on a second. exchange(true) returns the old
        // value, so whichever caller comes first sees false and sets the promise; the others skip
        // it.
        std::atomic<bool> removalOpened = false, witnessOpened = false, releasedOnce = false;
    };
    auto gates = std::make_shared<Gates>();
    auto removalOpens = gates->removalOpens.get_future();
    auto searchStarted = gates->searchStarted.get_future();
    auto factory = [gates, removed, witness, pool = executor()](const Uuid& account,
                                                                const std::filesystem::path& database)
        -> std::expected<std::shared_ptr<MessageStore>, StoreError> {
        // The first open of the removed account reports itself and then blocks its thread until
        // the release. The pool therefore needs another free thread to open the witness's store
        // meanwhile.
        if (account == removed && !gates->removalOpened.exchange(true)) {
            gates->removalOpens.set_value();
            gates->released.wait();
        }
        if (account == witness && !gates->witnessOpened.exchange(true)) gates->searchStarted.set_value();
        auto opened = SQLiteMessageStore::open(account, database, StoreSchema::current(), pool);
        if (!opened) return std::unexpected(opened.error());
        return std::shared_ptr<MessageStore>(std::move(*opened));
    };
    auto gated = MessageLibrary::create(folder.path(), executor(), factory);
    // Whatever happens below, the held open ends, so that no pool thread stays blocked.
    const std::shared_ptr<void> releaseAtEnd(nullptr, [gates](void*) {
        // A shared_ptr runs its deleter even for a null pointer, so this also fires when an ASSERT
        // returns early. Being declared after gated, it is destroyed before it.
        if (!gates->releasedOnce.exchange(true)) gates->release.set_value();
    });

    // Started with a future instead of await, which would block the test here before it could
    // release the gate.
    auto removal = asio::co_spawn(executor(), gated->removeStore(removed), asio::use_future);
    // The 30 seconds are an upper bound for a hang, not a delay; normally the wait ends as soon as
    // the open begins. The search may start only after this point, or it could get ahead of the
    // removal.
    ASSERT_EQ(removalOpens.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto searching = asio::co_spawn(executor(), gated->search(SearchQuery::parse("invoice"), accounts, 1000),
                                    asio::use_future);
    ASSERT_EQ(searchStarted.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    if (!gates->releasedOnce.exchange(true)) gates->release.set_value();

    removal.get();
    const std::vector<MessageSummary> found = searching.get();
    EXPECT_EQ(accountsIn(found), (std::set<Uuid>{accounts[1].id, accounts[2].id, accounts[3].id}));
    // Three remaining accounts with 40 messages each.
    EXPECT_EQ(found.size(), 120u);
    EXPECT_EQ(gated->lastError(removed), std::nullopt);
    // The waiting search must not have brought the deleted database back.
    EXPECT_FALSE(std::filesystem::exists(gated->databaseURL(removed)));
}

TEST_F(CrossAccountSearchTest, AFailingStoreLeavesTheOthersAndRecordsItsError) {
    // Closes the store behind the library's back, so that the next search meets a store that
    // fails.
    std::shared_ptr<MessageStore> broken = await(library->store(accounts[1].id));
    await(broken->close());
    const std::vector<MessageSummary> found = search("invoice");
    EXPECT_EQ(accountsIn(found), (std::set<Uuid>{accounts[0].id, accounts[2].id, accounts[3].id}));
    EXPECT_EQ(found.size(), 120u);
    EXPECT_EQ(library->lastError(accounts[1].id), "SQLite error 21: store closed");
}

TEST(NewestFirst, DateThenUIDThenID) {
    const Uuid a = Uuid::parse("00000000-0000-0000-0000-00000000000A").value();
    const Uuid b = Uuid::parse("00000000-0000-0000-0000-00000000000B").value();
    auto message = [](double seconds, std::uint32_t uid, std::optional<Uuid> owner, std::string mailbox = "INBOX") {
        MessageSummary m = testing::summary(uid, seconds, "x", std::move(mailbox));
        m.accountID = owner;
        return m;
    };
    struct Case {
        // Both directions are checked because a sort needs a strict order: for equal messages
        // neither may come before the other.
        MessageSummary first, second;
        bool firstBefore, secondBefore;
    };
    const std::vector<Case> cases{
        {message(20, 1, b), message(10, 9, a), true, false},           // later date first
        {message(10, 9, b), message(10, 1, a), true, false},           // then the higher UID
        {message(10, 5, a), message(10, 5, b), true, false},           // then the smaller id
        {message(10, 5, a, "Caf\u00e9"), message(10, 5, a, "Cafe\u0301"), false, false},  // equivalent ids
        {message(10, 5, a), message(10, 5, a), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageLibrary::newestFirst(c.first, c.second), c.firstBefore);
        EXPECT_EQ(MessageLibrary::newestFirst(c.second, c.first), c.secondBefore);
    }
}

}  // namespace
}  // namespace corvane
