#pragma once
// Serialised objects and the two coroutine helpers they are used with.
//
// A serialised object (an actor) owns a Strand and runs every member on it, so its state needs no
// mutex: two members never run at the same time, even on a multi-threaded pool. Callers on other
// executors reach it through runOn(), which runs the job on the strand and resumes the caller on
// its own executor with the result:
//
//     class Counter {
//     public:
//         explicit Counter(asio::any_io_executor executor) : strand_(asio::make_strand(executor)) {}
//         asio::awaitable<std::expected<int, AsyncError>> increment() {
//             return runOn(strand_, [this] { return ++value_; });
//         }
//     private:
//         Strand strand_;
//         int value_ = 0;  // touched on strand_ only
//     };
//
// Between two suspension points a member runs alone; across a co_await other members may run, as
// with any actor.
#include "Support/Clock.h"

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <exception>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace corvane {

using Strand = asio::strand<asio::any_io_executor>;

enum class AsyncErrc {
    timedOut = 1,  // withTimeout's deadline passed first
    failed,        // the job threw something other than a std::system_error
};

const std::error_category& asyncCategory();
std::error_code make_error_code(AsyncErrc errc);

}  // namespace corvane

template <>
struct std::is_error_code_enum<corvane::AsyncErrc> : std::true_type {};

namespace corvane {

// Why an awaited job gave no result: AsyncErrc::timedOut, asio::error::operation_aborted when it
// was cancelled, the code of a std::system_error it threw, or AsyncErrc::failed with the text of
// any other exception.
struct AsyncError {
    std::error_code code;
    std::string message;

    friend bool operator==(const AsyncError&, const AsyncError&) = default;
};

namespace detail {

template <typename T>
struct IsAwaitable : std::false_type {};
template <typename T, typename Executor>
struct IsAwaitable<asio::awaitable<T, Executor>> : std::true_type {};

template <typename Job>
struct JobValue {
    using type = std::invoke_result_t<Job&>;
};
template <typename T, typename Executor>
struct JobValue<asio::awaitable<T, Executor>> {
    using type = T;
};
template <typename Job>
requires IsAwaitable<std::invoke_result_t<Job&>>::value struct JobValue<Job> {
    using type = typename std::invoke_result_t<Job&>::value_type;
};

// Turns the exception in flight into an AsyncError.
AsyncError asyncErrorFrom(std::exception_ptr exception);

template <typename T>
using Outcome = std::optional<std::expected<T, AsyncError>>;

// Runs `job` (an awaitable, a callable returning one, or a plain callable) and stores its outcome.
// Never throws: the caller learns everything through `out`, which it keeps alive until this ends.
template <typename T, typename Job>
asio::awaitable<void> runJob(Job job, Outcome<T>& out) {
    try {
        if constexpr (IsAwaitable<Job>::value) {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(job);
                out.emplace();
            } else {
                out.emplace(std::in_place, co_await std::move(job));
            }
        } else if constexpr (IsAwaitable<std::invoke_result_t<Job&>>::value) {
            if constexpr (std::is_void_v<T>) {
                co_await job();
                out.emplace();
            } else {
                out.emplace(std::in_place, co_await job());
            }
        } else {
            if constexpr (std::is_void_v<T>) {
                job();
                out.emplace();
            } else {
                out.emplace(std::in_place, job());
            }
        }
    } catch (...) {
        out.emplace(std::unexpect, asyncErrorFrom(std::current_exception()));
    }
}

}  // namespace detail

// Runs `job` on `executor` (typically an actor's strand) and resumes the caller on its own
// executor with the job's value, or with the exception it threw turned into an AsyncError. `job`
// is a plain callable, a callable returning an asio::awaitable (started on `executor`, so a
// coroutine lambda's captures live as long as it runs), or an asio::awaitable itself. Cancelling
// the caller cancels an awaitable job through its cancellation slot; a plain callable always runs
// to its end.
template <typename Executor, typename Job>
asio::awaitable<std::expected<typename detail::JobValue<std::decay_t<Job>>::type, AsyncError>> runOn(
    Executor executor, Job job) {
    using T = typename detail::JobValue<std::decay_t<Job>>::type;
    detail::Outcome<T> out;
    try {
        co_await asio::co_spawn(executor, detail::runJob<T>(std::move(job), out), asio::use_awaitable);
    } catch (...) {
        // Only reached when the job could not start (the caller was cancelled first).
        if (!out) out.emplace(std::unexpect, detail::asyncErrorFrom(std::current_exception()));
    }
    co_return std::move(*out);
}

// Awaits `operation` on the caller's executor for at most `timeout` on `clock`. The first to finish
// wins: the operation's value (or its error), or AsyncErrc::timedOut, in which case the operation
// is cancelled through its cancellation slot and awaited until it has stopped. Cancelling the
// caller cancels both, and the result is what the operation ends with (operation_aborted for
// Asio's own operations). An operation that ignores cancellation delays the result until it ends
// of its own accord.
template <typename T>
asio::awaitable<std::expected<T, AsyncError>> withTimeout(Clock& clock, Clock::Duration timeout,
                                                          asio::awaitable<T> operation) {
    const auto executor = co_await asio::this_coro::executor;
    detail::Outcome<T> out;
    auto [order, operationException, timerException, timerError] =
        co_await asio::experimental::make_parallel_group(
            asio::co_spawn(executor, detail::runJob<T>(std::move(operation), out),
                           asio::experimental::deferred),
            asio::co_spawn(executor, clock.sleep(timeout), asio::experimental::deferred))
            .async_wait(asio::experimental::wait_for_one(), asio::use_awaitable);

    if (order[0] == 1 && !timerException && !timerError) {
        const std::error_code timedOut = make_error_code(AsyncErrc::timedOut);
        co_return std::unexpected(AsyncError{timedOut, timedOut.message()});
    }
    // The operation finished first, or both were cancelled from outside.
    if (!out) {
        if (operationException) {
            out.emplace(std::unexpect, detail::asyncErrorFrom(operationException));
        } else {
            const std::error_code aborted = asio::error::operation_aborted;
            out.emplace(std::unexpect, AsyncError{aborted, aborted.message()});
        }
    }
    co_return std::move(*out);
}

}  // namespace corvane
