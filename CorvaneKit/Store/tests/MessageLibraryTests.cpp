#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "Accounts/MailCache.h"
#include "MIME/ParsedMessage.h"
#include "Store/MessageLibrary.h"
#include "Store/SQLiteMessageStore.h"
#include "StoreTestSupport.h"
#include "Support/Json.h"

namespace corvane {
namespace {

using testing::countOf;
using testing::summaries;
using testing::summary;
using testing::TempFolder;
using testing::uidsOf;

// A store that counts and can fail or hold some of its calls; the work is done by an in-memory
// SQLite store.
class SpyStore final : public MessageStore {
public:
    explicit SpyStore(std::shared_ptr<SQLiteMessageStore> inner) : inner(std::move(inner)) {}

    const Uuid& accountID() const override { return inner->accountID(); }
    Result<void> upsertMailboxes(std::vector<Mailbox> mailboxes) override {
        ++upsertMailboxesCalls;
        return inner->upsertMailboxes(std::move(mailboxes));
    }
    Result<std::optional<StoredMailboxState>> mailboxState(std::string mailbox) override {
        if (failMailboxState) co_return std::unexpected(StoreError(SQLiteError{10, "disk I/O error"}));
        auto read = inner->mailboxState(std::move(mailbox));
        co_return co_await std::move(read);
    }
    Result<StoredMailboxFloor> mailboxFloor(std::string mailbox) override {
        return inner->mailboxFloor(std::move(mailbox));
    }
    Result<MessagePage> page(std::string mailbox, std::optional<PageCursor> cursor,
                             std::int64_t limit) override {
        if (hold) {
            entered.set_value();
            hold->wait();  // blocks one pool thread while the test looks at the queue
        }
        auto read = inner->page(std::move(mailbox), cursor, limit);
        co_return co_await std::move(read);
    }
    Result<std::optional<CachedMailbox>> mailboxSnapshot(std::string mailbox, std::int64_t limit) override {
        return inner->mailboxSnapshot(std::move(mailbox), limit);
    }
    Result<std::vector<MessageSummary>> summaries(std::string mailbox,
                                                  std::vector<std::uint32_t> uids) override {
        return inner->summaries(std::move(mailbox), std::move(uids));
    }
    Result<void> applySyncWrite(MailboxSyncWrite write) override {
        return inner->applySyncWrite(std::move(write));
    }
    Result<void> storeMessages(std::vector<MessageSummary> messages, std::string mailbox,
                               std::uint32_t uidValidity) override {
        ++storeCalls;
        if (failStore) return failedWrite();
        return inner->storeMessages(std::move(messages), std::move(mailbox), uidValidity);
    }
    static Result<void> failedWrite() {
        co_return std::unexpected(StoreError(SQLiteError{13, "database or disk is full"}));
    }
    Result<void> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner->deleteMessages(std::move(uids), std::move(mailbox));
    }
    Result<bool> indexBody(IndexedBody body, std::string mailbox, std::uint32_t uid) override {
        ++indexBodyCalls;
        lastBody = body;
        return counted(inner->indexBody(std::move(body), std::move(mailbox), uid));
    }
    // How many body writes were handed to the store at once, at most (also as one batch).
    Result<bool> counted(Result<bool> write) {
        const int now = ++bodiesInFlight;
        for (int seen = mostBodiesInFlight.load(); now > seen && !mostBodiesInFlight.compare_exchange_weak(seen, now);) {
        }
        auto written = co_await std::move(write);
        --bodiesInFlight;
        co_return written;
    }
    Result<bool> isBodyIndexed(std::string mailbox, std::uint32_t uid) override {
        ++isBodyIndexedCalls;
        return inner->isBodyIndexed(std::move(mailbox), uid);
    }
    Result<std::size_t> indexBodiesIfNeeded(std::vector<BodyToIndex> bodies) override {
        if (auto held = std::exchange(holdBodies, std::nullopt)) {
            bodiesEntered.set_value();
            held->wait();  // the first batch blocks one pool thread while the test asks for more
        }
        ++bodyBatchCalls;
        indexBodyCalls += static_cast<int>(bodies.size());
        for (int seen = mostBodiesInFlight.load(), now = static_cast<int>(bodies.size());
             now > seen && !mostBodiesInFlight.compare_exchange_weak(seen, now);) {
        }
        if (!bodies.empty()) lastBody = bodies.back().body;
        return inner->indexBodiesIfNeeded(std::move(bodies));
    }
    Result<std::vector<MessageSummary>> search(SearchQuery query, std::int64_t limit) override {
        return inner->search(std::move(query), limit);
    }
    asio::awaitable<void> close() override {
        ++closeCalls;
        return inner->close();
    }

