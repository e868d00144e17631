#pragma once
// A slot that can be completed once, from any thread, and awaited by one task: the first
// completion wins and later ones are ignored. Used where a connection's event-loop work and a
// timer race to give a waiting task its answer.
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace corvane {

template <class T>
class OneShotResult {
public:
    // True when this was the first completion.
    bool complete(T value) {
        std::unique_lock lock(lock_);
        if (done_) return false;
        done_ = true;
        if (waiter_) {
            auto waiter = std::move(*waiter_);
            waiter_.reset();
            lock.unlock();
            waiter(std::move(value));
        } else {
            value_.emplace(std::move(value));
        }
        return true;
    }

    bool isComplete() const {
        std::lock_guard lock(lock_);
        return done_;
    }

    // The winning value; the task resumes on its own executor. Await it once.
    asio::awaitable<T> wait() {
        T result = co_await asio::async_initiate<decltype(asio::use_awaitable), void(T)>(
            [this](auto handler) {
                auto executor = asio::get_associated_executor(handler);
                Waiter waiter = [handler = std::move(handler), executor](T value) mutable {
                    asio::post(executor, [handler = std::move(handler), value = std::move(value)]() mutable {
                        std::move(handler)(std::move(value));
                    });
                };
                std::unique_lock lock(lock_);
                if (value_) {
                    T ready = std::move(*value_);
                    value_.reset();
                    lock.unlock();
                    waiter(std::move(ready));
                } else {
                    waiter_.emplace(std::move(waiter));
                }
            },
            asio::use_awaitable);
        co_return result;
    }

private:
    using Waiter = std::move_only_function<void(T)>;

    mutable std::mutex lock_;
    bool done_ = false;
    std::optional<T> value_;
    std::optional<Waiter> waiter_;
};

}  // namespace corvane
