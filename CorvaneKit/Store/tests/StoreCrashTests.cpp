// A process killed in the middle of a large sync write, of a group of body writes or of merging
// the full-text index: the database must open afterwards intact, holding every batch and every
// group either whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


#include <chrono>
#include <functional>
#include <random>
#include <future>
#include <thread>
#include <vector>

#include "Store/SQLiteMessageStore.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::TempFolder;

constexpr std::uint32_t kBatch = 4000;
constexpr int kMaxBatches = 40;

std::string boxName(int batch) { return "Box" + std::to_string(batch); }

// The child: writes batch after batch, each into its own mailbox, telling the parent on `signal`
// just before each one starts. Never returns.
[[noreturn]] void writeBatches(const std::filesystem::path& file, int signal) {
    ExecutorPool pool(2);
    pool.start();
    auto store = SQLiteMessageStore::open(Uuid::random(), file, StoreSchema::current(), pool.executor());
    if (!store) ::_exit(2);
    for (int batch = 0; batch < kMaxBatches; ++batch) {
        MailboxSyncWrite write{boxName(batch), 1, testing::summaries(1, kBatch), std::nullopt, kBatch};
        for (auto& message : write.messages)
            message.snippet = std::string(200, 'a' + batch % 26) + " body text";
        const char started = 1;
        if (::write(signal, &started, 1) != 1) ::_exit(3);
        auto applied =
            asio::co_spawn(pool.executor(), (*store)->applySyncWrite(std::move(write)), asio::use_future)
                .get();
        if (!applied) ::_exit(4);
    }
    ::_exit(0);
}

// Runs `child(signal)` in a forked process, which writes a byte to `signal` as each of its steps
// starts and never returns; lets two steps pass and kills it in the third, `intoThird` of a
// step's time after that step starts (a real process is at work here, so real time passes).
// Returns its wait status; -1, with the test failed, when the child never started a third step.
int killInThirdStep(const std::function<void(int signal)>& child, double intoThird) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        child(pipeEnds[1]);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int started = 0;
    char byte = 0;
    std::chrono::steady_clock::time_point firstStart;
    while (pid > 0 && started < 3 && ::read(pipeEnds[0], &byte, 1) == 1) {
        if (++started == 1) firstStart = std::chrono::steady_clock::now();
    }
    if (started == 3 && intoThird > 0) {
        const auto stepTime = (std::chrono::steady_clock::now() - firstStart) / 2;
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::steady_clock::duration>(stepTime * intoThird));
    }
    int status = -1;
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        if (::waitpid(pid, &status, 0) != pid) status = -1;
    }
    ::close(pipeEnds[0]);
    if (started != 3) {
        ADD_FAILURE() << "the child started " << started << " steps";
        return -1;
    }
    return status;
}

// The file passes SQLite's integrity check and its full-text index takes its own check command.
void expectIntact(SQLiteDatabase& db) {
    std::string integrity;
    db.query("PRAGMA integrity_check", {},
             [&](SQLiteDatabase::Statement row) { integrity += SQLiteDatabase::columnText(row, 0); });
    EXPECT_EQ(integrity, "ok");
    EXPECT_NO_THROW(db.run("INSERT INTO message_text (message_text) VALUES ('integrity-check')"));
}

