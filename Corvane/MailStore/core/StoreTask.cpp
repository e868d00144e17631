#include "MailStore/core/StoreTask.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <exception>
#include <utility>

namespace corvane {

std::shared_ptr<StoreTask> StoreTask::spawn(const asio::any_io_executor& executor, Body body) {
    auto task = std::make_shared<StoreTask>();
    auto run = [task, body = std::move(body)]() -> asio::awaitable<void> {
        // Dropped unrun, as the executor's work is when it shuts down (the app's quit, a test's
        // end), the task lets its waiters go too, as an abandoned operation's handler goes: none of
        // them will run, and a waiter often holds the task, or what holds it, which would keep both.
        struct DropWaitersUnlessFinished {
            std::shared_ptr<StoreTask> task;
            ~DropWaitersUnlessFinished() {
                if (!task->finished_) (void)std::exchange(task->waiters_, {});
            }
        } dropWaiters{task};
        try {
            auto work = body(task);
            co_await std::move(work);
        } catch (...) {
            // A cancelled task ends at its next suspension by throwing; nothing else is expected,
            // and nothing here may escape into the executor.
        }
        task->finished_ = true;
        auto waiters = std::exchange(task->waiters_, {});
        for (auto& waiter : waiters) waiter();
    };
    // Never inline, even when called from work already running on the executor (an io_context's
    // dispatch would run it there): the caller stores the handle before the body can look at it.
    asio::post(executor, [executor, run = std::move(run)]() mutable {
        asio::co_spawn(executor, std::move(run), asio::detached);
    });
    return task;
}

asio::awaitable<std::error_code> StoreTask::sleep(Clock& clock, Clock::Duration duration) {
    if (cancelled_) co_return asio::error::operation_aborted;
    auto executor = co_await asio::this_coro::executor;
    auto sleeping = asio::co_spawn(executor, clock.sleep(duration),
                                   asio::bind_cancellation_slot(signal_.slot(), asio::use_awaitable));
    co_return co_await std::move(sleeping);
}

void StoreTask::cancel() {
    if (cancelled_ || finished_) return;
    cancelled_ = true;
    signal_.emit(asio::cancellation_type::all);
}

void StoreTask::whenFinished(std::function<void()> then) {
    if (finished_) {
        then();
        return;
    }
    waiters_.push_back(std::move(then));
}

asio::awaitable<void> StoreTask::ended() {
    if (finished_) co_return;
    auto executor = co_await asio::this_coro::executor;
    auto initiation = [this, executor](auto handler) {
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        whenFinished([shared, executor] { asio::post(executor, [shared] { (*shared)(); }); });
    };
    auto waiting = asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(initiation), asio::use_awaitable);
    co_await std::move(waiting);
}

}  // namespace corvane
