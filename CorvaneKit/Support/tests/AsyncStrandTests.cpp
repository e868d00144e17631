/*
 * Checks three layers: a strand keeps an object's members from overlapping, runOn carries a job to
 * a strand and its value or error back to the caller, and withTimeout settles the race between an
 * operation and a deadline. The first test uses a threaded pool and blocks on futures; the others
 * run on one io_context in the test's thread. The timeout tests put a VirtualClock on that
 * context, so deadlines can be hit to the nanosecond. Results land in optionals that stay empty
 * until the spawned work completes.
 */
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"
#include "Support/Strand.h"

#include <gtest/gtest.h>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/use_future.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using corvane::AsyncErrc;
using corvane::AsyncError;
using corvane::Clock;
using corvane::runOn;
using corvane::Strand;
using corvane::VirtualClock;
using corvane::withTimeout;

namespace {

// A serialised object as the library writes them: every member runs on its strand.
class Tally {
public:
    explicit Tally(Strand strand) : strand_(std::move(strand)) {}

    const Strand& strand() const { return strand_; }

    // The job holds only `this`, so the Tally must outlive the awaited call.
    asio::awaitable<std::expected<void, AsyncError>> add() {
        return runOn(strand_, [this] { touch(); });
    }
    // A member that suspends halfway: each half still runs alone.
    asio::awaitable<std::expected<void, AsyncError>> addTwice() {
        // The suspension lets go of the strand, so another member may run between the halves. That
        // is no overlap: touch has taken inside_ back down before the coroutine suspends.
        return runOn(strand_, [this]() -> asio::awaitable<void> {
            touch();
            co_await asio::post(asio::use_awaitable);
            touch();
        });
    }
    asio::awaitable<std::expected<long, AsyncError>> total() {
        return runOn(strand_, [this] { return total_; });
    }

    bool overlapped() const { return overlapped_; }

private:
    // Detects overlap in two ways. A nonzero old value of inside_ means another thread is in here
    // at the same time. A lost update shows in the sum: if two threads both read 5, both store 6,
    // and one touch is missing from the total.
    void touch() {
        if (inside_.fetch_add(1) != 0) overlapped_ = true;
        // A read-modify-write spread out, so that a second thread in here would lose updates.
        const long before = total_;
        std::this_thread::yield();
        total_ = before + 1;
        inside_.fetch_sub(1);
    }

    Strand strand_;
    // Deliberately not atomic: only the strand protects it, which is why total() reads it there
    // too. The two members below are atomic because they must work even when the strand fails to
    // exclude.
    long total_ = 0;
    std::atomic<int> inside_{0};
    std::atomic<bool> overlapped_{false};
};

asio::awaitable<int> answer() { co_return 42; }

// The co_return is never reached, but it makes this a coroutine, so the exception comes out when
// the result is awaited and not at the call.
asio::awaitable<int> failing() {
    throw std::runtime_error("boom");
    co_return 0;
}

// Spawns `work` on `where` (a context or an executor); its value lands in `out`.
template <typename Where, typename T>
void spawnInto(Where&& where, asio::awaitable<T> work, std::optional<T>& out,
               asio::cancellation_signal* cancel = nullptr) {
    // ASSERT_FALSE returns from this handler only. After an exception `out` stays empty, so the
    // test's own check of it fails as well. `out` is held by reference and must outlive the
    // spawned work.
    auto finish = [&out](std::exception_ptr error, T value) {
        ASSERT_FALSE(error);
        out.emplace(std::move(value));
    };
    if (cancel)
        asio::co_spawn(where, std::move(work), asio::bind_cancellation_slot(cancel->slot(), finish));
    else
        asio::co_spawn(where, std::move(work), finish);
}

}  // namespace

TEST(Strand, MembersOfASerialisedObjectNeverRunConcurrentlyOnAPool) {
    corvane::ExecutorPool pool(4);
    pool.start();
    Tally tally(pool.makeStrand());
    constexpr int kCallers = 8, kRounds = 100;

    // Callers run on the pool's plain executor, in parallel with each other.
    auto caller = [&]() -> asio::awaitable<void> {
        for (int i = 0; i < kRounds; ++i) {
            EXPECT_TRUE(co_await tally.add());
            EXPECT_TRUE(co_await tally.addTwice());
        }
    };
    std::vector<std::future<void>> done;
    for (int i = 0; i < kCallers; ++i)
        done.push_back(asio::co_spawn(pool.executor(), caller, asio::use_future));
    for (auto& future : done) future.get();

    auto total = asio::co_spawn(pool.executor(), tally.total(), asio::use_future).get();
    // Each round makes three touches, one from add and two from addTwice: 8 * 100 * 3 = 2400.
    EXPECT_EQ(total, kCallers * kRounds * 3);
    EXPECT_FALSE(tally.overlapped());
}

