#pragma once
// Awaits several children side by side and keeps each one's outcome in its own slot: all start
// at once on `executor`, and the caller resumes on its own executor once every one has ended, slot
// i holding child i's value or the exception it threw. A failing child stops none of the others.
// Cancelling the caller cancels no child and does not end the wait early.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstddef>
#include <exception>
#include <expected>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

namespace detail {

// Runs every child on `executor` at once and returns once all have ended. The children never
// throw.
asio::awaitable<void> awaitAllEnded(asio::any_io_executor executor,
                                    std::vector<asio::awaitable<void>> children);

template <typename T>
using AwaitAllSlots = std::vector<std::optional<std::expected<T, std::exception_ptr>>>;

// Puts the child's value or exception into its slot. The slots are shared, not the caller's own:
// its frame may go first when its context is shut down.
template <typename T>
asio::awaitable<void> awaitIntoSlot(asio::awaitable<T> child, std::shared_ptr<AwaitAllSlots<T>> slots,
                                    std::size_t index) {
    try {
        (*slots)[index].emplace(std::in_place, co_await std::move(child));
    } catch (...) {
        (*slots)[index].emplace(std::unexpect, std::current_exception());
    }
}

}  // namespace detail

template <typename T>
asio::awaitable<std::vector<std::expected<T, std::exception_ptr>>> awaitAll(
    asio::any_io_executor executor, std::vector<asio::awaitable<T>> children) {
    auto slots = std::make_shared<detail::AwaitAllSlots<T>>(children.size());
    std::vector<asio::awaitable<void>> filling;
    filling.reserve(children.size());
    for (std::size_t index = 0; index < children.size(); ++index)
        filling.push_back(detail::awaitIntoSlot(std::move(children[index]), slots, index));
    auto all = detail::awaitAllEnded(std::move(executor), std::move(filling));
    co_await std::move(all);
    std::vector<std::expected<T, std::exception_ptr>> results;
    results.reserve(slots->size());
    for (auto& slot : *slots) results.push_back(std::move(*slot));
    co_return results;
}

// The lists the children of awaitAll() gave, one after another in their order; a child that threw
// contributes nothing.
template <typename T>
std::vector<T> joinedLists(std::vector<std::expected<std::vector<T>, std::exception_ptr>> outcomes) {
    std::vector<T> joined;
    for (auto& outcome : outcomes)
        if (outcome) std::move(outcome->begin(), outcome->end(), std::back_inserter(joined));
    return joined;
}

}  // namespace corvane
