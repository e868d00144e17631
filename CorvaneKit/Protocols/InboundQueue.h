#pragma once
// Where the thread that reads a mail server connection meets the task that consumes what was
// read. The connection pushes every chunk it reads, reports its first error and marks its end; the
// consumer takes one chunk at a time and, when nothing is there, waits for a chunk, an error, the
// end of the connection or the expiry of its wait. The queue knows no timers: the waiting side
// learns the identity of its wait and expires it itself.
//
// The queue is bounded by the reader's good manners: it asks isFull() before each read and, while
// the queue is full, leaves the bytes in the socket, so that TCP's flow control holds the server
// back instead of this process growing by whatever the server sends.
#include <asio/awaitable.hpp>

#include <cstddef>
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

    // A few MiB: a whole large message's worth of reads in flight, and no more.
    static constexpr std::size_t kDefaultLimit = 4 * 1024 * 1024;

    explicit InboundQueue(std::size_t limit = kDefaultLimit) : limit_(limit) {}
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
    // (an empty chunk). When it has to wait, onWait is called with the identity of the wait before
    // anything can answer it, under the queue's lock: it must be quick and must not call the
    // queue. (Once the wait can be answered, the consumer may resume on another thread and end
    // this call's frame at once, so nothing may run for the wait afterwards.) The consumer resumes
    // on its own executor: inside push() when push() runs on the consumer's own Strand (a
    // connection that shares its consumer's strand), posted in every other case. Only one
    // consumer may wait at a time.
    asio::awaitable<Result> next(std::function<void(std::int64_t)> onWait);
    // Fails the wait `waiterID` with MailError::Timeout, when it is still the current one.
    void expire(std::int64_t waiterID);

    // True when the queued chunks hold the limit's worth of bytes or more. `onRoom` is then kept
    // and called once, outside the lock and on the taking thread, when a next() or drain() brings
    // them below the limit; a later call replaces a kept one. False (and `onRoom` dropped) when
    // there is room.
    bool isFull(std::function<void()> onRoom);
    // The bytes of the queued chunks.
    std::size_t queuedBytes() const;

private:
    // `mayResumeHere`: the answer comes from push(), which the consumer may run inside.
    using Waiter = std::move_only_function<void(Result, bool mayResumeHere)>;

    // Returns the immediate answer, or stores `waiter` after calling onWait (if any) with the
    // identity of its wait. Hands out the kept onRoom when taking a chunk made room.
    std::optional<Result> takeOrWait(Waiter& waiter, const std::function<void(std::int64_t)>& onWait,
                                     std::function<void()>& room);
    // The kept onRoom when the queue has room again (the lock is held).
    std::function<void()> roomMadeLocked();

    const std::size_t limit_;
    mutable std::mutex lock_;
    std::deque<std::string> chunks_;
    std::size_t bytes_ = 0;
    std::function<void()> onRoom_;
    std::optional<TransportError> failure_;
    bool closed_ = false;
    std::optional<Waiter> waiter_;
    std::int64_t waiterID_ = 0;
};

}  // namespace corvane
