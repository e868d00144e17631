/*
 * Checks awaitCallback with one coroutine that leaves its completion function in a Work, so the
 * test ends the work by hand and polls the context between steps to tell the callback from the
 * resumption.
 */
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <functional>

#include "Support/AwaitCallback.h"

using namespace corvane;

namespace {

// Shared by reference between the test and the coroutine, so it must outlive the coroutine.
struct Work {
    std::move_only_function<void()> done;
    int cancels = 0;
    bool resumed = false;
};

asio::awaitable<void> awaitWork(Work& work) {
    auto waiting = awaitCallback([&work](auto done) { work.done = std::move(done); }, [&work] { ++work.cancels; });
    co_await std::move(waiting);
    // Reached only when the wait ends without an exception, so the flag also shows that a
    // cancelled wait returns normally.
    work.resumed = true;
}

void settle(asio::io_context& context) {
    context.restart();
    context.poll();
}

}  // namespace

TEST(AwaitCallback, ResumesThroughItsOwnExecutorOnceCalledBack) {
    asio::io_context context;
    Work work;
    asio::co_spawn(context, awaitWork(work), asio::detached);
    settle(context);
    ASSERT_TRUE(work.done);
    EXPECT_FALSE(work.resumed);
    work.done();
    EXPECT_FALSE(work.resumed) << "not inside the callback";
    // Calling done only queued the resumption; this poll runs it.
    settle(context);
    EXPECT_TRUE(work.resumed);
    EXPECT_EQ(work.cancels, 0);
}

TEST(AwaitCallback, CancellationAsksTheWorkToEndAndStillWaitsForIt) {
    asio::io_context context;
    Work work;
    asio::cancellation_signal signal;
    asio::co_spawn(context, awaitWork(work), asio::bind_cancellation_slot(signal.slot(), asio::detached));
    settle(context);
    signal.emit(asio::cancellation_type::terminal);
    settle(context);
    // The cancel function ran once, but only done can end the wait.
    EXPECT_EQ(work.cancels, 1);
    EXPECT_FALSE(work.resumed) << "the work has not called back yet";
    ASSERT_TRUE(work.done);
    work.done();
    settle(context);
    EXPECT_TRUE(work.resumed);
}