TEST(StoreCrash, AKilledSyncWriteLeavesEachBatchWholeOrAbsent) {
    TempFolder folder;
    const auto file = folder / "ACCOUNT/messages.sqlite";
    // Two batches commit; the child dies early in the third.
    const int status = killInThirdStep([&](int signal) { writeBatches(file, signal); }, 1.0 / 8);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child finished every batch before it was killed";

    {
        SQLiteDatabase db(file.string(), false);
        expectIntact(db);
        for (int batch = 0; batch < kMaxBatches; ++batch) {
            const auto count =
                db.scalarInt("SELECT COUNT(*) FROM messages WHERE mailbox = ?", {boxName(batch)});
            const auto text = db.scalarInt(
                "SELECT COUNT(*) FROM messages m JOIN message_text t ON t.rowid = m.id WHERE m.mailbox = ?",
                {boxName(batch)});
            if (batch < 2) {
                EXPECT_EQ(count, kBatch) << boxName(batch);
            } else {
                EXPECT_TRUE(count == 0 || count == kBatch) << boxName(batch) << " holds " << *count;
            }
            EXPECT_EQ(count, text) << "every message has its full-text row";
        }
    }

    // And the store itself opens and writes as usual.
    ExecutorPool pool(2);
    pool.start();
    auto store = SQLiteMessageStore::open(Uuid::random(), file, StoreSchema::current(), pool.executor());
    ASSERT_TRUE(store) << store.error().description();
    auto applied =
        asio::co_spawn(pool.executor(),
                       (*store)->applySyncWrite({"After", 1, testing::summaries(1, 10), std::nullopt, 10}),
                       asio::use_future)
            .get();
    EXPECT_TRUE(applied);
}

constexpr std::uint32_t kGroup = 500;
constexpr int kMaxGroups = 12;

// The child: stores the messages, then makes the body writes of each group while the writer is
// held busy, so that they wait one behind another and share one commit, telling the parent on
// `signal` just before each group is let go. Never returns.
[[noreturn]] void writeBodyGroups(const std::filesystem::path& file, int signal) {
    ExecutorPool pool(2);
    pool.start();
    auto opened = SQLiteMessageStore::open(Uuid::random(), file, StoreSchema::current(), pool.executor());
    if (!opened) ::_exit(2);
    const std::shared_ptr<SQLiteMessageStore> store = *opened;
    auto stored = asio::co_spawn(pool.executor(),
                                 store->storeMessages(testing::summaries(1, kGroup * kMaxGroups), "INBOX", 1),
                                 asio::use_future);
    if (!stored.get()) ::_exit(4);
    for (int group = 0; group < kMaxGroups; ++group) {
        std::vector<std::future<std::expected<bool, StoreError>>> bodies;
        testing::whileWriterBusy(store, pool.executor(), [&] {
            for (std::uint32_t i = 0; i < kGroup; ++i) {
                const std::uint32_t uid = static_cast<std::uint32_t>(group) * kGroup + i + 1;
                std::string text = "group" + std::to_string(group) + " ";
                while (text.size() < 4000) text += "words of a long message body " + std::to_string(text.size()) + " ";
                bodies.push_back(asio::co_spawn(pool.executor(),
                                                store->indexBody(IndexedBody(std::move(text), {}), "INBOX", uid),
                                                asio::use_future));
            }
            while (store->waitingRequests() < kGroup) std::this_thread::yield();
            const char started = 1;
            if (::write(signal, &started, 1) != 1) ::_exit(3);
        });
        for (auto& body : bodies)
            if (auto indexed = body.get(); !indexed || !*indexed) ::_exit(5);
    }
    ::_exit(0);
}

TEST(StoreCrash, AKilledGroupOfBodyWritesLeavesItWholeOrAbsent) {
    TempFolder folder;
    const auto file = folder / "ACCOUNT/messages.sqlite";
    // Two groups commit; the child dies as the third is let go.
    const int status = killInThirdStep([&](int signal) { writeBodyGroups(file, signal); }, 0);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child finished every group before it was killed";

    SQLiteDatabase db(file.string(), false);
    expectIntact(db);
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM messages m JOIN message_text t ON t.rowid = m.id "
                           "WHERE m.body_indexed != (t.body != '')"),
              0)
        << "a row's mark and its full-text body were written together";
    for (int group = 0; group < kMaxGroups; ++group) {
        const std::int64_t first = static_cast<std::int64_t>(group) * kGroup + 1;
        const auto indexed = db.scalarInt(
            "SELECT COUNT(*) FROM messages WHERE body_indexed = 1 AND uid BETWEEN ? AND ?",
            {first, first + kGroup - 1});
        if (group < 2) {
            EXPECT_EQ(indexed, kGroup) << group;
        } else {
            EXPECT_TRUE(indexed == 0 || indexed == kGroup) << "group " << group << " holds " << *indexed;
        }
    }
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