TEST(Strand, RunOnRunsTheJobThereAndResumesTheCallerOnItsOwnExecutor) {
    asio::io_context context;
    // Both strands share one context and one thread, so a thread id could not tell them apart;
    // running_in_this_thread asks which strand the current handler runs on.
    const Strand caller = asio::make_strand(context.get_executor());
    const Strand target = asio::make_strand(context.get_executor());
    std::vector<bool> ranOnTarget, resumedOnCaller;
    auto check = [&] { ranOnTarget.push_back(target.running_in_this_thread()); };

    // Named: a coroutine lambda's captures live in the lambda object, which must outlive the call.
    auto calls = [&]() -> asio::awaitable<std::string> {
        auto value = co_await runOn(target, [&] {
            check();
            return 7;
        });
        resumedOnCaller.push_back(caller.running_in_this_thread());
        // A unique_ptr cannot be copied, so this call compiles only if runOn moves the result all
        // the way back.
        auto pointer = co_await runOn(target, [&] {
            check();
            return std::make_unique<int>(8);
        });
        resumedOnCaller.push_back(caller.running_in_this_thread());
        auto nothing = co_await runOn(target, [&] { check(); });
        resumedOnCaller.push_back(caller.running_in_this_thread());
        // The second check proves that a job which suspends comes back to the target strand, not
        // merely that it started there.
        auto coroutine = co_await runOn(target, [&]() -> asio::awaitable<std::string> {
            check();
            co_await asio::post(asio::use_awaitable);
            check();
            co_return "nine";
        });
        resumedOnCaller.push_back(caller.running_in_this_thread());
        auto awaitable = co_await runOn(target, answer());
        resumedOnCaller.push_back(caller.running_in_this_thread());
        co_return std::to_string(value.value()) + " " + std::to_string(*pointer.value()) + " " +
            (nothing ? "void" : "error") + " " + coroutine.value() + " " + std::to_string(awaitable.value());
    };
    std::optional<std::string> summary;
    spawnInto(caller, calls(), summary);
    context.run();

    EXPECT_EQ(summary, "7 8 void nine 42");
    // The five entries come from four jobs: the coroutine job checks twice, and answer() has no
    // check. The five below are one for each runOn call.
    EXPECT_EQ(ranOnTarget, std::vector<bool>(5, true));
    EXPECT_EQ(resumedOnCaller, std::vector<bool>(5, true));
}

TEST(Strand, RunOnTurnsExceptionsIntoErrors) {
    asio::io_context context;
    const Strand target = asio::make_strand(context.get_executor());
    auto calls = [&]() -> asio::awaitable<std::vector<AsyncError>> {
        std::vector<AsyncError> out;
        out.push_back((co_await runOn(target, []() -> int { throw std::runtime_error("boom"); })).error());
        // A system_error keeps its own code instead of becoming AsyncErrc::failed, so callers can
        // still tell the cause; its text must survive in the message.
        out.push_back((co_await runOn(target, [] {
                          throw std::system_error(std::make_error_code(std::errc::permission_denied), "open");
                      })).error());
        out.push_back((co_await runOn(target, failing())).error());
        // The thrown int is not a std::exception and carries no text, so only the code is checked
        // for it.
        out.push_back((co_await runOn(target, [] { throw 5; })).error());
        co_return out;
    };
    std::optional<std::vector<AsyncError>> errors;
    spawnInto(context, calls(), errors);
    context.run();

    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->size(), 4u);
    EXPECT_EQ((*errors)[0], (AsyncError{AsyncErrc::failed, "boom"}));
    EXPECT_EQ((*errors)[1].code, std::errc::permission_denied);
    EXPECT_NE((*errors)[1].message.find("open"), std::string::npos);
    EXPECT_EQ((*errors)[2], (AsyncError{AsyncErrc::failed, "boom"}));
    EXPECT_EQ((*errors)[3].code, AsyncErrc::failed);
}

