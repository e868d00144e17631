#pragma once
// Runs one coroutine to its end on an io_context, for tests: its value is returned and what it
// threw is rethrown in the caller.
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane::testing {

// On `context`, restarted first, until it runs out of work.
template <class T>
T run(asio::io_context& context, asio::awaitable<T> operation) {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> result;
    std::exception_ptr thrown;
    auto body = [&]() -> asio::awaitable<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(operation);
                result.emplace(true);
            } else {
                auto value = co_await std::move(operation);
                result.emplace(std::move(value));
            }
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    context.restart();
    asio::co_spawn(context, body(), asio::detached);
    context.run();
    if (thrown) std::rethrow_exception(thrown);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// On a private io_context.
template <class T>
T run(asio::awaitable<T> operation) {
    asio::io_context context;
    return run(context, std::move(operation));
}

}  // namespace corvane::testing
