/*
 * Checks that work given to the context's asio executor runs on the Qt thread, in order and never
 * inside the posting call. Nothing posted runs until runUntil turns the Qt event loop.
 */
#include "qt/QtMainContext.h"

#include <gtest/gtest.h>

#include <asio/any_io_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

#include <QObject>
#include <QThread>

#include "QtTestApp.h"

namespace corvane {
namespace {

using test::runUntil;

TEST(QtMainContext, WorkRunsLaterOnTheQtThreadInOrder) {
    test::qtApp();
    // Declared before the context so that it is destroyed after it, since the context posts to it.
    QObject receiver;
    QtMainContext context(&receiver);
    asio::any_io_executor main = context.get_executor();
    std::vector<int> order;
    asio::post(main, [&] { order.push_back(1); });
    asio::post(main, [&] { order.push_back(2); });
    // Even a post from the Qt thread itself is only queued.
    EXPECT_TRUE(order.empty());
    // Work handed over from another thread comes back to the Qt thread.
    asio::thread_pool pool(1);
    // The outer lambda runs on the pool and the inner one on the main executor. A wrong thread
    // would push -3, so the comparison below checks thread and order together.
    asio::post(pool, [&] { asio::post(main, [&] { order.push_back(QThread::currentThread() == receiver.thread() ? 3 : -3); }); });
    ASSERT_TRUE(runUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtMainContext, TimersAndCoroutinesCompleteOnTheQtThread) {
    test::qtApp();
    QObject receiver;
    QtMainContext context(&receiver);
    asio::any_io_executor main = context.get_executor();
    bool onQtThread = false;
    bool finished = false;
    asio::co_spawn(
        main,
        [&]() -> asio::awaitable<void> {
            // The timer takes the coroutine's own executor, so its completion also passes through
            // the Qt loop.
            asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(20));
            co_await timer.async_wait(asio::use_awaitable);
            onQtThread = QThread::currentThread() == receiver.thread();
            finished = true;
        },
        asio::detached);
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_TRUE(onQtThread);
}

}  // namespace
}  // namespace corvane
