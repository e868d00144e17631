/*
 * Drives awaitAll step by step on a polled io_context, so a test decides when a child ends and can
 * look at the state in between. A child made by valueAfter parks its completion function in a
 * Gate; opening the gate lets the child go on, and the next runWhatIsReady carries it to its end.
 * The collect coroutine stores what awaitAll returns in an optional, so an empty optional means
 * the caller is still waiting. Gates and results are held by reference and must outlive the
 * coroutines that use them.
 */
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "RunToEnd.h"
#include "Support/AwaitAll.h"
#include "Support/AwaitCallback.h"
#include "Support/ExecutorPool.h"

using namespace corvane;

namespace {

using Results = std::vector<std::expected<int, std::exception_ptr>>;

// A child that ends when the test opens its gate.
struct Gate {
    // Empty until the child has started and reached its wait, so the tests assert it before they
    // call it.
    std::move_only_function<void()> open;
    int cancels = 0;
};

asio::awaitable<int> valueAfter(Gate& gate, int value) {
    auto waiting =
        awaitCallback([&gate](auto done) { gate.open = std::move(done); }, [&gate] { ++gate.cancels; });
    co_await std::move(waiting);
    co_return value;
}

// The value when run on one of the pool's threads.
asio::awaitable<int> valueOnPool(const ExecutorPool& pool, int value) {
    // The -1 turns a child that ran on a foreign thread into a wrong result, which the comparison
    // in the test then shows.
    co_return pool.runsInThisThread() ? value : -1;
}

asio::awaitable<int> throwsAtOnce() {
    throw std::runtime_error("no page");
    // Never reached, but it makes this function a coroutine: without it the exception would leave
    // the plain call, before awaitAll had been given any child.
    co_return 0;
}

// Takes the executor and the children by value because the coroutine starts only after the call
// that made it has returned. If awaitAll threw, out would stay empty.
asio::awaitable<void> collect(asio::any_io_executor executor, std::vector<asio::awaitable<int>> children,
                              std::optional<Results>& out) {
    auto all = awaitAll(std::move(executor), std::move(children));
    out = co_await std::move(all);
}

void runWhatIsReady(asio::io_context& context) {
    // An earlier poll may have left the context stopped, and a stopped context runs nothing. Since
    // poll does not block, a child whose gate is shut cannot hang the test.
    context.restart();
    context.poll();
}

// The pointer must not be null, which rethrow_exception does not allow, and an exception not
// derived from std::exception passes through to the caller.
std::string failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

TEST(AwaitAll, EachValueLandsInItsChildsSlotOnceTheLastHasEnded) {
    asio::io_context context;
    std::array<Gate, 3> gates;
    std::vector<asio::awaitable<int>> children;
    for (int index = 0; index < 3; ++index) children.push_back(valueAfter(gates[index], 10 * index));
    std::optional<Results> results;
    asio::co_spawn(context, collect(context.get_executor(), std::move(children), results), asio::detached);
    runWhatIsReady(context);
    // The last child ends first and the middle one last. Results stored in order of completion
    // would read 20, 0, 10 instead of the expected 0, 10, 20.
    for (const int index : {2, 0}) {
        ASSERT_TRUE(gates[index].open);
        gates[index].open();
        runWhatIsReady(context);
        EXPECT_FALSE(results) << "child 1 is still running";
    }
    gates[1].open();
    runWhatIsReady(context);
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 3u);
    for (int index = 0; index < 3; ++index) EXPECT_EQ((*results)[index], 10 * index);
}

TEST(AwaitAll, AFailureStaysInItsSlotWhileTheOthersFinish) {
    asio::io_context context;
    Gate gate;
    std::vector<asio::awaitable<int>> children;
    children.push_back(throwsAtOnce());
    children.push_back(valueAfter(gate, 7));
    std::optional<Results> results;
    asio::co_spawn(context, collect(context.get_executor(), std::move(children), results), asio::detached);
    runWhatIsReady(context);
    // The first child has failed by now, but its exception must not end the wait for the gated
    // one.
    EXPECT_FALSE(results);
    ASSERT_TRUE(gate.open);
    gate.open();
    runWhatIsReady(context);
    ASSERT_TRUE(results);
    ASSERT_FALSE((*results)[0]);
    EXPECT_EQ(failureText((*results)[0].error()), "no page");
    EXPECT_EQ((*results)[1], 7);
}

TEST(AwaitAll, NoChildrenGiveNoSlots) {
    asio::io_context context;
    auto all = awaitAll(context.get_executor(), std::vector<asio::awaitable<int>>{});
    EXPECT_TRUE(corvane::testing::run(context, std::move(all)).empty());
}

TEST(AwaitAll, ChildrenRunOnTheGivenExecutorAndTheCallerResumesOnItsOwn) {
    ExecutorPool pool(2);
    pool.start();
    std::vector<asio::awaitable<int>> children;
    children.push_back(valueOnPool(pool, 1));
    children.push_back(valueOnPool(pool, 2));
    asio::io_context context;
    std::optional<Results> results;
    std::thread::id resumedOn;
    const auto caller = [&]() -> asio::awaitable<void> {
        auto all = awaitAll(pool.executor(), std::move(children));
        results = co_await std::move(all);
        resumedOn = std::this_thread::get_id();
    };
    asio::co_spawn(context, caller, asio::detached);
    // Blocks while the pool works, since the spawned coroutine counts as outstanding work until it
    // ends. This thread alone runs the context, so resuming there gives this thread's id.
    context.run();
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (Results{1, 2}));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(AwaitAll, CancellingTheCallerLeavesTheChildrenRunningAndWaitsForThem) {
    asio::io_context context;
    std::array<Gate, 2> gates;
    std::vector<asio::awaitable<int>> children;
    for (int index = 0; index < 2; ++index) children.push_back(valueAfter(gates[index], index));
    std::optional<Results> results;
    asio::cancellation_signal signal;
    asio::co_spawn(context, collect(context.get_executor(), std::move(children), results),
                   asio::bind_cancellation_slot(signal.slot(), asio::detached));
    runWhatIsReady(context);
    // The slot carries the signal to the caller's coroutine. Had awaitAll passed it on to the
    // children, their gates would count it in cancels.
    signal.emit(asio::cancellation_type::terminal);
    runWhatIsReady(context);
    EXPECT_FALSE(results);
    for (auto& gate : gates) {
        EXPECT_EQ(gate.cancels, 0);
        ASSERT_TRUE(gate.open);
        gate.open();
    }
    runWhatIsReady(context);
    ASSERT_TRUE(results);
    // The cancelled caller still gets both values instead of an exception, which would have left
    // results empty.
    EXPECT_EQ(*results, (Results{0, 1}));
}
