// The transport under load on a multi-threaded executor: a server sends in bursts larger than the
// inbound limit, the reading task pauses until the queue is full and reading has stopped, then
// drains it, round after round, plain and over TLS. While draining, most waits begin just as the
// connection's reader pushes the next chunk on another thread, so the wait's timer is started and
// stopped from different threads in every order: no exception may escape a spawned coroutine, and
// every byte arrives once and in order.
#include <gtest/gtest.h>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/tests/TransportTestSupport.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

constexpr int kThreads = 4;
constexpr int kRounds = 8;              // one connection each
constexpr int kBurstsPerRound = 4;      // the client asks for each burst once it drained the last
constexpr std::size_t kBurst = 8 << 20;  // twice the inbound limit: reading has to pause
constexpr std::size_t kPiece = 1 << 20;  // the server's writes

// Byte i of a burst; a period that divides no read size, so a chunk out of place shows.
char patternByte(std::size_t i) { return static_cast<char>((i * 7 + i / 251) & 0xFF); }

const std::string& burstBytes() {
    static const std::string bytes = [] {
        std::string out(kBurst, '\0');
        for (std::size_t i = 0; i < kBurst; ++i) out[i] = patternByte(i);
        return out;
    }();
    return bytes;
}

const testing::TestCertificate& certificate() {
    static const auto made = testing::makeCertificate({});
    return made;
}

// The system clock, counting the sleeps that ran to their end. Every wait here is answered within
// moments, so no time-out may ever fire: one that does belongs to a timer its wait failed to stop
// (the run then lasts a read time-out longer, and fails).
class CountingClock final : public Clock {
public:
    Date now() const override { return inner_.now(); }
    TimePoint monotonicNow() const override { return inner_.monotonicNow(); }
    asio::awaitable<std::error_code> sleepUntil(TimePoint deadline) override {
        auto sleeping = inner_.sleepUntil(deadline);
        const std::error_code error = co_await std::move(sleeping);
        if (!error) ++fired;
        co_return error;
    }

    std::atomic<int> fired = 0;

private:
    SystemClock inner_;
};

// The first exception that left the context's run() on any thread.
struct Escapes {
    std::mutex lock;
    std::optional<std::string> first;
    void record(std::exception_ptr error) {
        std::string text = "unknown";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
        }
        std::lock_guard guard(lock);
        if (!first) first = text;
    }
};

asio::awaitable<void> serveRound(LoopbackServer& server, ConnectionSecurity security) {
    auto peer = co_await server.accept();
    if (security == ConnectionSecurity::tls) {
        auto tls = testing::serverContext(certificate());
        co_await peer->startTLS(tls);
    }
    const std::string& burst = burstBytes();
    for (int b = 0; b < kBurstsPerRound; ++b) {
        for (std::size_t offset = 0; offset < kBurst; offset += kPiece) {
            std::string piece = burst.substr(offset, kPiece);
            co_await peer->write(std::move(piece));
        }
        auto line = co_await peer->readLine();
        if (line != "next") throw std::runtime_error("unexpected line from the client: " + line);
    }
    co_await peer->waitForClose();
}

// Returns the number of bytes that came out of place, or throws when the transport fails.
asio::awaitable<std::size_t> readRound(int port, ConnectionSecurity security, Clock& clock) {
    const auto executor = co_await asio::this_coro::executor;
    auto connecting = EventLoopMailTransport::connect("127.0.0.1", port, security, 30s, 30s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect failed: " + connected.error().description());
    auto transport = *connected;
    const std::string& burst = burstBytes();
    std::size_t misplaced = 0;
    for (int b = 0; b < kBurstsPerRound; ++b) {
        // Pause: nothing is read until the queue is full and the connection holds back.
        while (transport->queuedBytes() < InboundQueue::kDefaultLimit) co_await asio::post(executor, asio::use_awaitable);
        // Drain the whole burst, one chunk per receive.
        std::size_t offset = 0;
        while (offset < kBurst) {
            auto receiving = transport->receive();
            auto chunk = co_await std::move(receiving);
            if (!chunk) throw std::runtime_error("receive failed: " + chunk.error().description());
            if (chunk->empty()) throw std::runtime_error("the connection ended early");
            if (offset + chunk->size() > kBurst || std::memcmp(chunk->data(), burst.data() + offset, chunk->size()) != 0)
                ++misplaced;
            offset += chunk->size();
        }
        const std::string next = "next\r\n";
        auto sent = co_await transport->send(next);
        if (!sent) throw std::runtime_error("send failed: " + sent.error().description());
    }
    auto closed = co_await transport->close();
    if (!closed) throw std::runtime_error("close failed: " + closed.error().description());
    co_return misplaced;
}

void stress(ConnectionSecurity security) {
    asio::io_context context;
    CountingClock clock;
    LoopbackServer server(context);
    const bool tls = security == ConnectionSecurity::tls;
    if (tls) {
        ASSERT_TRUE(TLSPinRegistry::shared().pin(certificate().fingerprint, "127.0.0.1", server.port()));
    }

    std::atomic<int> roundsDone = 0;
    std::size_t misplaced = 0;
    Escapes escapes;
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        for (int round = 0; round < kRounds; ++round) co_await serveRound(server, security);
    });
    testing::spawn(context, [&]() -> asio::awaitable<void> {
        for (int round = 0; round < kRounds; ++round) {
            misplaced += co_await readRound(server.port(), security, clock);
            ++roundsDone;
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            try {
                context.run();
            } catch (...) {
                // A crash in waiting: stop everything rather than hang.
                escapes.record(std::current_exception());
                context.stop();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    if (tls) TLSPinRegistry::shared().unpin("127.0.0.1", server.port());

    EXPECT_EQ(escapes.first, std::nullopt) << "an exception escaped a spawned coroutine";
    EXPECT_EQ(clock.fired.load(), 0) << "a time-out fired: a wait's timer was never stopped";
    EXPECT_EQ(roundsDone.load(), kRounds);
    EXPECT_EQ(misplaced, 0u);
}

TEST(MailTransportStress, DrainingAFloodedConnectionOnManyThreads) {
    stress(ConnectionSecurity::none);
}

TEST(MailTransportStress, DrainingAFloodedTLSConnectionOnManyThreads) {
    stress(ConnectionSecurity::tls);
}

}  // namespace
}  // namespace corvane
