#pragma once
// The server tests' wait: turns the store's loop in short slices until `done` holds or `limit`
// of real time has passed (the servers answer in real time).
#include <asio/io_context.hpp>

#include <chrono>
#include <functional>

namespace corvane::opstest {

inline bool runLoopUntil(asio::io_context& context, const std::function<bool()>& done,
                         std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        context.restart();
        context.run_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace corvane::opstest
