#pragma once
// An Asio executor that hands every piece of work to a posting function: the way the store runs
// on an event loop that is not Asio's. The Qt app gives a function that queues the work on its
// event loop; timers and other I/O objects live in `context` (run elsewhere, e.g. a thread pool)
// and their completions come back through the posting function.
#include <asio/execution.hpp>
#include <asio/execution_context.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvane {

class PostingExecutor {
public:
    using Poster = std::function<void(std::function<void()>)>;

    PostingExecutor(asio::execution_context& context, std::shared_ptr<const Poster> poster)
        : context_(&context), poster_(std::move(poster)) {}

    template <class Function>
    void execute(Function&& function) const {
        // Asio's work items may be move-only; the posting function takes copyable ones.
        auto work = std::make_shared<std::decay_t<Function>>(std::forward<Function>(function));
        (*poster_)([work] { (*work)(); });
    }

    asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
    static constexpr asio::execution::blocking_t::never_t query(asio::execution::blocking_t) noexcept {
        return asio::execution::blocking.never;
    }
    PostingExecutor require(asio::execution::blocking_t::never_t) const { return *this; }

    friend bool operator==(const PostingExecutor& a, const PostingExecutor& b) noexcept {
        return a.context_ == b.context_ && a.poster_ == b.poster_;
    }
    friend bool operator!=(const PostingExecutor& a, const PostingExecutor& b) noexcept { return !(a == b); }

private:
    asio::execution_context* context_;
    std::shared_ptr<const Poster> poster_;
};

}  // namespace corvane
