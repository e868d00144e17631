// Body writes queued back to back share one transaction on the writer queue. The requests here are
// made while the writer is held busy, each once the one before it is waiting, so they wait for the
// writer one behind another in the order made, as requests do that arrive during a write.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Store/SQLiteMessageStore.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::summaries;
using testing::summary;
using testing::TempFolder;

class BodyWriteTest : public testing::PoolTest {
protected:
    using BodyOutcome = std::optional<std::expected<bool, StoreError>>;

    BodyWriteTest() : store(openStore(folder / "ACCOUNT/messages.sqlite")) {}

    // Makes requests while the writer is busy, then waits for every request made through start()
    // and startBody() meanwhile.
    void queueBehindWriter(const std::function<void()>& makeRequests) {
        testing::whileWriterBusy(store, pool.executor(), makeRequests);
        for (auto& finish : finishing_) finish();
        finishing_.clear();
    }
    // Makes the request and returns once it waits for the writer.
    template <class T>
    void start(asio::awaitable<T> request, std::optional<T>* outcome = nullptr) {
        const std::size_t waiting = store->waitingRequests();
        auto done = std::make_shared<std::future<T>>(
            asio::co_spawn(pool.executor(), std::move(request), asio::use_future));
        finishing_.push_back([done, outcome] {
            if constexpr (std::is_void_v<T>) {
                done->get();
            } else {
                T value = done->get();
                if (outcome) *outcome = std::move(value);
            }
        });
        // A request waits within moments of being made; nothing else is queued meanwhile.
        while (store->waitingRequests() == waiting) std::this_thread::yield();
    }
    void startBody(std::uint32_t uid, BodyOutcome& outcome) {
        start(store->indexBody(IndexedBody("body of " + std::to_string(uid), {"file" + std::to_string(uid) + ".pdf"}),
                               "INBOX", uid),
              &outcome);
    }
    void store3(std::vector<MessageSummary> messages) {
        ASSERT_TRUE(await(store->storeMessages(std::move(messages), "INBOX", 7)));
    }
    std::int64_t count(const std::string& sql, std::vector<SQLValue> values = {}) {
        auto value = await(store->onQueue([sql, values](SQLiteDatabase& db) { return db.scalarInt(sql, values); }));
        return value && *value ? **value : -1;
    }
    // The pages the writer has appended to the log since it was last emptied.
    std::int64_t logFrames() {
        auto frames = await(store->onQueue([](SQLiteDatabase& db) {
            std::int64_t logged = 0;
            db.query("PRAGMA wal_checkpoint(PASSIVE)", {},
                     [&](SQLiteDatabase::Statement row) { logged = SQLiteDatabase::columnInt(row, 1); });
            return logged;
        }));
        return frames.value_or(-1);
    }
    void emptyLog() {
        ASSERT_TRUE(await(store->onQueue([](SQLiteDatabase& db) { db.execute("PRAGMA wal_checkpoint(TRUNCATE)"); })));
    }

    TempFolder folder;
    std::shared_ptr<SQLiteMessageStore> store;

private:
    std::vector<std::function<void()>> finishing_;
};

TEST_F(BodyWriteTest, BodiesQueuedBackToBackShareOneCommit) {
    constexpr std::uint32_t kBodies = 40;
    store3(summaries(1, 2 * kBodies));

    emptyLog();
    std::vector<BodyOutcome> grouped(kBodies);
    queueBehindWriter([&] {
        for (std::uint32_t i = 0; i < kBodies; ++i) startBody(i + 1, grouped[i]);
    });
    const std::int64_t groupedFrames = logFrames();

    emptyLog();
    std::vector<BodyOutcome> single(kBodies);
    for (std::uint32_t i = 0; i < kBodies; ++i)
        single[i] = await(store->indexBody(IndexedBody("body of " + std::to_string(kBodies + i + 1), {}), "INBOX",
                                           kBodies + i + 1));
    const std::int64_t singleFrames = logFrames();

    for (std::uint32_t i = 0; i < kBodies; ++i) {
        EXPECT_EQ(grouped[i], BodyOutcome(true)) << i;
        EXPECT_EQ(single[i], BodyOutcome(true)) << i;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE body_indexed = 1"), 2 * kBodies);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE body MATCH 'body'"), 2 * kBodies);
    // One commit writes each changed page once; forty commits write the shared ones forty times.
    EXPECT_LT(groupedFrames * 4, singleFrames) << groupedFrames << " against " << singleFrames;
}

