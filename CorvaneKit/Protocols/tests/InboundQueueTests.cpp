/*
 * Checks how InboundQueue hands chunks, errors and the end of the stream to a receiver coroutine,
 * and when it reports that it is full. Everything runs on one thread: the test calls push, fail,
 * markClosed or expire itself and polls the io_context by hand, so it decides when a waiting
 * receiver resumes. What next() gives follows a fixed order: queued chunks first, then the stored
 * error, then the end as an empty chunk.
 */
#include "Protocols/InboundQueue.h"

#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <cerrno>
#include <optional>
#include <vector>

namespace corvane {
namespace {

// Starts one next() on the context and records what it gives and the wait identities it got.
struct Receiver {
    // Empty while next() has not answered, which differs from an answer holding an empty chunk:
    // that one means the end.
    std::optional<InboundQueue::Result> result;
    // start() does not clear this, so it collects the identities of all waits; a call answered at
    // once adds nothing.
    std::vector<std::int64_t> waits;

    // The coroutine keeps pointers to this receiver and the queue, so both must live until it has
    // finished or the context is gone.
    void start(asio::io_context& context, InboundQueue& queue) {
        result.reset();
        asio::co_spawn(
            context,
            [this, &queue]() -> asio::awaitable<void> {
                std::function<void(std::int64_t)> onWait = [this](std::int64_t id) { waits.push_back(id); };
                result = co_await queue.next(std::move(onWait));
            },
            asio::detached);
        // A context that ran out of work is stopped, and poll() would then return without running
        // the new coroutine.
        context.restart();
        // Unlike run(), poll() returns when nothing is ready, so a receiver that has to wait
        // simply leaves result empty.
        context.poll();
    }
};

// Two errors with different codes, so a test can tell which of them the queue kept.
TransportError refused() { return TransportError(std::error_code(ECONNRESET, std::system_category())); }
TransportError unreachable() { return TransportError(std::error_code(ENETUNREACH, std::system_category())); }

TEST(InboundQueue, QueuedChunksComeInOrderUnjoinedAndWithoutWaiting) {
    asio::io_context context;
    InboundQueue queue;
    queue.push("abc");
    queue.push("defg");
    Receiver receiver;
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("abc"));
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("defg"));
    EXPECT_TRUE(receiver.waits.empty());
    EXPECT_EQ(queue.drain(), "");
}

TEST(InboundQueue, AChunkPushedWhileWaitingGoesStraightToTheReceiver) {
    asio::io_context context;
    InboundQueue queue;
    Receiver receiver;
    receiver.start(context, queue);
    EXPECT_FALSE(receiver.result);
    EXPECT_EQ(receiver.waits, std::vector<std::int64_t>{1});
    queue.push("xyz");
    EXPECT_FALSE(receiver.result) << "the receiver resumes on its own executor, not inside push()";
    context.poll();
    EXPECT_EQ(receiver.result, InboundQueue::Result("xyz"));
    // The chunk went to the waiting receiver alone and was not queued as well.
    EXPECT_EQ(queue.drain(), "");
}

TEST(InboundQueue, ChunksComeBeforeTheFailureAndTheFailureBeforeTheEnd) {
    asio::io_context context;
    InboundQueue queue;
    queue.push("a");
    queue.fail(refused());
    queue.markClosed();
    queue.fail(unreachable());  // a later error never replaces the first
    Receiver receiver;
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("a"));
    // Two rounds, because the stored error is not used up by the first: it answers again, and
    // still ahead of the end.
    for (int i = 0; i < 2; ++i) {
        receiver.start(context, queue);
        EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, refused()));
    }
    EXPECT_TRUE(receiver.waits.empty());
}

TEST(InboundQueue, AWaitingReceiverGetsTheErrorOfItsMomentWhileTheFirstStaysStored) {
    asio::io_context context;
    InboundQueue queue;
    queue.fail(refused());
    queue.push("late");  // data after an error is still delivered first
    Receiver receiver;
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("late"));
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, refused()));

    InboundQueue other;
    receiver.start(context, other);
    other.fail(refused());
    context.poll();
    // This receiver was already waiting when the error came. The queue both delivers the error and
    // stores it, which the next call relies on.
    EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, refused()));
    // Can't wait any more: the stored error answers at once.
    receiver.start(context, other);
    EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, refused()));
    other.fail(unreachable());
    receiver.start(context, other);
    EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, refused()));
}