constexpr std::uint32_t kWindows = 30;
constexpr std::uint32_t kPerWindow = 100;

// The child: writes the windows back to back, tells the parent on `signal` once they are all
// written, then twice more once a step of the store's own merging has landed. Never returns.
[[noreturn]] void writeThenMerge(const std::filesystem::path& file, int signal) {
    ExecutorPool pool(2);
    pool.start();
    auto store = SQLiteMessageStore::open(Uuid::random(), file, StoreSchema::current(), pool.executor());
    if (!store) ::_exit(2);
    std::mt19937 random(11);
    std::vector<std::future<std::expected<void, StoreError>>> writes;
    for (std::uint32_t window = 0; window < kWindows; ++window) {
        std::vector<MessageSummary> messages = testing::summaries(window * kPerWindow + 1, (window + 1) * kPerWindow);
        for (MessageSummary& message : messages) {
            message.subject = window == 0 ? "first window" : window == kWindows - 1 ? "last window" : "window";
            // Words of their own, so that merging the windows takes many steps.
            for (int word = 0; word < 40; ++word) message.snippet += "w" + std::to_string(random() % 50'000) + " ";
        }
        writes.push_back(asio::co_spawn(
            pool.executor(), (*store)->applySyncWrite({"INBOX", 7, std::move(messages), std::nullopt, kWindows * kPerWindow}),
            asio::use_future));
    }
    for (auto& write : writes)
        if (!write.get()) ::_exit(4);
    const char started = 1;
    if (::write(signal, &started, 1) != 1) ::_exit(3);
    SQLiteDatabase probe(file.string(), true);
    while (probe.scalarInt("SELECT COUNT(DISTINCT segid) FROM message_text_idx").value_or(0) >= kWindows)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (::write(signal, &started, 1) != 1 || ::write(signal, &started, 1) != 1) ::_exit(3);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(StoreCrash, AStoreKilledWhileMergingItsIndexLosesNothing) {
    TempFolder folder;
    const auto file = folder / "ACCOUNT/messages.sqlite";
    const int status = killInThirdStep([&](int signal) { writeThenMerge(file, signal); }, 0);
    ASSERT_NE(status, -1);
    {
        SQLiteDatabase db(file.string(), false);
        expectIntact(db);
        EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM message_text"), kWindows * kPerWindow);
    }

    // The store finds every window's mail and finishes the merge once idle.
    ExecutorPool pool(2);
    pool.start();
    auto store = SQLiteMessageStore::open(Uuid::random(), file, StoreSchema::current(), pool.executor());
    ASSERT_TRUE(store) << store.error().description();
    const auto found = [&](std::string_view typed) {
        auto results = asio::co_spawn(pool.executor(), (*store)->search(SearchQuery::parse(typed), 5000), asio::use_future).get();
        return results ? results->size() : 0;
    };
    EXPECT_EQ(found("first"), kPerWindow);
    EXPECT_EQ(found("last"), kPerWindow);
    EXPECT_EQ(found("window"), kWindows * kPerWindow);
    // Settled once the index's segments have stayed as they are for a while.
    SQLiteDatabase probe(file.string(), false);
    std::int64_t segments = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int unchanged = 0; unchanged < 10 && std::chrono::steady_clock::now() < deadline;) {
        const auto now = probe.scalarInt("SELECT COUNT(DISTINCT segid) FROM message_text_idx").value_or(-1);
        unchanged = now == segments ? unchanged + 1 : 0;
        segments = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(SQLiteMessageStore::mergeIndexStep(probe)) << "the merge wasn't finished";
    asio::co_spawn(pool.executor(), (*store)->close(), asio::use_future).get();
}

}  // namespace
}  // namespace corvane
