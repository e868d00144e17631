#include "Sync/ConnectionGate.h"

#include <algorithm>
#include <limits>

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>

namespace corvane {

ConnectionGate::ConnectionGate(int limit) : limit_(std::max(limit, 1)) {}

ConnectionGate::~ConnectionGate() = default;

ConnectionGate& ConnectionGate::shared() {
    // Never destroyed: sessions may still release slots while the process exits.
    static ConnectionGate* const gate = new ConnectionGate(4);
    return *gate;
}

void ConnectionGate::granted() {
    if (acquired_ < std::numeric_limits<int>::max()) ++acquired_;
    maxObserved_ = std::max(maxObserved_, inUse_);
}

bool ConnectionGate::tryAcquire() {
    std::lock_guard lock(mutex_);
    if (inUse_ >= limit_ || !waiters_.empty()) return false;
    ++inUse_;
    granted();
    return true;
}

template <typename Handler>
void ConnectionGate::enqueue(Handler handler) {
    // A queued waiter counts as work of its executor, like any pending operation.
    Waiter waiter{asio::prefer(asio::any_io_executor(asio::get_associated_executor(handler)),
                               asio::execution::outstanding_work.tracked),
                  [handler = std::move(handler)]() mutable { std::move(handler)(); }};
    std::unique_lock lock(mutex_);
    if (inUse_ < limit_ && waiters_.empty()) {
        // A slot came free between the fast path and here.
        ++inUse_;
        granted();
        lock.unlock();
        asio::post(waiter.executor, std::move(waiter.resume));
        return;
    }
    waiters_.push_back(std::move(waiter));
}

asio::awaitable<void> ConnectionGate::acquire() {
    if (tryAcquire()) co_return;
    co_await asio::async_initiate<const asio::use_awaitable_t<>&, void()>(
        [this](auto handler) { enqueue(std::move(handler)); }, asio::use_awaitable);
}

void ConnectionGate::release() {
    std::unique_lock lock(mutex_);
    if (waiters_.empty()) {
        if (inUse_ > 0) --inUse_;
        return;
    }
    // Hand-over: the slot stays in use and passes to the first waiter.
    Waiter next = std::move(waiters_.front());
    waiters_.pop_front();
    granted();
    lock.unlock();
    asio::post(next.executor, std::move(next.resume));
}

int ConnectionGate::inUseCount() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

int ConnectionGate::maxObserved() const {
    std::lock_guard lock(mutex_);
    return maxObserved_;
}

int ConnectionGate::acquired() const {
    std::lock_guard lock(mutex_);
    return acquired_;
}

}  // namespace corvane