TEST(InboundQueue, TheEndAnswersTheWaiterAndEveryLaterCallWithAnEmptyChunk) {
    asio::io_context context;
    InboundQueue queue;
    Receiver receiver;
    receiver.start(context, queue);
    queue.markClosed();
    context.poll();
    EXPECT_EQ(receiver.result, InboundQueue::Result(""));
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result(""));
    // Still one wait: the second call found the queue closed and was answered at once.
    EXPECT_EQ(receiver.waits.size(), 1u);
}

TEST(InboundQueue, ExpiryEndsOnlyTheCurrentWait) {
    asio::io_context context;
    InboundQueue queue;
    Receiver receiver;
    receiver.start(context, queue);
    ASSERT_EQ(receiver.waits, std::vector<std::int64_t>{1});
    queue.expire(0);  // an older identity
    context.poll();
    EXPECT_FALSE(receiver.result);
    queue.expire(1);
    context.poll();
    // A timeout ends this wait only. Unlike an error from fail(), it is not stored, and the queue
    // goes on delivering data below.
    EXPECT_EQ(receiver.result, InboundQueue::Result(std::unexpect, TransportError(MailError::timeout())));

    receiver.start(context, queue);
    // Every wait gets a new identity, so a late expiry for wait 1 cannot end wait 2.
    EXPECT_EQ(receiver.waits, (std::vector<std::int64_t>{1, 2}));
    queue.push("data");
    // The push has answered wait 2, although the receiver resumes only at the next poll. The
    // expiry arrives in between and must not replace the data.
    queue.expire(2);  // answered already: nothing happens
    context.poll();
    EXPECT_EQ(receiver.result, InboundQueue::Result("data"));
    queue.push("next");
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("next"));
}

TEST(InboundQueue, DrainJoinsWhatIsQueued) {
    InboundQueue queue;
    EXPECT_EQ(queue.drain(), "");
    queue.push("abc");
    queue.push("defg");
    EXPECT_EQ(queue.drain(), "abcdefg");
    EXPECT_EQ(queue.drain(), "");
}

// The limit is 10 bytes. With 6 queued there is room; a second 6 makes 12, which is accepted but
// counts as full. Taking the first chunk leaves 6, below the limit, so the kept callback runs.
TEST(InboundQueue, IsFullFromItsLimitOnAndCallsBackOnceWhenTakingMakesRoom) {
    asio::io_context context;
    InboundQueue queue(10);
    int rooms = 0;
    int replaced = 0;
    const std::function<void()> onRoom = [&rooms] { ++rooms; };
    Receiver receiver;

    // A chunk handed straight to a waiting receiver is never queued.
    receiver.start(context, queue);
    queue.push(std::string(12, 'w'));
    context.poll();
    EXPECT_EQ(queue.queuedBytes(), 0u);

    queue.push("123456");
    EXPECT_FALSE(queue.isFull(onRoom));
    queue.push("789012");
    EXPECT_EQ(queue.queuedBytes(), 12u);
    EXPECT_TRUE(queue.isFull([&replaced] { ++replaced; }));
    EXPECT_TRUE(queue.isFull(onRoom)) << "asks again, replacing the kept call";
    EXPECT_EQ(rooms, 0);
    receiver.start(context, queue);
    EXPECT_EQ(receiver.result, InboundQueue::Result("123456"));
    EXPECT_EQ(queue.queuedBytes(), 6u);
    EXPECT_EQ(rooms, 1);
    receiver.start(context, queue);
    EXPECT_EQ(rooms, 1) << "called once";

    // Still full after one chunk is taken: no call yet.
    for (const char* chunk : {"aaaaa", "bbbbb", "ccccc"}) queue.push(chunk);
    EXPECT_TRUE(queue.isFull(onRoom));
    // Three chunks of 5 make 15, and taking one leaves 10. That is still the limit, so the
    // callback does not run until drain() empties the queue.
    receiver.start(context, queue);
    EXPECT_EQ(rooms, 1);
    EXPECT_TRUE(queue.isFull(onRoom));
    EXPECT_EQ(queue.drain(), "bbbbbccccc");
    EXPECT_EQ(rooms, 2);
    EXPECT_EQ(queue.queuedBytes(), 0u);
    // The first callback was replaced before there was room, so it never ran.
    EXPECT_EQ(replaced, 0);
}

}  // namespace
}  // namespace corvane
