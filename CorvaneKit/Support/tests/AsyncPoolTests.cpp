/*
 * Checks that join drains the queue, that stop leaves queued work in place, and that a pool can
 * start again after either. Both tests count jobs posted through the pool's executor and check the
 * totals after join.
 */
#include "Support/ExecutorPool.h"

#include <gtest/gtest.h>
#include <asio/post.hpp>
#include <asio/use_future.hpp>

#include <atomic>
#include <future>

using corvane::ExecutorPool;

TEST(ExecutorPool, JoinDrainsTheQueueAndThePoolCanStartAgain) {
    EXPECT_GE(ExecutorPool::defaultThreadCount(), 2u);
    EXPECT_LE(ExecutorPool::defaultThreadCount(), 8u);

    ExecutorPool pool(3);
    EXPECT_EQ(pool.threadCount(), 3u);
    std::atomic<int> ran{0};
    for (int i = 0; i < 1000; ++i) asio::post(pool.executor(), [&] { ++ran; });
    EXPECT_EQ(ran, 0);  // nothing runs before start()
    pool.start();
    pool.join();  // without stop(): returns once the queue is empty
    EXPECT_EQ(ran, 1000);
    EXPECT_FALSE(pool.isRunning());

    pool.start();
    EXPECT_TRUE(pool.isRunning());
    auto onPool = asio::post(pool.executor(), asio::use_future([&] { return pool.runsInThisThread(); }));
    EXPECT_TRUE(onPool.get());
    EXPECT_FALSE(pool.runsInThisThread());
}

TEST(ExecutorPool, StopLeavesQueuedWorkForTheNextStart) {
    ExecutorPool pool(1);
    std::atomic<int> ran{0};
    asio::post(pool.executor(), [&] {
        // The pool's only thread is still busy with this job when it stops the pool, so none of
        // the five posts can run first.
        pool.stop();
        for (int i = 0; i < 5; ++i) asio::post(pool.executor(), [&] { ++ran; });
    });
    pool.start();
    pool.join();
    EXPECT_EQ(ran, 0);

    pool.start();
    pool.join();
    EXPECT_EQ(ran, 5);
}
