#pragma once
// Test helpers of the sign-in tests: keeping a coroutine's value where a test can read it.
#include <asio/awaitable.hpp>

#include <optional>
#include <utility>

namespace corvane::signin_testing {

template <typename T>
asio::awaitable<void> storeResult(asio::awaitable<T> operation, std::optional<T>* out) {
    out->emplace(co_await std::move(operation));
}

}  // namespace corvane::signin_testing
