/*
 * Suspends a coroutine until callback-style work reports its end: the coroutine's completion
 * handler is moved into the callback given to `start`, and calling that callback posts the handler
 * to its own executor.
 */
#include "Support/AwaitCallback.h"

#include <asio/associated_cancellation_slot.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <utility>

namespace corvane {

namespace {

using Start = std::move_only_function<void(std::move_only_function<void()> done)>;

// Both pointers refer to awaitCallback's parameters, which stay alive in its coroutine frame while
// it is suspended.
struct CallbackWait {
    Start* start;
    std::function<void()>* cancel;

    template <typename Handler>
    void operator()(Handler handler) const {
        // The slot must be read first: the handler is moved away into the callback below.
        auto slot = asio::get_associated_cancellation_slot(handler);
        if (slot.is_connected()) {
            slot.assign([cancel = *cancel](asio::cancellation_type_t type) {
                if (type != asio::cancellation_type::none) cancel();
            });
        }
        (*start)([handler = std::move(handler)]() mutable { asio::post(std::move(handler)); });
    }
};

}  // namespace

asio::awaitable<void> awaitCallback(Start start, std::function<void()> cancel) {
    // Only trivially destructible values inside the co_await expression (see Support/Strand.h).
    co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(CallbackWait{&start, &cancel},
                                                                         asio::use_awaitable);
}

}  // namespace corvane