// A queue of requests, bodies among summary writes: each body sees exactly the writes queued
// before it, never one queued after it.
struct QueueCase {
    enum Kind { body, storeRow, deleteRow };
    struct Step {
        Kind kind;
        std::uint32_t uid;
    };
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> bodyResults;  // in the order of the body steps
    bool indexedAtEnd;              // for UID 5
};

class BodyWriteOrderTest : public BodyWriteTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(BodyWriteOrderTest, BodiesKeepTheirPlaceAmongOtherWrites) {
    const QueueCase& c = GetParam();
    store3({summary(1, 1)});
    std::vector<BodyOutcome> bodies;
    bodies.reserve(c.steps.size());
    queueBehindWriter([&] {
    for (const QueueCase::Step& step : c.steps) {
        switch (step.kind) {
        case QueueCase::body:
            startBody(step.uid, bodies.emplace_back());
            break;
        case QueueCase::storeRow:
            start(store->storeMessages({summary(step.uid, step.uid)}, "INBOX", 7));
            break;
        case QueueCase::deleteRow:
            start(store->deleteMessages({step.uid}, "INBOX"));
            break;
        }
    }
    });
    ASSERT_EQ(bodies.size(), c.bodyResults.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i], BodyOutcome(c.bodyResults[i])) << i;
    const std::expected<bool, StoreError> indexedAtEnd = c.indexedAtEnd;
    EXPECT_EQ(await(store->isBodyIndexed("INBOX", 5)), indexedAtEnd);
    // Every stored row's mark agrees with its full-text body.
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages m JOIN message_text t ON t.rowid = m.id "
                    "WHERE m.body_indexed != (t.body != '')"),
              0);
}

using Q = QueueCase;
INSTANTIATE_TEST_SUITE_P(
    Queues, BodyWriteOrderTest,
    ::testing::Values(
        Q{"BodyBeforeItsRowFindsNothing", {{Q::body, 5}, {Q::storeRow, 5}, {Q::body, 5}}, {false, true}, true},
        Q{"BodyAfterADeleteFindsNothing",
          {{Q::storeRow, 5}, {Q::body, 1}, {Q::body, 5}, {Q::deleteRow, 5}, {Q::body, 5}, {Q::body, 1}},
          {true, true, false, true},
          false},
        Q{"RowStoredAgainStartsUnindexed",
          {{Q::storeRow, 5}, {Q::body, 5}, {Q::deleteRow, 5}, {Q::storeRow, 5}},
          {true},
          false}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST_F(BodyWriteTest, AFailingBodyCostsTheOthersOfItsGroupNothing) {
    store3(summaries(1, 4));
    ASSERT_TRUE(await(store->onQueue([](SQLiteDatabase& db) {
        db.execute(
            "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF body_indexed ON messages WHEN NEW.uid = 2 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    })));
    std::vector<BodyOutcome> bodies(4);
    queueBehindWriter([&] {
        for (std::uint32_t uid = 1; uid <= 4; ++uid) startBody(uid, bodies[uid - 1]);
    });

    EXPECT_EQ(bodies[0], BodyOutcome(true));
    ASSERT_TRUE(bodies[1] && !*bodies[1]);
    EXPECT_EQ(bodies[1]->error(), StoreError(SQLiteError{19, "refused"}));
    EXPECT_EQ(bodies[2], BodyOutcome(true));
    EXPECT_EQ(bodies[3], BodyOutcome(true));
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE body_indexed = 1"), 3);
    // The refused body left its full-text row as it was.
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE body != '' OR attachments != ''"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'file2'"), 0);
}

TEST_F(BodyWriteTest, BodiesQueuedBeforeACloseAreWrittenThoseAfterFail) {
    store3(summaries(1, 2));
    BodyOutcome before;
    BodyOutcome after;
    queueBehindWriter([&] {
        startBody(1, before);
        start(store->close());
        startBody(2, after);
    });
    EXPECT_EQ(before, BodyOutcome(true));
    ASSERT_TRUE(after && !*after);
    EXPECT_EQ(after->error(), StoreError(SQLiteError{21, "store closed"}));
    EXPECT_EQ(testing::countOf(folder / "ACCOUNT/messages.sqlite", "SELECT COUNT(*) FROM messages WHERE body_indexed = 1"),
              1);
}

}  // namespace
}  // namespace corvane
