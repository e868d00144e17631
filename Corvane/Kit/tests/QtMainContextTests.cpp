/*
 * Checks an Asio execution context that runs its work on a QObject's thread through the Qt event
 * loop. The tests take the context's executor, give it posted work, timers or coroutines, and turn
 * the loop with runUntil until a condition holds. The last one destroys the context with work
 * still pending and then posts through an executor that outlived it.
 */
#include "Kit/qt/QtMainContext.h"

#include <gtest/gtest.h>

#include <asio/any_io_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

#include <optional>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

using test::runUntil;

TEST(QtMainContext, WorkRunsLaterOnTheQtThreadInOrder) {
    test::qtApp();
    QObject receiver;
    QtMainContext context(&receiver);
    asio::any_io_executor main = context.get_executor();
    std::vector<int> order;
    asio::post(main, [&] { order.push_back(1); });
    asio::post(main, [&] { order.push_back(2); });
    // post() must not run the work inline: nothing happens until runUntil turns the loop.
    EXPECT_TRUE(order.empty());
    // Work handed over from another thread comes back to the Qt thread.
    asio::thread_pool pool(1);
    // Records 3 on the receiver's thread and -3 on another, so the order check below covers the
    // thread too.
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
            asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(20));
            co_await timer.async_wait(asio::use_awaitable);
            onQtThread = QThread::currentThread() == receiver.thread();
            finished = true;
        },
        asio::detached);
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_TRUE(onQtThread);
}

// Destroying Asio work can post again: a coroutine's frames unwind through its executor. None of
// it may reach the Qt loop once the context has gone, nor touch the context.
TEST(QtMainContext, WorkLeftWhenTheContextGoesIsDestroyedWithItAndNothingRunsLater) {
    test::qtApp();
    QObject receiver;
    int ran = 0;
    int destroyed = 0;
    bool waiting = false;
    std::optional<asio::any_io_executor> outliving;
    {
        QtMainContext context(&receiver);
        asio::any_io_executor main = context.get_executor();
        outliving = main;
        // A coroutine waiting on a timer of the context.
        asio::co_spawn(
            main,
            [&]() -> asio::awaitable<void> {
                // A shared_ptr built with a deleter calls it even for a null pointer, so this
                // counts the destruction of the coroutine's frame.
                std::shared_ptr<void> frame(nullptr, [&](void*) { ++destroyed; });
                asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::hours(1));
                waiting = true;
                co_await timer.async_wait(asio::use_awaitable);
                ++ran;
            },
            asio::detached);
        ASSERT_TRUE(runUntil([&] { return waiting; }));
        // Queued work whose destruction posts again.
        for (int i = 0; i < 2; ++i) {
            // The deleter holds main by value because it runs while the context is being
            // destroyed. By then the local main, declared after the context, is already gone.
            std::shared_ptr<void> unwinding(nullptr, [&ran, &destroyed, main](void*) {
                ++destroyed;
                asio::post(main, [&ran] { ++ran; });
            });
            asio::post(main, [&ran, unwinding] { ++ran; });
        }
    }
    // One coroutine frame and two queued handlers.
    EXPECT_EQ(destroyed, 3);
    asio::post(*outliving, [&ran] { ++ran; });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace corvane
