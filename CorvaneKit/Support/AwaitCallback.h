#pragma once
// Awaits work that reports its end through a plain callback, such as a C library's transfer run
// on a strand of its own. `start` is given the callback and must see that it is called exactly
// once; cancelling the awaiting coroutine calls `cancel`, which must make the work end soon (and
// so call back). The coroutine resumes on its own executor, never inside the work's.
#include <asio/awaitable.hpp>

#include <functional>

namespace corvane {

asio::awaitable<void> awaitCallback(std::move_only_function<void(std::move_only_function<void()> done)> start,
                                    std::function<void()> cancel);

}  // namespace corvane
