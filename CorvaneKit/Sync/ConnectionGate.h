#pragma once
// A counting gate for opening server connections: a caller takes a slot before it connects and
// gives it back once the connection is open or has failed. With every slot taken, callers wait in
// arrival order, and a released slot passes straight to the longest-waiting caller, so a newcomer
// never overtakes the queue. The process shares one gate of 4 slots among all account sessions
// and IDLE watchers.
//
// Its state sits behind one short lock rather than on a strand: the shared gate is made on first
// use, before any executor is known, and release() has to work from plain code (destructors,
// catch blocks) where nothing can be awaited. Waiting callers are suspended coroutines, resumed
// on their own executors.
#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

namespace corvane {

class ConnectionGate {
public:
    // A limit below 1 becomes 1.
    explicit ConnectionGate(int limit);
    // Waiters still queued are dropped with their coroutines.
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // The process-wide gate with 4 slots, made on first use and never destroyed.
    static ConnectionGate& shared();

    // Returns once the caller holds a slot. It never fails, and cancelling the caller does not
    // take it out of the line: it still gets its slot in turn and must release it.
    asio::awaitable<void> acquire();
    // Gives one slot back, to the first waiter if there is one. Extra releases leave the gate
    // empty rather than negative.
    void release();

    // Takes a slot, awaits `operation` and gives the slot back whether the operation returned or
    // threw (a cancelled caller throws at its next co_await), passing on its result or exception.
    template <typename T>
    asio::awaitable<T> withConnection(asio::awaitable<T> operation);
    // The same through `gate`, or `operation` itself when there is no gate.
    template <typename T>
    static asio::awaitable<T> withConnection(ConnectionGate* gate, asio::awaitable<T> operation);

    int limit() const { return limit_; }
    int inUseCount() const;
    // The highest number of slots in use when a slot was granted.
    int maxObserved() const;
    // Slots granted so far.
    int acquired() const;

private:
    struct Waiter {
        asio::any_io_executor executor;
        std::move_only_function<void()> resume;
    };
    // Takes a free slot if nobody waits; true when it did.
    bool tryAcquire();
    template <typename Handler>
    void enqueue(Handler handler);
    void granted();  // under mutex_

    const int limit_;
    mutable std::mutex mutex_;
    int inUse_ = 0;
    int maxObserved_ = 0;
    int acquired_ = 0;
    std::deque<Waiter> waiters_;
};

template <typename T>
asio::awaitable<T> ConnectionGate::withConnection(asio::awaitable<T> operation) {
    auto acquiring = acquire();
    co_await std::move(acquiring);
    struct Release {
        ConnectionGate* gate;
        ~Release() { gate->release(); }
    } release{this};
    if constexpr (std::is_void_v<T>) {
        co_await std::move(operation);
    } else {
        co_return co_await std::move(operation);
    }
}

template <typename T>
asio::awaitable<T> ConnectionGate::withConnection(ConnectionGate* gate, asio::awaitable<T> operation) {
    if (gate != nullptr) return gate->withConnection(std::move(operation));
    return operation;
}

}  // namespace corvane
