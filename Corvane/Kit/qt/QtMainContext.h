#pragma once
// The store's main executor on the Qt event loop: work given to it runs on the thread of the Qt
// main loop, in order, one item per turn, never inside the call that submits it. Asio timers and
// sockets bound to it wait in a service thread of the context and complete through this executor,
// so every continuation of the store comes back to the Qt loop.
//
// The work waits in the context's own queue, not in Qt's: once the context is closed, what is
// left is destroyed unrun, and posting through an executor that outlived the context destroys
// the work at once. (Destroying Asio work can post again: a coroutine's frames are unwound
// through its executor.)
#include <memory>
#include <type_traits>
#include <utility>

#include <asio/execution.hpp>
#include <asio/execution_context.hpp>

class QObject;

namespace corvane {

class QtMainContext : public asio::execution_context {
public:
    // Work runs on the thread `receiver` lives in (the Qt main thread); `receiver` must outlive
    // the context, and the Qt loop must run for work to run.
    explicit QtMainContext(QObject* receiver);
    // Closes the context.
    ~QtMainContext();

    class executor_type;
    executor_type get_executor() noexcept;

    // Ends the context's work, on the receiver's thread, once nothing else is meant to run: the
    // Asio services stop (a pending timer's handler is destroyed), the queued work is destroyed
    // unrun, and so is any work posted from now on. Safe to call twice.
    void close();

private:
    struct Queue;
    // Queues `work` on the receiver's thread, or destroys it when the queue's context is closed.
    // Any thread may call it.
    static void post(const std::shared_ptr<Queue>& queue, std::unique_ptr<struct QtMainWork> work);

    // Shared with the executors, which may outlive the context.
    std::shared_ptr<Queue> queue_;
};

struct QtMainWork {
    virtual ~QtMainWork() = default;
    virtual void run() = 0;
};

class QtMainContext::executor_type {
public:
    executor_type(QtMainContext& context, std::shared_ptr<Queue> queue) noexcept
        : context_(&context), queue_(std::move(queue)) {}

    asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
    static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
        return asio::execution::blocking.never;
    }
    static constexpr asio::execution::relationship_t query(asio::execution::relationship_t) noexcept {
        return asio::execution::relationship.fork;
    }
    static constexpr asio::execution::outstanding_work_t query(asio::execution::outstanding_work_t) noexcept {
        return asio::execution::outstanding_work.untracked;
    }
    executor_type require(asio::execution::blocking_t::never_t) const noexcept { return *this; }

    template <class Function>
    void execute(Function&& function) const {
        struct Work final : QtMainWork {
            explicit Work(std::decay_t<Function>&& f) : f(std::move(f)) {}
            void run() override { std::move(f)(); }
            std::decay_t<Function> f;
        };
        QtMainContext::post(queue_, std::make_unique<Work>(std::decay_t<Function>(std::forward<Function>(function))));
    }

    friend bool operator==(const executor_type& a, const executor_type& b) noexcept {
        return a.queue_ == b.queue_;
    }
    friend bool operator!=(const executor_type& a, const executor_type& b) noexcept { return !(a == b); }

private:
    QtMainContext* context_;
    std::shared_ptr<Queue> queue_;
};

inline QtMainContext::executor_type QtMainContext::get_executor() noexcept { return executor_type(*this, queue_); }

}  // namespace corvane