namespace {

// An operation that takes `duration` of the clock's time, then gives `value`; it notes how its
// sleep ended and, cancelled, fails as Asio's own operations do.
asio::awaitable<int> slowAnswer(Clock& clock, Clock::Duration duration, int value,
                                std::error_code& sleepEnd) {
    // Written through the reference before the throw, so a test learns how the sleep ended even
    // when withTimeout reports a different error.
    sleepEnd = co_await clock.sleep(duration);
    if (sleepEnd) throw std::system_error(sleepEnd);
    co_return value;
}

}  // namespace

TEST(WithTimeout, TimesOutExactlyAtTheDeadlineAndCancelsTheOperation) {
    asio::io_context context;
    VirtualClock clock(context);
    std::error_code sleepEnd = asio::error::would_block;
    std::optional<std::expected<int, AsyncError>> result;
    spawnInto(context, withTimeout(clock, 10s, slowAnswer(clock, 1h, 7, sleepEnd)), result);

    clock.advance(10s - 1ns);
    EXPECT_FALSE(result);
    // The operation's 1h sleep and the 10s timer are both waiting.
    EXPECT_EQ(clock.pendingSleeps(), 2u);

    clock.advance(1ns);
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    // The cancelled operation throws operation_aborted, but the caller must see the timeout that
    // caused it. That the operation really was stopped shows in sleepEnd.
    EXPECT_EQ(result->error().code, AsyncErrc::timedOut);
    EXPECT_EQ(sleepEnd, asio::error::operation_aborted);
    EXPECT_EQ(clock.pendingSleeps(), 0u);
    EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{} + 10s);
}

TEST(WithTimeout, AResultThatComesFirstWinsAndDisarmsTheTimer) {
    asio::io_context context;
    VirtualClock clock(context);
    std::error_code sleepEnd = asio::error::would_block;
    std::optional<std::expected<int, AsyncError>> value, failure;
    std::optional<std::expected<void, AsyncError>> done;
    // The operation ends 1ns before its deadline, the narrowest win over the timer.
    spawnInto(context, withTimeout(clock, 10s, slowAnswer(clock, 10s - 1ns, 7, sleepEnd)), value);
    spawnInto(context, withTimeout(clock, 10s, failing()), failure);
    // The clock is a parameter and not a capture: the lambda object is a temporary that dies with
    // this statement, while parameters live on in the coroutine frame.
    spawnInto(context,
              withTimeout(clock, 10s,
                          [](Clock& clock) -> asio::awaitable<void> { co_await clock.sleep(3s); }(clock)),
              done);

    clock.advance(10s - 1ns);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(sleepEnd, std::error_code());
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, std::unexpected(AsyncError{AsyncErrc::failed, "boom"}));
    ASSERT_TRUE(done);
    EXPECT_TRUE(*done);
    // Time stands 1ns short of the 10s deadlines, so a timer that had not been disarmed would
    // still be counted here.
    EXPECT_EQ(clock.pendingSleeps(), 0u);
}

TEST(WithTimeout, CancellingTheCallerCancelsTheOperationAndTheTimer) {
    asio::io_context context;
    VirtualClock clock(context);
    std::error_code sleepEnd = asio::error::would_block;
    std::optional<std::expected<int, AsyncError>> result;
    asio::cancellation_signal cancel;
    spawnInto(context, withTimeout(clock, 10s, slowAnswer(clock, 1h, 7, sleepEnd)), result, &cancel);
    clock.runReady();
    ASSERT_EQ(clock.pendingSleeps(), 2u);

    cancel.emit(asio::cancellation_type::terminal);
    clock.runReady();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    // A cancelled caller gets operation_aborted and not timedOut, which stays reserved for the
    // deadline.
    EXPECT_EQ(result->error().code, asio::error::operation_aborted);
    EXPECT_EQ(sleepEnd, asio::error::operation_aborted);
    EXPECT_EQ(clock.pendingSleeps(), 0u);
    // Time has not moved, so neither sleep can have ended by reaching its deadline.
    EXPECT_EQ(clock.monotonicNow(), Clock::TimePoint{});
}
