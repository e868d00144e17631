/*
 * Checks the two clocks by running coroutines that sleep on them and comparing how and when each
 * sleep ended. In the VirtualClock tests the clock and the sleepers share one io_context: co_spawn
 * only queues a coroutine, runReady lets it reach its sleep, and advance carries virtual time
 * through the deadlines, so hours pass without real waiting. Logs and error codes belong to the
 * test body and must outlive the coroutines that write to them by reference. The SystemClock test
 * uses a real timer and ends it by cancellation.
 */
#include "Support/Clock.h"

#include <gtest/gtest.h>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using corvane::Clock;
using corvane::SystemClock;
using corvane::VirtualClock;

namespace {

struct Wake {
    std::string name;
    Clock::Duration at;  // virtual time starts at zero
    std::error_code error;
    friend bool operator==(const Wake&, const Wake&) = default;
};

// gtest prints mismatching logs through this operator. The ns suffix is fixed text, so it holds
// only while Clock::Duration counts nanoseconds.
std::ostream& operator<<(std::ostream& out, const Wake& wake) {
    return out << wake.name << "@" << wake.at.count() << "ns:" << wake.error.message();
}

// The name is taken by value because the coroutine frame must own it across suspensions; the clock
// and the log are references. A sleep that fails is logged before the loop ends, so a cancelled
// sleeper leaves exactly one entry for it.
asio::awaitable<void> sleeper(Clock& clock, Clock::Duration step, int times, std::string name,
                              std::vector<Wake>& log) {
    for (int i = 0; i < times; ++i) {
        const std::error_code error = co_await clock.sleep(step);
        log.push_back({name, clock.monotonicNow() - Clock::TimePoint{}, error});
        if (error) co_return;
    }
}

}  // namespace

TEST(VirtualClock, WakesSleepersExactlyOnTimeInDeadlineOrder) {
    asio::io_context context;
    VirtualClock clock(context);
    EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{});
    EXPECT_EQ(clock.now(), VirtualClock::defaultStart());

    std::vector<Wake> log;
    asio::co_spawn(context, sleeper(clock, 10s, 3, "a", log), asio::detached);
    asio::co_spawn(context, sleeper(clock, 15s, 1, "b", log), asio::detached);
    // Due at 20s like a's second sleep, but set earlier: wakes first.
    asio::co_spawn(context, sleeper(clock, 20s, 1, "c", log), asio::detached);
    asio::co_spawn(context, sleeper(clock, 0s, 1, "now", log), asio::detached);

    clock.runReady();
    EXPECT_EQ(log, (std::vector<Wake>{{"now", 0s, {}}}));
    // The zero-length sleep has already ended without time moving; the first sleep of a, and those
    // of b and c, remain.
    EXPECT_EQ(clock.pendingSleeps(), 3u);
    EXPECT_EQ(clock.nextDeadline(), Clock::TimePoint{} + 10s);

    clock.advance(10s - 1ns);
    EXPECT_EQ(log.size(), 1u);

    // One advance runs the sleeps that earlier wakes start, each at its own time.
    clock.advance(20s + 1ns);
    // The two advances add up to exactly 30s, so a's third sleep, due at 10s + 10s + 10s, is just
    // included.
    EXPECT_EQ(log, (std::vector<Wake>{{"now", 0s, {}},
                                      {"a", 10s, {}},
                                      {"b", 15s, {}},
                                      {"c", 20s, {}},
                                      {"a", 20s, {}},
                                      {"a", 30s, {}}}));
    EXPECT_EQ(clock.pendingSleeps(), 0u);
    EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + 30s);
    EXPECT_EQ(clock.now(), VirtualClock::defaultStart() + 30s);

    // Time never goes back.
    clock.advanceTo(Clock::TimePoint{} + 5s);
    EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + 30s);
}

TEST(VirtualClock, CancellationSlotStopsASleepingCoroutineWithoutMovingTime) {
    asio::io_context context;
    VirtualClock clock(context);
    std::vector<Wake> log;
    asio::cancellation_signal cancel;
    asio::co_spawn(context, sleeper(clock, 1h, 1, "cancelled", log),
                   asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    asio::co_spawn(context, sleeper(clock, 2h, 1, "other", log), asio::detached);
    // Both coroutines must be inside their sleeps before the signal is emitted, so that it meets a
    // pending sleep.
    clock.runReady();
    ASSERT_EQ(clock.pendingSleeps(), 2u);

    cancel.emit(asio::cancellation_type::terminal);
    clock.runReady();
    // The aborted sleep is logged at the moment of cancellation, 0s, not at its 1h deadline.
    EXPECT_EQ(log, (std::vector<Wake>{{"cancelled", 0s, asio::error::operation_aborted}}));
    EXPECT_EQ(clock.pendingSleeps(), 1u);

    // A late cancellation of a finished sleep changes nothing.
    cancel.emit(asio::cancellation_type::terminal);
    clock.advance(3h);
    EXPECT_EQ(log, (std::vector<Wake>{{"cancelled", 0s, asio::error::operation_aborted}, {"other", 2h, {}}}));
}

TEST(VirtualClock, PendingSleepsAbortWhenTheClockGoes) {
    asio::io_context context;
    std::error_code error;
    {
        VirtualClock clock(context);
        asio::co_spawn(
            context, [&]() -> asio::awaitable<void> { error = co_await clock.sleep(1h); }, asio::detached);
        clock.runReady();
        ASSERT_EQ(clock.pendingSleeps(), 1u);
    }
    // The coroutine resumes on the context, so the error is looked at only after this run, when
    // the clock is already destroyed.
    context.run();
    EXPECT_EQ(error, asio::error::operation_aborted);
}

TEST(SystemClock, SleepsOnARealTimerAndStopsWhenCancelled) {
    asio::io_context context;
    SystemClock clock;
    // Starts as an error because a default error_code already means success: the check would then
    // pass even if the sleep never finished.
    std::error_code immediate = asio::error::would_block;
    std::error_code cancelled;
    asio::co_spawn(
        context, [&]() -> asio::awaitable<void> { immediate = co_await clock.sleep(-1s); }, asio::detached);
    asio::cancellation_signal cancel;
    asio::co_spawn(
        context, [&]() -> asio::awaitable<void> { cancelled = co_await clock.sleep(24h); },
        asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    // Starts both coroutines without blocking; run() here would wait for the 24h timer before the
    // signal could be emitted.
    context.poll();
    cancel.emit(asio::cancellation_type::terminal);
    context.run();  // returns only once the day-long timer has gone
    EXPECT_EQ(immediate, std::error_code());
    EXPECT_EQ(cancelled, asio::error::operation_aborted);
    EXPECT_LE(clock.now() - corvane::currentDate(), 1s);
}
