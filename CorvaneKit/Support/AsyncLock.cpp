#include "Support/AsyncLock.h"

#include <asio/any_io_executor.hpp>
#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/error.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/redirect_error.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <functional>
#include <utility>

namespace corvane {

AsyncLock::Guard::Guard(Guard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        unlock();
        lock_ = std::exchange(other.lock_, nullptr);
    }
    return *this;
}

AsyncLock::Guard::~Guard() { unlock(); }

void AsyncLock::Guard::unlock() {
    if (AsyncLock* lock = std::exchange(lock_, nullptr)) lock->release();
}

struct AsyncLock::Waiter {
    // Tracks work, like any pending asynchronous operation: a queued waiter keeps its context
    // running.
    asio::any_io_executor executor;
    std::move_only_function<void(std::error_code, Guard)> complete;
};

namespace {

// The guard travels inside the posted completion: should that completion be destroyed without
// running (its context shut down), the guard still releases the lock to the next waiter.
template <typename Waiter, typename Guard>
void deliver(Waiter& waiter, std::error_code error, Guard guard) {
    asio::post(waiter.executor, [complete = std::move(waiter.complete), error,
                                 guard = std::move(guard)]() mutable { complete(error, std::move(guard)); });
}

}  // namespace

// Sits in a waiting coroutine's cancellation slot. Holds the waiter weakly: once the waiter has
// left the queue (served or aborted) nothing else owns it and the cancellation is a no-op.
struct AsyncLock::Cancel {
    AsyncLock* lock;
    std::weak_ptr<Waiter> waiter;

    void operator()(asio::cancellation_type_t type) const {
        if (type == asio::cancellation_type::none) return;
        if (auto locked = waiter.lock()) lock->cancel(locked);
    }
};

void AsyncLock::cancel(const std::shared_ptr<Waiter>& waiter) {
    std::unique_lock lock(mutex_);
    const auto found = std::find(waiters_.begin(), waiters_.end(), waiter);
    if (found == waiters_.end()) return;  // already served
    waiters_.erase(found);
    lock.unlock();
    deliver(*waiter, asio::error::operation_aborted, Guard());
}

template <typename Handler>
void AsyncLock::enqueue(Handler handler) {
    auto slot = asio::get_associated_cancellation_slot(handler);
    auto waiter = std::make_shared<Waiter>();
    waiter->executor = asio::prefer(asio::any_io_executor(asio::get_associated_executor(handler)),
                                    asio::execution::outstanding_work.tracked);
    waiter->complete = [handler = std::move(handler)](std::error_code error, Guard guard) mutable {
        std::move(handler)(error, std::move(guard));
    };

    std::unique_lock lock(mutex_);
    if (!locked_) {
        // Freed between the fast path and here.
        locked_ = true;
        lock.unlock();
        deliver(*waiter, {}, Guard(this));
        return;
    }
    waiters_.push_back(waiter);
    if (slot.is_connected()) slot.template emplace<Cancel>(Cancel{this, waiter});
}

void AsyncLock::release() {
    std::unique_lock lock(mutex_);
    if (waiters_.empty()) {
        locked_ = false;
        return;
    }
    // Hand-over: the lock stays taken and passes to the first waiter.
    std::shared_ptr<Waiter> next = std::move(waiters_.front());
    waiters_.pop_front();
    lock.unlock();
    deliver(*next, {}, Guard(this));
}

AsyncLock::~AsyncLock() {
    std::deque<std::shared_ptr<Waiter>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(waiters_);
    }
    for (auto& waiter : left) deliver(*waiter, asio::error::operation_aborted, Guard());
}

asio::awaitable<std::expected<AsyncLock::Guard, std::error_code>> AsyncLock::lock() {
    if (auto guard = tryLock()) co_return std::move(*guard);
    std::error_code error;
    auto token = asio::redirect_error(asio::use_awaitable, error);
    Guard guard = co_await asio::async_initiate<decltype(token), void(std::error_code, Guard)>(
        [this](auto handler) { enqueue(std::move(handler)); }, token);
    if (error) co_return std::unexpected(error);
    co_return std::move(guard);
}

std::optional<AsyncLock::Guard> AsyncLock::tryLock() {
    std::lock_guard lock(mutex_);
    if (locked_) return std::nullopt;
    locked_ = true;
    return Guard(this);
}

bool AsyncLock::isLocked() const {
    std::lock_guard lock(mutex_);
    return locked_;
}

std::size_t AsyncLock::waiterCount() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
}

}  // namespace corvane
