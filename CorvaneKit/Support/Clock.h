#pragma once
// The clock as a port: code with timeouts, back-off or schedules takes a Clock& instead of reading
// the system clocks and arming timers itself, so that tests can run it in virtual time.
#include "Support/Date.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <system_error>

namespace asio {
class io_context;
}

namespace corvane {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    // A point on the monotonic time line: never jumps, meaningful only against other points of
    // the same clock.
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    // Wall-clock time, for what is shown or stored.
    virtual Date now() const = 0;
    // Monotonic time, for measuring intervals and setting deadlines.
    virtual TimePoint monotonicNow() const = 0;

    // Finishes with no error once `deadline` has been reached (at once, but still asynchronously,
    // when it has passed already), or with asio::error::operation_aborted when the awaiting
    // coroutine is cancelled through its cancellation slot. Like every awaitable, co_awaiting it
    // from a coroutine that is already cancelled throws instead.
    virtual asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) = 0;

    // sleepUntil(monotonicNow() + duration).
    asio::awaitable<std::error_code> sleep(Duration duration);
};

// The real clocks: std::chrono::system_clock and steady_clock; sleeps on asio::steady_timer on the
// awaiting coroutine's executor.
class SystemClock final : public Clock {
public:
    Date now() const override;
    TimePoint monotonicNow() const override;
    asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) override;
};

// A clock for tests: time stands still until the test moves it. It drives one io_context that the
// test owns and that nobody else runs: advance() runs whatever is ready on it, then wakes the due
// sleepers one at a time in deadline order (equal deadlines in the order they started), running
// the context after each wake, so work that a wake starts and that falls due within the same
// advance also runs, in time order. Call it from the test's thread, never from a handler.
//
// Pending sleeps do not count as work of the context: io_context::run() returns while coroutines
// still sleep in virtual time.
class VirtualClock final : public Clock {
public:
    // 2025-01-01T00:00:00Z: a fixed start keeps tests reproducible.
    static Date defaultStart();

    explicit VirtualClock(asio::io_context& context, Date start = defaultStart());
    // Sleepers still pending finish with operation_aborted when their context runs next.
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    Date now() const override;
    TimePoint monotonicNow() const override;
    asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) override;

    // Moves time forward by `duration` (or to `when`; time never goes back), waking every sleeper
    // due by then as described above.
    void advance(Duration duration);
    void advanceTo(TimePoint when);
    // Runs everything ready on the context without moving time.
    void runReady();

    std::size_t pendingSleeps() const;
    std::optional<TimePoint> nextDeadline() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace corvane
