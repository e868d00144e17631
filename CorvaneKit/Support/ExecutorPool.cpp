/*
 * Runs one io_context on a fixed number of threads. start() installs a work guard, which keeps
 * idle threads inside run(), and then spawns them. stop() makes them leave without draining the
 * queue, whereas join() alone drops the guard and waits until the work has run out.
 */
#include "Support/ExecutorPool.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace corvane {

struct ExecutorPool::Impl {
    explicit Impl(std::size_t threadCount) : threadCount(std::max<std::size_t>(threadCount, 1)) {}

    const std::size_t threadCount;
    asio::io_context context;
    std::mutex mutex;  // guards work and threads
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::vector<std::thread> threads;
};

std::size_t ExecutorPool::defaultThreadCount() {
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 2 here; 16
    // becomes 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

ExecutorPool::ExecutorPool(std::size_t threadCount) : impl_(std::make_unique<Impl>(threadCount)) {}

// Both steps are needed, as destroying a joinable std::thread terminates the program. It must not
// run on a pool thread, which cannot join itself.
ExecutorPool::~ExecutorPool() {
    stop();
    join();
}

void ExecutorPool::start() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->threads.empty()) return;
    // A stopped context stays stopped until restarted, and run() would return at once.
    impl_->context.restart();
    impl_->work.emplace(impl_->context.get_executor());
    impl_->threads.reserve(impl_->threadCount);
    // A handler that throws is a bug: the exception ends the program from its thread.
    for (std::size_t i = 0; i < impl_->threadCount; ++i)
        impl_->threads.emplace_back([context = &impl_->context] { context->run(); });
}

void ExecutorPool::stop() {
    std::lock_guard lock(impl_->mutex);
    impl_->work.reset();
    impl_->context.stop();
}

void ExecutorPool::join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->work.reset();
        // Taken out under the lock but joined after it is released, so a handler calling stop() or
        // isRunning() meanwhile cannot deadlock with the join.
        threads.swap(impl_->threads);
    }
    for (auto& thread : threads) thread.join();
}

bool ExecutorPool::isRunning() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->threads.empty() && !impl_->context.stopped();
}

std::size_t ExecutorPool::threadCount() const { return impl_->threadCount; }

asio::any_io_executor ExecutorPool::executor() const { return impl_->context.get_executor(); }

asio::strand<asio::any_io_executor> ExecutorPool::makeStrand() const { return asio::make_strand(executor()); }

asio::io_context& ExecutorPool::context() { return impl_->context; }

bool ExecutorPool::runsInThisThread() const { return impl_->context.get_executor().running_in_this_thread(); }

}  // namespace corvane
