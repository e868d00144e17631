#include "Support/AsyncLock.h"
#include "Support/ExecutorPool.h"

#include <gtest/gtest.h>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/use_future.hpp>

#include <array>
#include <atomic>
#include <future>
#include <map>
#include <vector>

using corvane::AsyncLock;

namespace {

// Runs what is ready, without blocking: queued waiters count as work, so run() would wait on them.
void drain(asio::io_context& context) {
    context.restart();
    context.poll();
}

// Takes the lock, records its turn, and holds the lock across a suspension so that the others
// really have to wait for it.
asio::awaitable<void> takeTurn(AsyncLock& lock, int id, std::vector<int>& turns,
                               std::map<int, std::error_code>& failures) {
    auto guard = co_await lock.lock();
    if (!guard) {
        failures[id] = guard.error();
        co_return;
    }
    turns.push_back(id);
    co_await asio::post(asio::use_awaitable);
}

struct Waiters {
    AsyncLock lock;
    std::vector<int> turns;
    std::map<int, std::error_code> failures;
    std::array<asio::cancellation_signal, 5> cancel;

    void spawn(asio::io_context& context) {
        for (int id = 0; id < static_cast<int>(cancel.size()); ++id) {
            asio::co_spawn(context, takeTurn(lock, id, turns, failures),
                           asio::bind_cancellation_slot(cancel[id].slot(), asio::detached));
            drain(context);  // arrival order = id
        }
    }
};

}  // namespace

TEST(AsyncLock, ServesWaitersInArrivalOrderAndHandsOverWithoutBarging) {
    asio::io_context context;
    Waiters waiters;
    auto holder = waiters.lock.tryLock();
    ASSERT_TRUE(holder);
    waiters.spawn(context);
    EXPECT_EQ(waiters.lock.waiterCount(), 5u);

    holder->unlock();
    // The lock went straight to the first waiter, which has not even run yet.
    EXPECT_TRUE(waiters.lock.isLocked());
    EXPECT_FALSE(waiters.lock.tryLock());

    drain(context);
    EXPECT_EQ(waiters.turns, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(waiters.failures.empty());
    EXPECT_FALSE(waiters.lock.isLocked());
    EXPECT_TRUE(waiters.lock.tryLock());
}

TEST(AsyncLock, CancelledWaitersLeaveTheQueueAndTheOthersKeepTheirOrder) {
    // Which waiters are cancelled, and whether the lock is released before the cancellation
    // (the hand-over to waiter 0 already under way) or after it.
    struct Case {
        std::vector<int> cancelled;
        bool releaseFirst;
        std::vector<int> turns;
        std::vector<int> aborted;
    };
    const std::vector<Case> cases = {
        {{1, 3}, false, {0, 2, 4}, {1, 3}},
        {{0}, false, {1, 2, 3, 4}, {0}},
        {{0, 1, 2, 3, 4}, false, {}, {0, 1, 2, 3, 4}},
        // Waiter 0 already owns the lock when its cancellation comes: it keeps it, and passes it on.
        {{0, 4}, true, {0, 1, 2, 3}, {4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.cancelled) + (test.releaseFirst ? " after release" : ""));
        asio::io_context context;
        Waiters waiters;
        auto holder = waiters.lock.tryLock();
        waiters.spawn(context);

        if (test.releaseFirst) holder->unlock();
        for (int id : test.cancelled) waiters.cancel[id].emit(asio::cancellation_type::terminal);
        drain(context);
        EXPECT_EQ(waiters.lock.waiterCount(), test.releaseFirst ? 0u : 5u - test.cancelled.size());
        holder->unlock();
        drain(context);

        EXPECT_EQ(waiters.turns, test.turns);
        std::vector<int> aborted;
        for (const auto& [id, error] : waiters.failures) {
            EXPECT_EQ(error, asio::error::operation_aborted);
            aborted.push_back(id);
        }
        EXPECT_EQ(aborted, test.aborted);
        // The lock is never lost: free at the end, whoever was cancelled.
        EXPECT_FALSE(waiters.lock.isLocked());
    }
}

TEST(AsyncLock, ExcludesCoroutinesOnAMultiThreadedPool) {
    corvane::ExecutorPool pool(4);
    pool.start();
    AsyncLock lock;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    long total = 0;  // guarded by the lock only

    auto worker = [&]() -> asio::awaitable<void> {
        for (int i = 0; i < 200; ++i) {
            auto guard = co_await lock.lock();
            if (!guard) co_return;
            if (inside.fetch_add(1) != 0) overlapped = true;
            ++total;
            // Suspend while holding the lock: this coroutine may resume on another thread.
            co_await asio::post(asio::use_awaitable);
            ++total;
            inside.fetch_sub(1);
        }
    };
    std::vector<std::future<void>> done;
    for (int i = 0; i < 8; ++i) done.push_back(asio::co_spawn(pool.executor(), worker, asio::use_future));
    for (auto& future : done) future.get();

    EXPECT_FALSE(overlapped);
    EXPECT_EQ(total, 8 * 200 * 2);
    EXPECT_FALSE(lock.isLocked());
}
