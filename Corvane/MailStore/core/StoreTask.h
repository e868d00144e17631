#pragma once
// A cancellable piece of the store's work on its main executor: the store keeps the handle in a
// field (bodyTask, syncTask, pollTask, ...) and cancels it when newer work replaces it. Cancelling
// sets the flag the task checks after each suspension and cuts short a sleep taken through
// sleep(). Nothing else is interrupted: a server or store operation in flight runs to its end
// (its connection stays usable, a fetched body still reaches the cache) and the body drops the
// result at its next check.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/cancellation_signal.hpp>

#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "Support/Clock.h"

namespace corvane {

class StoreTask {
public:
    using Body = std::function<asio::awaitable<void>(std::shared_ptr<StoreTask>)>;

    // Starts `body` on `executor` (posted, never run inline) and returns its handle. The body gets
    // the handle itself to look at isCancelled() after its suspensions.
    static std::shared_ptr<StoreTask> spawn(const asio::any_io_executor& executor, Body body);

    void cancel();
    // Sleeps for `duration` on `clock`; ends early with asio::error::operation_aborted when the
    // task is cancelled (at once when it already is).
    asio::awaitable<std::error_code> sleep(Clock& clock, Clock::Duration duration);
    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }

    // Runs `then` on the task's executor once the task has ended (at once when it has already).
    void whenFinished(std::function<void()> then);
    // Resumes the awaiting coroutine on its own executor once the task has ended.
    asio::awaitable<void> ended();

private:
    bool cancelled_ = false;
    bool finished_ = false;
    asio::cancellation_signal signal_;
    std::vector<std::function<void()>> waiters_;
};

using TaskHandle = std::shared_ptr<StoreTask>;

}  // namespace corvane
