#pragma once
// A mutual-exclusion lock for coroutines: waiting suspends the coroutine instead of blocking its
// thread, and waiters are served strictly in the order they arrived.
#include <asio/awaitable.hpp>

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

namespace corvane {

class AsyncLock {
public:
    // Ownership of the lock; releases it when destroyed (or on unlock()). An empty guard owns
    // nothing.
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        ~Guard();

        void unlock();
        bool ownsLock() const { return lock_ != nullptr; }
        explicit operator bool() const { return ownsLock(); }

    private:
        friend class AsyncLock;
        explicit Guard(AsyncLock* lock) : lock_(lock) {}
        AsyncLock* lock_ = nullptr;
    };

    AsyncLock() = default;
    // Waiters still queued finish with operation_aborted. The lock must outlive its guards.
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Takes the lock at once when it is free and nobody waits, else queues behind the earlier
    // waiters. Finishes with operation_aborted when the waiting coroutine is cancelled through its
    // cancellation slot: it then leaves the queue and the others keep their order. A release
    // hands the lock straight to the first waiter, so a newcomer never overtakes the queue.
    asio::awaitable<std::expected<Guard, std::error_code>> lock();
    // The lock if it is free and nobody waits for it.
    std::optional<Guard> tryLock();

    bool isLocked() const;
    std::size_t waiterCount() const;

private:
    struct Waiter;
    struct Cancel;
    template <typename Handler>
    void enqueue(Handler handler);
    void cancel(const std::shared_ptr<Waiter>& waiter);
    void release();

    mutable std::mutex mutex_;
    bool locked_ = false;
    std::deque<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace corvane
