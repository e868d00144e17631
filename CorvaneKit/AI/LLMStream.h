#pragma once
// A one-consumer stream of values that ends once, normally or with an LLMFailure: the text
// chunks of a completion and the lines of a response body. The producer (any thread) yields into
// an unbounded buffer; the consumer awaits next(). The stream terminates when it ends, when the
// consumer drops it, or when the consumer's wait is cancelled; the producer learns it through
// isTerminated() and the action given to onTermination(), and what it yields afterwards is dropped.
#include <asio/awaitable.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/this_coro.hpp>

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "AI/LLMError.h"
#include "Support/AwaitCallback.h"

namespace corvane {

template <class T>
class LLMStream {
    struct State {
        std::mutex mutex;
        std::deque<T> buffer;
        std::optional<LLMFailure> failure;  // delivered once, after the buffered values
        bool ended = false;                 // the producer finished
        bool terminated = false;            // ended, dropped or cancelled
        std::move_only_function<void()> wake;
        std::move_only_function<void()> onTermination;

        bool ready() const { return !buffer.empty() || failure || ended || terminated; }

        // Marks the end for both sides; runs the producer's action and wakes the consumer.
        void terminate(bool dropValues) {
            std::move_only_function<void()> action;
            std::move_only_function<void()> waiter;
            {
                std::lock_guard lock(mutex);
                if (dropValues) buffer.clear();
                if (terminated) return;
                terminated = true;
                action = std::move(onTermination);
                waiter = std::move(wake);
            }
            if (action) action();
            if (waiter) waiter();
        }
    };

public:
    // The producer's side; copies share the stream.
    class Continuation {
    public:
        // False when the stream has terminated (the value is dropped).
        bool yield(T value) const {
            std::move_only_function<void()> waiter;
            {
                std::lock_guard lock(state_->mutex);
                if (state_->terminated) return false;
                state_->buffer.push_back(std::move(value));
                waiter = std::move(state_->wake);
            }
            if (waiter) waiter();
            return true;
        }
        // Ends the stream (with `failure`, if given) after the values already yielded.
        void finish(std::optional<LLMFailure> failure = std::nullopt) const {
            {
                std::lock_guard lock(state_->mutex);
                if (state_->terminated) return;
                state_->ended = true;
                state_->failure = std::move(failure);
            }
            state_->terminate(false);
        }
        bool isTerminated() const {
            std::lock_guard lock(state_->mutex);
            return state_->terminated;
        }
        // Runs `action` once when the stream terminates (at once when it already has).
        void onTermination(std::move_only_function<void()> action) const {
            {
                std::lock_guard lock(state_->mutex);
                if (!state_->terminated) {
                    state_->onTermination = std::move(action);
                    return;
                }
            }
            action();
        }

    private:
        friend class LLMStream;
        explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    static std::pair<LLMStream, Continuation> make() {
        auto state = std::make_shared<State>();
        return {LLMStream(state), Continuation(state)};
    }

    LLMStream(LLMStream&&) noexcept = default;
    LLMStream& operator=(LLMStream&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~LLMStream() { drop(); }

    // The next value, the failure the stream ended with (once), or nothing at its end. Cancelling
    // the wait terminates the stream, which then gives nothing.
    asio::awaitable<std::optional<std::expected<T, LLMFailure>>> next() {
        const std::shared_ptr<State> state = state_;
        const auto cancellation = co_await asio::this_coro::cancellation_state;
        while (true) {
            // A cancelled reader gets nothing more, even what is already buffered.
            if (cancellation.cancelled() != asio::cancellation_type::none) state->terminate(true);
            {
                std::lock_guard lock(state->mutex);
                if (!state->buffer.empty()) {
                    T value = std::move(state->buffer.front());
                    state->buffer.pop_front();
                    co_return std::expected<T, LLMFailure>(std::move(value));
                }
                if (state->failure) {
                    LLMFailure failure = std::move(*state->failure);
                    state->failure.reset();
                    co_return std::expected<T, LLMFailure>(std::unexpect, std::move(failure));
                }
                if (state->ended || state->terminated) co_return std::nullopt;
            }
            auto waiting = awaitCallback(
                [state](std::move_only_function<void()> done) {
                    {
                        std::lock_guard lock(state->mutex);
                        if (!state->ready()) {
                            state->wake = std::move(done);
                            return;
                        }
                    }
                    done();
                },
                [state] { state->terminate(true); });
            co_await std::move(waiting);
        }
    }

private:
    explicit LLMStream(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void drop() {
        if (state_) state_->terminate(true);
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

}  // namespace corvane
