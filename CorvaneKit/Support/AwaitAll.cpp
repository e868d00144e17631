#include "Support/AwaitAll.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <atomic>
#include <functional>

#include "Support/AwaitCallback.h"

namespace corvane::detail {

namespace {

// The children still running and whom the last one wakes.
struct AwaitAllLeft {
    explicit AwaitAllLeft(std::size_t count) : count(count) {}
    std::atomic<std::size_t> count;
    std::move_only_function<void()> done;
};

// The last child to end wakes the caller itself: no further hand-off on `executor` first.
asio::awaitable<void> awaitCounted(asio::awaitable<void> child, std::shared_ptr<AwaitAllLeft> left) {
    co_await std::move(child);
    if (left->count.fetch_sub(1, std::memory_order_acq_rel) == 1) left->done();
}

}  // namespace

asio::awaitable<void> awaitAllEnded(asio::any_io_executor executor,
                                    std::vector<asio::awaitable<void>> children) {
    auto start = [&executor, &children](std::move_only_function<void()> done) {
        if (children.empty()) return done();
        auto left = std::make_shared<AwaitAllLeft>(children.size());
        left->done = std::move(done);
        for (auto& child : children) {
            auto counted = awaitCounted(std::move(child), left);
            asio::co_spawn(executor, std::move(counted), asio::detached);
        }
    };
    auto all = awaitCallback(std::move(start), [] {});
    co_await std::move(all);
}

}  // namespace corvane::detail
