#pragma once
// Where the thread that reads a mail server connection meets the task that consumes what was
// read. The connection pushes every chunk it reads, reports its first error and marks its end; the
// consumer takes one chunk at a time and, when nothing is there, waits for a chunk, an error, the
// end of the connection or the expiry of its wait. The queue knows no timers: the waiting side
// learns the identity of its wait and expires it itself.
#include <asio/awaitable.hpp>

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Protocols/TransportError.h"

namespace corvane {

class InboundQueue {
public:
    // A received chunk; an empty one means the connection has ended.
    using Result = std::expected<std::string, TransportError>;

    InboundQueue() = default;
    InboundQueue(const InboundQueue&) = delete;
    InboundQueue& operator=(const InboundQueue&) = delete;

    // One received chunk, kept as it came (never joined or split). Handed straight to a waiting
    // consumer, queued otherwise.
    void push(std::string chunk);
    // The first error is kept for ever; a consumer waiting now is failed with this one.
    void fail(TransportError error);
    // The connection has ended; a waiting consumer gets an empty chunk.
    void markClosed();
    // Everything queued, joined in order; the queue is left empty (the error and end mark stay).
    std::string drain();

    // The next chunk; queued chunks come before a stored error, and a stored error before the end
    // (an empty chunk). When it has to wait, onWait is called with the identity of the wait, after
    // the queue's lock is released. The consumer resumes on its own executor. Only one consumer
    // may wait at a time.
    asio::awaitable<Result> next(std::function<void(std::int64_t)> onWait);
    // Fails the wait `waiterID` with MailError::Timeout, when it is still the current one.
    void expire(std::int64_t waiterID);

private:
    using Waiter = std::move_only_function<void(Result)>;

    // Returns the immediate answer, or stores `waiter` and gives the identity of its wait.
    std::optional<Result> takeOrWait(Waiter& waiter, std::int64_t& waitID);

    std::mutex lock_;
    std::deque<std::string> chunks_;
    std::optional<TransportError> failure_;
    bool closed_ = false;
    std::optional<Waiter> waiter_;
    std::int64_t waiterID_ = 0;
};

}  // namespace corvane