    std::shared_ptr<SQLiteMessageStore> inner;
    // indexBodyCalls counts bodies, handed over one by one or in batches.
    std::atomic<int> upsertMailboxesCalls{0}, storeCalls{0}, indexBodyCalls{0}, closeCalls{0};
    std::atomic<int> bodyBatchCalls{0}, isBodyIndexedCalls{0};
    std::atomic<int> bodiesInFlight{0}, mostBodiesInFlight{0};
    std::atomic<bool> failMailboxState{false}, failStore{false};
    std::optional<IndexedBody> lastBody;
    std::optional<std::shared_future<void>> hold;
    std::promise<void> entered;
    std::optional<std::shared_future<void>> holdBodies;
    std::promise<void> bodiesEntered;
};

class MessageLibraryTest : public testing::PoolTest {
protected:
    std::shared_ptr<MessageLibrary> fileLibrary() {
        return MessageLibrary::create(folder.path(), executor(), {}, [this] { return now(); });
    }
    // Every account gets a SpyStore; spies() finds them.
    std::shared_ptr<MessageLibrary> spyLibrary() {
        return MessageLibrary::create(
            folder.path(), executor(),
            [this](const Uuid& account,
                   const std::filesystem::path&) -> std::expected<std::shared_ptr<MessageStore>, StoreError> {
                auto spy = std::make_shared<SpyStore>(SQLiteMessageStore::inMemory(account, executor()));
                std::lock_guard guard(spiesLock);
                spies[account] = spy;
                return spy;
            },
            [this] { return now(); });
    }
    std::shared_ptr<SpyStore> spy(const Uuid& account) {
        std::lock_guard guard(spiesLock);
        return spies[account];
    }
    Date now() const { return dateFromSecondsSince1970(seconds.load()); }
    std::vector<std::uint32_t> pageUIDs(MessageLibrary& library, const Uuid& account,
                                        const std::string& mailbox = "INBOX") {
        auto page = await(library.page(account, mailbox, std::nullopt, 100));
        return page ? uidsOf(page->messages) : std::vector<std::uint32_t>{};
    }

