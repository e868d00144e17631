#pragma once
// The library's threads: one asio::io_context run by a small pool. Everything asynchronous runs
// here as handlers and coroutines; serialised objects take a strand of it (makeStrand()). No other
// code starts threads of its own.
#include <asio/any_io_executor.hpp>
#include <asio/strand.hpp>

#include <cstddef>
#include <memory>

namespace asio {
class io_context;
}

namespace corvane {

class ExecutorPool {
public:
    // The machine's hardware threads, at least 2 and at most 8: the work is mostly waiting on the
    // network and the disk, so more threads would only add contention.
    static std::size_t defaultThreadCount();

    explicit ExecutorPool(std::size_t threadCount = defaultThreadCount());
    // stop() then join().
    ~ExecutorPool();
    ExecutorPool(const ExecutorPool&) = delete;
    ExecutorPool& operator=(const ExecutorPool&) = delete;

    // Starts the threads; they keep running, idle or not, until stop() or join(). Does nothing
    // while they run. After join() it starts them afresh.
    void start();
    // Makes the threads return as soon as their current handlers end; handlers still queued stay
    // queued (they run after a new start(), or are destroyed with the pool).
    void stop();
    // Waits for the threads to end. Without a stop() first they end once no work is left, so
    // join() alone is an orderly drain. Never call it from one of the pool's own threads.
    void join();

    bool isRunning() const;
    std::size_t threadCount() const;

    asio::any_io_executor executor() const;
    asio::strand<asio::any_io_executor> makeStrand() const;
    asio::io_context& context();
    // Whether the caller is one of the pool's threads.
    bool runsInThisThread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
