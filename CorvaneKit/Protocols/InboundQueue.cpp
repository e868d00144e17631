#include "Protocols/InboundQueue.h"

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <utility>

#include "Support/Strand.h"

namespace corvane {

void InboundQueue::push(std::string chunk) {
    std::unique_lock lock(lock_);
    if (waiter_) {
        Waiter waiter = std::move(*waiter_);
        waiter_.reset();
        lock.unlock();
        waiter(std::move(chunk), true);
        return;
    }
    bytes_ += chunk.size();
    chunks_.push_back(std::move(chunk));
}

void InboundQueue::fail(TransportError error) {
    std::unique_lock lock(lock_);
    if (!failure_) failure_ = error;
    std::optional<Waiter> waiter = std::move(waiter_);
    waiter_.reset();
    lock.unlock();
    // The waiting consumer learns of this error, even when an earlier one is the stored one.
    if (waiter) (*waiter)(std::unexpected(std::move(error)), false);
}

void InboundQueue::markClosed() {
    std::unique_lock lock(lock_);
    closed_ = true;
    std::optional<Waiter> waiter = std::move(waiter_);
    waiter_.reset();
    lock.unlock();
    if (waiter) (*waiter)(std::string(), false);
}

std::string InboundQueue::drain() {
    std::unique_lock lock(lock_);
    std::string joined;
    joined.reserve(bytes_);
    for (const auto& chunk : chunks_) joined += chunk;
    chunks_.clear();
    bytes_ = 0;
    const std::function<void()> room = roomMadeLocked();
    lock.unlock();
    if (room) room();
    return joined;
}

bool InboundQueue::isFull(std::function<void()> onRoom) {
    std::lock_guard lock(lock_);
    if (bytes_ < limit_) return false;
    onRoom_ = std::move(onRoom);
    return true;
}

std::size_t InboundQueue::queuedBytes() const {
    std::lock_guard lock(lock_);
    return bytes_;
}

std::function<void()> InboundQueue::roomMadeLocked() {
    if (!onRoom_ || bytes_ >= limit_) return nullptr;
    return std::exchange(onRoom_, nullptr);
}

std::optional<InboundQueue::Result> InboundQueue::takeOrWait(Waiter& waiter,
                                                             const std::function<void(std::int64_t)>& onWait,
                                                             std::function<void()>& room) {
    std::lock_guard lock(lock_);
    if (!chunks_.empty()) {
        std::string chunk = std::move(chunks_.front());
        chunks_.pop_front();
        bytes_ -= chunk.size();
        room = roomMadeLocked();
        return Result(std::move(chunk));
    }
    if (failure_) return Result(std::unexpect, *failure_);
    if (closed_) return Result(std::string());
    if (waiterID_ == std::numeric_limits<std::int64_t>::max()) std::abort();  // cannot be reached
    const std::int64_t waitID = ++waiterID_;
    if (onWait) onWait(waitID);
    waiter_.emplace(std::move(waiter));
    return std::nullopt;
}

asio::awaitable<InboundQueue::Result> InboundQueue::next(std::function<void(std::int64_t)> onWait) {
    // Only trivially destructible captures in the co_await expression (GCC 12 may destroy its
    // temporaries twice).
    Result result = co_await asio::async_initiate<decltype(asio::use_awaitable), void(Result)>(
        [this, &onWait](auto handler) {
            auto executor = asio::get_associated_executor(handler);
            // The consumer resumes on its own executor: inside push() only when push() runs on the
            // consumer's own strand, otherwise (and always inside fail() and the others) posted.
            Waiter waiter = [handler = std::move(handler), executor](Result value,
                                                                     bool mayResumeHere) mutable {
                if (mayResumeHere && executor.target_type() == typeid(Strand) &&
                    executor.template target<Strand>()->running_in_this_thread()) {
                    std::move(handler)(std::move(value));
                    return;
                }
                asio::post(executor, [handler = std::move(handler), value = std::move(value)]() mutable {
                    std::move(handler)(std::move(value));
                });
            };
            std::function<void()> room;
            auto ready = takeOrWait(waiter, onWait, room);
            // A stored waiter may be answered at once and the consumer resume on another thread,
            // ending this frame (this lambda included): nothing may follow for it.
            if (!ready) return;
            if (room) room();
            // Answered inside the initiation: the consumer has not yet left its co_await.
            waiter(std::move(*ready), false);
        },
        asio::use_awaitable);
    co_return result;
}

void InboundQueue::expire(std::int64_t waiterID) {
    std::unique_lock lock(lock_);
    if (!waiter_ || waiterID_ != waiterID) return;
    Waiter waiter = std::move(*waiter_);
    waiter_.reset();
    lock.unlock();
    waiter(std::unexpected(TransportError(MailError::timeout())), false);
}

}  // namespace corvane