    TempFolder folder;
    std::atomic<double> seconds{1'800'000'000};
    std::mutex spiesLock;
    std::map<Uuid, std::shared_ptr<SpyStore>> spies;
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const Uuid c = Uuid::random();
};

TEST_F(MessageLibraryTest, RunsAnAccountsWorkInCallOrderOnOneOpen) {
    auto library = fileLibrary();
    EXPECT_EQ(library->databaseURL(a), folder / a.string() / "messages.sqlite");
    library->storeMessages(summaries(1, 3), 7, a, "INBOX");
    library->deleteMessages({2}, a, "INBOX");
    library->storeMessages(summaries(4, 4), 7, a, "INBOX");
    library->storeMessages(summaries(1, 2), 7, b, "INBOX");
    EXPECT_EQ(pageUIDs(*library, a), (std::vector<std::uint32_t>{4, 3, 1}));
    EXPECT_EQ(pageUIDs(*library, b), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(library->openCount(), 2);
    EXPECT_EQ(await(library->store(a)), await(library->store(a)));
    EXPECT_EQ(library->openAccountIDs(), (std::set<Uuid>{a, b}));
    EXPECT_TRUE(std::filesystem::exists(library->databaseURL(a)));

    EXPECT_EQ(await(library->mailboxState(a, "Nowhere")), std::nullopt);
    EXPECT_EQ(await(library->mailboxState(a, "INBOX"))->messageCount, 3);
    library->applySyncWrite({"INBOX", 7, summaries(3, 3), 3, 1}, a);
    EXPECT_EQ(pageUIDs(*library, a), (std::vector<std::uint32_t>{3, 1}));
    EXPECT_EQ(await(library->mailboxSnapshot(a, "INBOX", 1))->messages.size(), 1u);
    EXPECT_EQ(library->lastError(a), std::nullopt);
}

// Paging back reads the list with where it goes on, and writes a page with its read-back, each in
// one step of the account's queue; a failed write is recorded and the list still read.
TEST_F(MessageLibraryTest, PagingReadsAndWritesEachTakeOneStep) {
    auto library = spyLibrary();
    library->storeMessages(summaries(5, 6), 7, a, "INBOX");
    const auto start = await(library->pageWithFloor(a, "INBOX", std::nullopt, 100));
    ASSERT_TRUE(start);
    EXPECT_EQ(uidsOf(start->page.messages), (std::vector<std::uint32_t>{6, 5}));
    EXPECT_EQ(start->floor, (StoredMailboxFloor{7, 5}));
    EXPECT_EQ(await(library->pageWithFloor(a, "Nowhere", std::nullopt, 100))->floor, StoredMailboxFloor{});

    const auto written = await(library->storeMessagesThenPage(summaries(1, 2), 7, a, "INBOX", true,
                                                              PageCursor(summaries(5, 5).front()), 100));
    ASSERT_TRUE(written);
    EXPECT_EQ(uidsOf(written->messages), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(library->lastError(a), std::nullopt);

    spy(a)->failStore = true;
    const auto unwritten =
        await(library->storeMessagesThenPage(summaries(3, 3), 7, a, "INBOX", false, std::nullopt, 100));
    ASSERT_TRUE(unwritten);
    EXPECT_EQ(uidsOf(unwritten->messages), (std::vector<std::uint32_t>{6, 5, 2, 1}));
    EXPECT_EQ(library->lastError(a), (SQLiteError{13, "database or disk is full"}).description());
}

TEST_F(MessageLibraryTest, ImportsTheLegacyCacheWhenItOpensAStore) {
    std::filesystem::create_directories(folder / a.string());
    const CachedMailbox cached{3, summaries(1, 2), now()};
    testing::writeFile(folder / a.string() / "mailbox-INBOX.json",
                       *encodeJson(cached, MailCache::fileOptions()));
    auto library = fileLibrary();
    EXPECT_EQ(pageUIDs(*library, a), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_TRUE(std::filesystem::exists(folder / a.string() / "mailbox-INBOX.json"));
}

TEST_F(MessageLibraryTest, SetsAnUnusableDatabaseAsideAndStartsAgain) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::string error;
    };
    const std::vector<Case> cases{
        {"garbage", [](const auto& file) { testing::writeFile(file, std::string(8192, 'x')); },
         "SQLite error 26: file is not a database"},
        {"newer schema",
         [](const auto& file) { SQLiteDatabase(file.string(), false).execute("PRAGMA user_version = 3"); },
         StoreError(StoreSchema::MigrationError{3, 2}).description()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Uuid account = Uuid::random();
        auto library = fileLibrary();
        const auto database = library->databaseURL(account);
        std::filesystem::create_directories(database.parent_path());
        c.spoil(database);

        library->storeMessages(summaries(1, 2), 1, account, "INBOX");
        EXPECT_EQ(pageUIDs(*library, account), (std::vector<std::uint32_t>{2, 1}));
        EXPECT_EQ(library->lastError(account), c.error);

        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(database.parent_path()))
            names.insert(entry.path().filename().string());
        ASSERT_EQ(names.count("messages.sqlite"), 1u);
        const auto aside = std::find_if(names.begin(), names.end(), [](const auto& name) {
            return name.starts_with("messages.sqlite.unusable-");
        });
        EXPECT_NE(aside, names.end());
        EXPECT_EQ(countOf(database, "SELECT COUNT(*) FROM messages"), 2);
    }
}

TEST_F(MessageLibraryTest, FallsBackToMemoryWhenTheFolderCannotBeMade) {
    auto library = fileLibrary();
    const auto accountFolder = folder / a.string();
    testing::writeFile(accountFolder, "a file where the folder belongs");
    library->storeMessages(summaries(1, 2), 1, a, "INBOX");
    EXPECT_EQ(pageUIDs(*library, a), (std::vector<std::uint32_t>{2, 1}));
    ASSERT_TRUE(library->lastError(a));
    EXPECT_NE(library->lastError(a)->find("Couldn't create the folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(accountFolder)) << "left alone";

    // Once the in-memory store is closed, the next use tries the file again.
    await(library->closeAllStores());
    EXPECT_TRUE(library->openAccountIDs().empty());
    std::filesystem::remove(accountFolder);
    library->storeMessages({summary(5, 5)}, 1, a, "INBOX");
    EXPECT_EQ(pageUIDs(*library, a), (std::vector<std::uint32_t>{5})) << "memory content is gone";
    EXPECT_EQ(library->openCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(library->databaseURL(a)));
}

TEST_F(MessageLibraryTest, ClosesIdleStoresOnly) {
    auto library = spyLibrary();
    const double t = seconds;
    seconds = t - 700;
    for (const Uuid& account : {a, b}) await(library->waitForPendingWork(account));
    seconds = t - 10;
    await(library->waitForPendingWork(c));
    EXPECT_EQ(library->openCount(), 3);

    auto closed = await(library->closeIdleStores({a}, dateFromSecondsSince1970(t), 600));
    EXPECT_EQ(closed, std::vector<Uuid>{b});
    EXPECT_EQ(spy(b)->closeCalls, 1);
    EXPECT_EQ(library->openAccountIDs(), (std::set<Uuid>{a, c}));

    seconds = t;
    EXPECT_EQ(pageUIDs(*library, b), std::vector<std::uint32_t>{}) << "a fresh open";
    EXPECT_EQ(library->openCount(), 4);
    EXPECT_EQ(await(library->closeIdleStores({}, std::nullopt, 600)), std::vector<Uuid>{a})
        << "the clock's time";
}

// A store used after the idle candidates were taken, but before its close step ran, stays open.
TEST_F(MessageLibraryTest, KeepsAStoreUsedWhileItsCloseWaited) {
    auto library = spyLibrary();
    const double t = seconds;
    seconds = t - 700;
    await(library->waitForPendingWork(b));

    std::promise<void> release;
    spy(b)->hold = release.get_future().share();
    auto holding = asio::co_spawn(executor(), library->page(b, "INBOX", std::nullopt, 10), asio::use_future);
    spy(b)->entered.get_future().wait();  // b's queue is busy

    asio::io_context context;
    auto closing = asio::co_spawn(context, library->closeIdleStores({}, dateFromSecondsSince1970(t), 600),
                                  asio::use_future);
    context.poll();  // candidates taken, the close step queued behind the held page
    seconds = t - 5;
    await(library->store(b));
    release.set_value();
    holding.get();
    context.run();
    EXPECT_EQ(closing.get(), std::vector<Uuid>{});
    EXPECT_EQ(spy(b)->closeCalls, 0);
    EXPECT_EQ(library->openAccountIDs(), std::set<Uuid>{b});
}

TEST_F(MessageLibraryTest, RemovalFinishesPendingWorkThenForgetsTheAccount) {
    auto library = spyLibrary();
    const auto database = library->databaseURL(a);
    std::filesystem::create_directories(database.parent_path());
    for (const char* suffix : {"", "-wal", "-shm"}) testing::writeFile(database.string() + suffix, "x");
    testing::writeFile(database.parent_path() / "mailbox-INBOX.json", "{}");

    spy(a);  // nothing yet
    library->storeMessages(summaries(1, 3), 1, a, "INBOX");
    library->storeMessages(summaries(4, 5), 1, a, "INBOX");
    await(library->mailboxState(a, "INBOX"));
    auto store = spy(a);
    store->failMailboxState = true;
    EXPECT_EQ(await(library->mailboxState(a, "INBOX")), std::nullopt);
    EXPECT_EQ(library->lastError(a), "SQLite error 10: disk I/O error");
    store->failMailboxState = false;
    EXPECT_EQ(pageUIDs(*library, a).size(), 5u) << "a failed step leaves the next one alone";

    library->storeMessages(summaries(6, 6), 1, a, "INBOX");
    await(library->removeStore(a));
    EXPECT_EQ(store->storeCalls, 3) << "pending work ran before the close";
    EXPECT_EQ(store->closeCalls, 1);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(database.string() + suffix));
    EXPECT_TRUE(std::filesystem::exists(database.parent_path() / "mailbox-INBOX.json"));
    EXPECT_EQ(library->lastError(a), std::nullopt);
    EXPECT_FALSE(library->openAccountIDs().contains(a));

    const auto opens = library->openCount();
    library->storeMessages(summaries(1, 1), 1, a, "INBOX");
    EXPECT_EQ(await(library->page(a, "INBOX", std::nullopt, 10)), std::nullopt);
    EXPECT_EQ(await(library->mailboxState(a, "INBOX")), std::nullopt);
    EXPECT_EQ(library->openCount(), opens);
    EXPECT_NE(await(library->store(a)), await(library->store(a))) << "a new in-memory store each time";
    EXPECT_EQ(library->lastError(a), std::nullopt);
    await(library->removeStore(a));
}

TEST_F(MessageLibraryTest, EmptyWritesQueueNothingButAnEmptyMailboxListIsSaved) {
    auto library = spyLibrary();
    library->storeMessages({}, 1, a, "INBOX");
    library->deleteMessages({}, a, "INBOX");
    EXPECT_EQ(library->openCount(), 0);
    EXPECT_TRUE(library->openAccountIDs().empty());
    library->saveMailboxes({}, a);
    await(library->waitForPendingWork(a));
    EXPECT_EQ(spy(a)->upsertMailboxesCalls, 1);
}

TEST_F(MessageLibraryTest, IndexesABodyOnce) {
    // The first batch holds one body and is held in the store while more is asked for.
    struct Case {
        std::string name;
        std::uint32_t first;
        std::function<void(MessageLibrary&, const std::shared_ptr<const ParsedMessage>&)> meanwhile;
        int bodies;
        int batches;
        std::set<std::uint32_t> indexed;
    };
    const std::vector<Case> cases{
        {"the same body twice joins the running batch; another one goes in the next", 9,
         [this](MessageLibrary& library, const std::shared_ptr<const ParsedMessage>& message) {
             library.indexBodyIfNeeded(message, a, "INBOX", 9);
             library.indexBodyIfNeeded(message, a, "INBOX", 9);
             library.indexBodyIfNeeded(message, a, "INBOX", 10);  // not stored
         },
         2, 2, {9}},
        {"a write queued behind the batch makes the same body a new request", 10,
         [this](MessageLibrary& library, const std::shared_ptr<const ParsedMessage>& message) {
             library.storeMessages({summary(10, 10)}, 1, a, "INBOX");
             library.indexBodyIfNeeded(message, a, "INBOX", 10);
         },
         2, 2, {10}},
    };
    const auto message = std::make_shared<const ParsedMessage>("Subject: hi\r\nContent-Type: text/plain\r\n\r\nHello there\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto library = spyLibrary();
        library->storeMessages({summary(9, 9)}, 1, a, "INBOX");
        await(library->waitForPendingWork(a));
        std::promise<void> release;
        spy(a)->holdBodies = release.get_future().share();
        auto entered = spy(a)->bodiesEntered.get_future();
        library->indexBodyIfNeeded(message, a, "INBOX", c.first);
        entered.wait();
        c.meanwhile(*library, message);
        release.set_value();
        await(library->waitForPendingWork(a));

        EXPECT_EQ(spy(a)->indexBodyCalls, c.bodies);
        EXPECT_EQ(spy(a)->bodyBatchCalls, c.batches);
        for (const std::uint32_t uid : {9u, 10u})
            EXPECT_EQ(await(spy(a)->inner->isBodyIndexed("INBOX", uid)), c.indexed.contains(uid)) << uid;
        EXPECT_EQ(spy(a)->lastBody->text.find("Hello there"), 0u);
    }
}

TEST_F(MessageLibraryTest, BodiesAskedForBackToBackReachTheStoreTogether) {
    auto library = spyLibrary();
    std::vector<MessageSummary> stored;
    for (std::uint32_t uid = 1; uid <= 40; ++uid) stored.push_back(summary(uid, uid));
    library->storeMessages(stored, 1, a, "INBOX");
    await(library->waitForPendingWork(a));

    // A read holds the account's queue while forty bodies are asked for behind it.
    std::promise<void> release;
    spy(a)->hold = release.get_future().share();
    auto entered = spy(a)->entered.get_future();
    asio::co_spawn(executor(), library->page(a, "INBOX", std::nullopt, 10), asio::detached);
    entered.wait();
    const auto message = std::make_shared<const ParsedMessage>("Subject: hi\r\nContent-Type: text/plain\r\n\r\nHello there\r\n");
    for (std::uint32_t uid = 1; uid <= 40; ++uid) library->indexBodyIfNeeded(message, a, "INBOX", uid);
    library->indexBodyIfNeeded(message, a, "INBOX", 7);  // asked for again: one parse, one write
    library->deleteMessages({40}, a, "INBOX");  // queued after the bodies: runs after them
    release.set_value();
    await(library->waitForPendingWork(a));

    EXPECT_EQ(spy(a)->indexBodyCalls, 40);
    EXPECT_GT(spy(a)->mostBodiesInFlight, 1) << "the bodies went to the store one after another";
    // One request for the batch: no question per body whether it is indexed.
    EXPECT_EQ(spy(a)->bodyBatchCalls, 1);
    EXPECT_EQ(spy(a)->isBodyIndexedCalls, 0);
    for (std::uint32_t uid = 1; uid <= 39; ++uid) EXPECT_EQ(await(spy(a)->inner->isBodyIndexed("INBOX", uid)), true);
    EXPECT_EQ(await(spy(a)->inner->isBodyIndexed("INBOX", 40)), false);
}

}  // namespace
}  // namespace corvane
