#pragma once
// A timer coroutine on a connection's strand that any thread may stop: the connect, handshake and
// read time-outs. Its cancellation signal is touched only on the strand, where the coroutine is
// started as well, so a stop can neither race the start nor reach a coroutine before it is under
// way; a stop that arrives first keeps the coroutine from starting at all. Nothing the coroutine
// throws (a cancelled coroutine throws at its next co_await) leaves it.
#include <asio/awaitable.hpp>
#include <asio/cancellation_signal.hpp>

#include <memory>

#include "Support/Strand.h"

namespace corvane {

class StrandTimer : public std::enable_shared_from_this<StrandTimer> {
public:
    // Starts `timer` on `strand` (posted, never inline). The coroutine must end soon after a
    // terminal cancellation.
    static std::shared_ptr<StrandTimer> start(Strand strand, asio::awaitable<void> timer);

    explicit StrandTimer(Strand strand) : strand_(std::move(strand)) {}
    StrandTimer(const StrandTimer&) = delete;
    StrandTimer& operator=(const StrandTimer&) = delete;

    // Cancels the coroutine (posted to the strand); it then has nothing left to do.
    void stop();

private:
    Strand strand_;
    // Both only on the strand.
    asio::cancellation_signal signal_;
    bool stopped_ = false;
};

}  // namespace corvane
