/*
 * Connects to a mail server over TCP, with or without TLS, and carries bytes both ways. A
 * Connection keeps its socket, TLS stream and handshake state on one strand, where a single read
 * loop carries out the handshake and then fills the queue. Sending, upgrading and closing are
 * spawned onto that strand and awaited, while receive() takes from the queue directly and has its
 * waits timed by ReadDeadline. end() finishes a running connection: it closes the socket and the
 * queue and wakes whatever waits on the connection's events.
 */
#include "Protocols/EventLoopMailTransport.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/ssl/error.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

#include "Protocols/EventLoopMailTransportConnection.h"
#include "Protocols/OneShotResult.h"
#include "Protocols/StrandTimer.h"

namespace corvane {

using namespace std::chrono_literals;
using Connection = EventLoopMailTransport::Connection;

namespace {

// Received chunks are at most this large; a TLS record carries at most 16 KiB.
constexpr std::size_t kReadSize = 64 * 1024;

// Static, because connections and deadlines keep a pointer or reference to the clock and need it
// for as long as they live.
SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

// A caller on a Strand (an account session) gets its connection on that very strand: every
// hand-off between the two (a chunk read for a waiting receive, a send) is then a call within one
// strand instead of a wake-up of another pool thread. Any other caller gets a new strand on its
// execution context, not one nested in the caller's.
// This Asio's target() casts to whatever type it is asked for, so the type is compared first: any
// other executor, a strand over another kind included, gets a strand over it as it is.
Strand connectionStrandFor(const asio::any_io_executor& executor) {
    using ContextStrand = asio::strand<asio::io_context::executor_type>;
    if (executor.target_type() == typeid(Strand)) return *executor.target<Strand>();
    if (executor.target_type() == typeid(ContextStrand))
        return asio::make_strand(
            asio::any_io_executor(executor.target<ContextStrand>()->get_inner_executor()));
    return asio::make_strand(executor);
}

TransportError notConnected() { return TransportError(std::error_code(asio::error::not_connected)); }

TransportError invalidPort(const std::string& host, std::int64_t port) {
    return MailError::notFound(fmt::format(
        "The port {} set for \u201C{}\u201D isn't valid: ports go from 1 to 65535. Check the port in the "
        "account settings.",
        port, host));
}

// An event is a timer set to the end of time, and cancelling it wakes the tasks waiting at that
// moment. Nothing is remembered for a later waiter, so the state behind the event has to be
// changed before the cancel and tested before the wait.
asio::awaitable<void> waitForEvent(asio::steady_timer& event) {
    std::error_code ignored;
    co_await event.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
}

using ConnectSlot = OneShotResult<std::expected<void, TransportError>>;

// Tries the host's addresses in the resolver's order until one accepts.
asio::awaitable<void> establish(std::shared_ptr<Connection> self, std::string host, int port,
                                std::shared_ptr<ConnectSlot> slot) {
    asio::ip::tcp::resolver resolver(self->strand);
    const std::string service = std::to_string(port);
    std::error_code error;
    auto results =
        co_await resolver.async_resolve(host, service, asio::redirect_error(asio::use_awaitable, error));
    // connectTimer may have completed the slot while this task was suspended. Its answer stands,
    // and the socket it closed must not be opened again.
    if (slot->isComplete()) co_return;
    TransportError::ConnectFailure failure{host, port, std::nullopt, {}};
    if (error) {
        failure.lookupError = error;
        slot->complete(std::unexpected(TransportError(failure)));
        co_return;
    }
    for (const auto& entry : results) {
        const auto endpoint = entry.endpoint();
        std::error_code ignored;
        // Each address starts with a fresh socket of its own protocol, since the results can mix
        // IPv4 and IPv6. If the open fails, the connect is skipped and the error counts as this
        // address's failure.
        self->socket.close(ignored);
        self->socket.open(endpoint.protocol(), error);
        if (!error)
            co_await self->socket.async_connect(endpoint, asio::redirect_error(asio::use_awaitable, error));
        // The caller has been told of the time-out by now, so even a connect that succeeded at the
        // last moment is given up.
        if (slot->isComplete()) {
            self->socket.close(ignored);
            co_return;
        }
        if (!error) {
            self->socket.set_option(asio::socket_base::keep_alive(true), ignored);
            // Turns off Nagle's algorithm, so a short command leaves at once instead of waiting
            // for earlier data to be acknowledged. The connection works without either option, so
            // their errors are ignored.
            self->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            slot->complete({});
            co_return;
        }
        // Two addresses that both refuse leave two attempts in the resolver's order, and the final
        // failure carries them together.
        failure.attempts.push_back({endpoint.address().to_string(), error});
    }
    std::error_code ignored;
    self->socket.close(ignored);
    slot->complete(std::unexpected(TransportError(failure)));
}

asio::awaitable<void> connectTimer(std::shared_ptr<Connection> self, std::shared_ptr<ConnectSlot> slot,
                                   Clock& clock, Clock::Duration timeout) {
    const std::error_code error = co_await clock.sleep(timeout);
    if (error) co_return;
    // complete() tells whether this call settled the slot. If establish() was first, the socket
    // belongs to a working connection and must stay open.
    if (slot->complete(std::unexpected(TransportError(std::error_code(asio::error::timed_out))))) {
        std::error_code ignored;
        self->socket.close(ignored);
    }
}

}  // namespace

// --- ReadDeadline ---

// One timer times every wait for a read and is moved, not re-armed: a wait sets its deadline and
// an answered wait clears it, both without touching the timer. Waking, the timer expires the wait
// that is due, sleeps on to a later deadline, or ends when nothing waits; a wait that falls due
// before it would wake starts a new one. So a busy connection arms it about once a time-out.
struct EventLoopMailTransport::ReadDeadline : std::enable_shared_from_this<ReadDeadline> {
    ReadDeadline(Strand strand, std::shared_ptr<InboundQueue> queue, Clock& clock)
        : strand(std::move(strand)), queue(std::move(queue)), clock(clock) {}

    // Called under the queue's lock (InboundQueue::next's onWait): quick, and never calls the queue.
    void set(std::int64_t wait, Clock::Duration timeout) {
        const Clock::TimePoint start = clock.monotonicNow();
        // A very long time-out added to the present would overflow, so such a deadline is set to
        // the end of time instead.
        const Clock::TimePoint at =
            timeout > Clock::TimePoint::max() - start ? Clock::TimePoint::max() : start + timeout;
        std::lock_guard guard(lock);
        waitID = wait;
        due = at;
        // A timer that wakes at 90 s also serves a wait due at 100 s, since watch() then sleeps on
        // for the rest. A wait due at 30 s cannot rely on it and replaces it.
        if (stopped || (timer && wakesAt <= at)) return;
        if (timer) timer->stop();
        wakesAt = at;
        // The new generation marks the replaced timer as out of date, in case it has already woken
        // and is waiting for the lock. The coroutine holds a share of this object and keeps it
        // alive while it runs.
        timer = StrandTimer::start(strand, watch(shared_from_this(), ++generation, at));
    }
    void clear(std::int64_t wait) {
        std::lock_guard guard(lock);
        // By now the mark may belong to a later wait, or watch() may have taken it, so it is
        // cleared only if it is still this wait's.
        if (waitID == wait) waitID.reset();
    }
    void stop() {
        std::lock_guard guard(lock);
        stopped = true;
        if (timer) timer->stop();
        timer.reset();
    }

    static asio::awaitable<void> watch(std::shared_ptr<ReadDeadline> self, std::uint64_t generation,
                                       Clock::TimePoint until) {
        for (;;) {
            const std::error_code error = co_await self->clock.sleepUntil(until);
            std::optional<std::int64_t> expired;
            {
                std::lock_guard guard(self->lock);
                // Stopped, or replaced by a timer that wakes sooner: that one carries on.
                if (error || self->stopped || self->generation != generation) co_return;
                // The recorded wait began after this timer was armed and has time left. wakesAt
                // moves along with until, because set() compares new deadlines with it.
                if (self->waitID && self->due > until) {
                    until = self->due;
                    self->wakesAt = until;
                    continue;
                }
                // Taking the mark out under the lock keeps this wait from being expired twice, and
                // dropping the timer lets the next set() start a new one.
                expired = std::exchange(self->waitID, std::nullopt);
                self->timer.reset();
            }
            // Called with the lock released: set() runs under the queue's lock and then takes this
            // one, so calling the queue while holding it would take the two in the opposite order
            // and could deadlock.
            if (expired) self->queue->expire(*expired);
            co_return;
        }
    }

    const Strand strand;
    const std::shared_ptr<InboundQueue> queue;
    Clock& clock;
    std::mutex lock;  // guards the rest
    std::optional<std::int64_t> waitID;
    // Has a meaning only while waitID is set.
    Clock::TimePoint due;
    std::shared_ptr<StrandTimer> timer;  // the running one
    std::uint64_t generation = 0;        // of the running one
    Clock::TimePoint wakesAt;            // when the running one wakes next
    // Stays true once set; from then on set() starts no timer.
    bool stopped = false;
};

// --- Connection: everything below runs on the connection's strand ---

Connection::Connection(Strand strand)
    : strand(strand),
      socket(strand),
      queue(std::make_shared<InboundQueue>()),
      capture(std::make_shared<TLSVerificationCapture>()),
      handshakeEvent(strand, asio::steady_timer::time_point::max()),
      readerStoppedEvent(strand, asio::steady_timer::time_point::max()),
      roomEvent(strand, asio::steady_timer::time_point::max()) {}

Connection::~Connection() = default;

void Connection::startReader() {
    // Set before the loop's first step, so a stopReading() that runs in between already knows
    // there is a reader to wait for.
    readerRunning = true;
    asio::co_spawn(strand, readLoop(shared_from_this()), asio::detached);
}

std::function<void()> Connection::roomNotifier() {
    // Timers must not be touched from several threads at once, so the cancel is posted to the
    // strand and not made where the queue calls this. The weak pointer keeps a notifier held by
    // the queue from keeping alive the connection that owns the queue.
    return [weak = weak_from_this(), strand = strand] {
        asio::post(strand, [weak] {
            if (auto self = weak.lock()) self->roomEvent.cancel();
        });
    };
}

asio::awaitable<void> Connection::handshakeTimer(std::shared_ptr<Connection> self, Clock::Duration timeout) {
    const std::error_code error = co_await self->clock->sleep(timeout);
    if (error || self->handshake != Handshake::pending || self->ended) co_return;
    // Both sides may be waiting for the other now (the client's first write after STARTTLS waits
    // for the handshake): only ending the connection frees them.
    self->end(TransportError(MailError::timeout()));
}

asio::awaitable<void> Connection::readLoop(std::shared_ptr<Connection> self) {
    auto buffer = std::make_unique<char[]>(kReadSize);
    // The handshake is the loop's first step, so no read runs on the TLS stream before it is over.
    // Writers wait for its outcome on handshakeEvent.
    if (self->tls && self->handshake == Handshake::pending) {
        std::shared_ptr<StrandTimer> timer;
        if (self->handshakeTimeout && self->clock != nullptr)
            timer = StrandTimer::start(self->strand, handshakeTimer(self, *self->handshakeTimeout));
        std::error_code error;
        co_await self->tls->async_handshake(asio::ssl::stream_base::client,
                                            asio::redirect_error(asio::use_awaitable, error));
        if (timer) timer->stop();
        // If end() ran in the meantime, for instance from handshakeTimer, it has settled the
        // handshake with its own failure, and the error of the aborted operation must not replace
        // that.
        if (!self->ended) {
            if (error) {
                TransportError failure = self->handshakeFailure(error);
                self->finishHandshake(failure);
                self->end(failure);
            } else {
                self->finishHandshake(std::nullopt);
            }
        }
    }
    while (!self->stopReader && !self->ended) {
        // The notifier reaches this strand through a post, so its cancel cannot run between this
        // check and the start of the wait below, and the wake-up is not lost.
        if (self->queue->isFull(self->roomNotifier())) {
            // Holding back, the reader keeps no hold on the connection: a transport dropped
            // while its queue is full is freed (and its socket closed) all the same.
            asio::steady_timer& room = self->roomEvent;
            const std::weak_ptr<Connection> weak = self;
            self.reset();
            co_await waitForEvent(room);
            self = weak.lock();
            if (!self) co_return;
            continue;  // room, the end, or a stop: the loop's checks tell which
        }
        std::error_code error;
        std::size_t count = 0;
        if (self->tls) {
            count = co_await self->tls->async_read_some(asio::buffer(buffer.get(), kReadSize),
                                                        asio::redirect_error(asio::use_awaitable, error));
        } else {
            count = co_await self->socket.async_read_some(asio::buffer(buffer.get(), kReadSize),
                                                          asio::redirect_error(asio::use_awaitable, error));
        }
        // Pushed before the error is looked at, so bytes that arrive together with an error are
        // still delivered. The string is a copy, which frees the buffer for the next read.
        if (count > 0) self->queue->push(std::string(buffer.get(), count));
        if (!error) continue;
        // An abort asked for by stopReading() is no failure: the connection has to stay open for
        // the TLS set-up, so end() is not called.
        if (self->ended || (self->stopReader && error == asio::error::operation_aborted)) break;
        // An orderly end closes the queue without a failure. A TLS stream cut off without its
        // closing message reports a different error than eof and so ends as a failure.
        if (error == asio::error::eof) {
            self->end(std::nullopt);
        } else {
            self->end(TransportError(error));
        }
        break;
    }
    // Cleared before the cancel, because stopReading() tests it on waking and would otherwise wait
    // again.
    self->readerRunning = false;
    self->readerStoppedEvent.cancel();
}

TransportError Connection::handshakeFailure(const std::error_code& error) const {
    // A network error such as a reset carries no OpenSSL code, so it is passed on as it is.
    if (error.category() != asio::error::get_ssl_category()) return TransportError(error);
    TransportError::TLSFailure failure;
    failure.code = error;
    failure.duringHandshake = true;
    failure.verifyResult = SSL_get_verify_result(tls->native_handle());
    char text[256];
    ERR_error_string_n(static_cast<unsigned long>(error.value()), text, sizeof text);
    failure.detail = text;
    // The library's text says only that verification failed; the reason, such as an expired
    // certificate, comes from the verify result and is added after a colon.
    if (failure.verifyResult != X509_V_OK) {
        failure.detail += ": ";
        failure.detail += X509_verify_cert_error_string(failure.verifyResult);
    }
    return failure;
}

void Connection::finishHandshake(std::optional<TransportError> failure) {
    // The first outcome stands, so the call from end() changes nothing once the handshake is
    // settled.
    if (handshake != Handshake::pending) return;
    if (failure) {
        handshake = Handshake::failed;
        handshakeError = std::move(failure);
    } else {
        handshake = Handshake::done;
    }
    handshakeEvent.cancel();
}

void Connection::end(std::optional<TransportError> failure) {
    if (ended) return;
    // Set ahead of everything else, so that the tasks woken below find the connection ended and a
    // second call returns at once.
    ended = true;
    // The queue gets the failure before it is marked closed, so the cause is there when the close
    // takes effect.
    if (failure) queue->fail(*failure);
    roomEvent.cancel();
    std::error_code ignored;
    socket.shutdown(asio::socket_base::shutdown_both, ignored);
    socket.close(ignored);
    queue->markClosed();
    // Writers that still wait for the handshake are released here, with the failure or, after a
    // plain close, with not_connected.
    finishHandshake(failure ? *failure : notConnected());
    if (onEnd) {
        // Moved out and cleared before the call, so the callback runs at most once and what it
        // captured is released afterwards.
        auto notify = std::move(onEnd);
        onEnd = nullptr;
        notify();
    }
}

asio::awaitable<void> Connection::stopReading() {
    // Ends the read loop but leaves the socket open, so that the caller can take the remaining
    // bytes and put TLS on the same connection.
    stopReader = true;
    if (readerRunning) {
        std::error_code ignored;
        // The reader can be suspended in two places: the cancel ends a read on the socket, and
        // roomEvent a wait for room in the queue.
        socket.cancel(ignored);
        roomEvent.cancel();
        while (readerRunning) co_await waitForEvent(readerStoppedEvent);
    }
    // Reset for the next reader, whose loop would otherwise end before its first read.
    stopReader = false;
}

std::string Connection::takeUnreadBytes() {
    // The queue's bytes are older than those still in the socket, so they come first and the order
    // of arrival is kept.
    std::string unread = queue->drain();
    // Bytes that reached this computer but not yet the reader count as received, too.
    for (;;) {
        std::error_code error;
        // Reading no more than available() reports keeps read_some from blocking the strand: with
        // 300 bytes waiting, one chunk of 300 is read and the next round finds 0 and stops.
        const std::size_t available = socket.available(error);
        if (error || available == 0) break;
        std::string chunk(available, '\0');
        const std::size_t count = socket.read_some(asio::buffer(chunk), error);
        if (error || count == 0) break;
        chunk.resize(count);
        unread += chunk;
    }
    return unread;
}

std::expected<void, TransportError> Connection::installTLS(TLSClientHandler made) {
    // The stream only refers to the socket and is built on the handler's context, so the handler
    // is stored in the connection first.
    handler.emplace(std::move(made));
    tls = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket, handler->context());
    if (auto applied = handler->apply(tls->native_handle()); !applied) return applied;
    // From here on write() holds back until the read loop has carried out the handshake.
    handshake = Handshake::pending;
    return {};
}

asio::awaitable<std::expected<void, TransportError>> Connection::startTLS(std::shared_ptr<Connection> self,
                                                                          HandlerMaker makeHandler,
                                                                          bool refusePlaintext,
                                                                          std::function<void()> onEnd,
                                                                          std::optional<Clock::Duration> handshakeTimeout) {
    if (self->ended) co_return std::unexpected(notConnected());
    // A second TLS layer on the same connection is refused before the reader is disturbed.
    if (self->tls) co_return std::unexpected(TransportError(std::error_code(asio::error::already_started)));
    co_await self->stopReading();
    // Tested again, since the connection can end while the reader is being stopped.
    if (self->ended) co_return std::unexpected(notConnected());
    // Nothing may stand between this check and the TLS set-up: both run in this one step.
    const std::string unread = self->takeUnreadBytes();
    // Bytes that came before the handshake, such as a response sent right behind the STARTTLS
    // reply, lack the protection of TLS and must not pass for part of the encrypted conversation.
    if (refusePlaintext && !unread.empty())
        co_return std::unexpected(TransportError(MailError::plaintextAfterSTARTTLS()));
    auto made = makeHandler();
    if (!made) co_return std::unexpected(made.error());
    if (auto installed = self->installTLS(std::move(*made)); !installed) co_return installed;
    self->onEnd = std::move(onEnd);
    // Set before the reader starts, because the loop looks at it when it begins the handshake.
    self->handshakeTimeout = handshakeTimeout;
    // Success means that TLS is set up and the handshake is under way. If it fails, a later send
    // or receive reports it.
    self->startReader();
    co_return std::expected<void, TransportError>{};
}

asio::awaitable<std::expected<void, TransportError>> Connection::write(std::shared_ptr<Connection> self,
                                                                       std::string bytes) {
    if (self->tls) {
        while (self->handshake == Handshake::pending) co_await waitForEvent(self->handshakeEvent);
        // Reports the handshake's own error, where the check below would give a bare
        // not_connected.
        if (self->handshake == Handshake::failed && self->handshakeError)
            co_return std::unexpected(*self->handshakeError);
    }
    // Tested after the wait for the handshake, during which the connection can end.
    if (self->ended) co_return std::unexpected(notConnected());
    // bytes lives in this coroutine's frame for as long as the write takes. Asio allows no second
    // write on a stream before the first completes, so sends have to follow one another.
    std::error_code error;
    if (self->tls) {
        co_await asio::async_write(*self->tls, asio::buffer(bytes),
                                   asio::redirect_error(asio::use_awaitable, error));
    } else {
        co_await asio::async_write(self->socket, asio::buffer(bytes),
                                   asio::redirect_error(asio::use_awaitable, error));
    }
    if (error) co_return std::unexpected(TransportError(error));
    co_return std::expected<void, TransportError>{};
}

asio::awaitable<std::expected<void, TransportError>> Connection::closeConnection(
    std::shared_ptr<Connection> self) {
    // Closing a connection that has already ended answers not_connected and changes nothing.
    if (self->ended) co_return std::unexpected(notConnected());
    self->end(std::nullopt);
    co_return std::expected<void, TransportError>{};
}

asio::awaitable<std::expected<void, TransportError>> Connection::begin(std::shared_ptr<Connection> self,
                                                                       std::string host, int port,
                                                                       ConnectionSecurity security) {
    // TLS is installed before the reader starts, so that the loop opens with the handshake and
    // takes no byte as plaintext.
    if (security == ConnectionSecurity::tls) {
        auto made = EventLoopMailTransport::makeTLSHandler(host, port, self->capture);
        std::expected<void, TransportError> installed =
            made ? self->installTLS(std::move(*made))
                 : std::expected<void, TransportError>(std::unexpect, made.error());
        if (!installed) {
            // Ended without a failure, as the caller gets the error from the return value.
            self->end(std::nullopt);
            co_return installed;
        }
    }
    self->startReader();
    co_return std::expected<void, TransportError>{};
}

// --- EventLoopMailTransport ---

EventLoopMailTransport::EventLoopMailTransport(std::shared_ptr<Connection> connection, int port,
                                               Duration readTimeout, Clock& clock)
    : connection_(std::move(connection)),
      queue_(connection_->queue),
      port_(port),
      verification_(connection_->capture),
      readTimeout_(std::chrono::duration_cast<std::chrono::nanoseconds>(readTimeout).count()),
      clock_(clock),
      deadline_(std::make_shared<ReadDeadline>(connection_->strand, queue_, clock)) {}

// The running watch() holds a share of the ReadDeadline, so dropping deadline_ alone would leave
// it asleep until its time came.
EventLoopMailTransport::~EventLoopMailTransport() { deadline_->stop(); }

asio::awaitable<std::expected<std::shared_ptr<EventLoopMailTransport>, TransportError>>
EventLoopMailTransport::connect(std::string host, std::int64_t port, ConnectionSecurity security,
                                Duration connectTimeout, Duration readTimeout, Clock& clock) {
    // The resolver would read a number past 65535 modulo 65536 and connect somewhere else.
    if (port < 1 || port > 65535) co_return std::unexpected(invalidPort(host, port));
    const auto caller = co_await asio::this_coro::executor;
    const Strand strand = connectionStrandFor(caller);
    auto connection = std::make_shared<Connection>(strand);
    connection->clock = &clock;
    // The handshake after connecting is part of getting connected.
    connection->handshakeTimeout = connectTimeout;

    auto slot = std::make_shared<ConnectSlot>();
    asio::co_spawn(strand, establish(connection, host, static_cast<int>(port), slot), asio::detached);
    // The timer and establish() compete for the slot, and the first to complete it decides what
    // the wait below returns.
    const auto timer = StrandTimer::start(strand, connectTimer(connection, slot, clock, connectTimeout));
    auto connected = co_await slot->wait();
    // Ends the sleep early, so the timer's shares of the connection and the slot are not held for
    // the rest of the time-out.
    timer->stop();
    if (!connected) co_return std::unexpected(connected.error());

    auto beginning = Connection::begin(connection, host, static_cast<int>(port), security);
    // begin() touches the TLS and reader state and so runs on the strand, while this coroutine
    // resumes on its caller's executor.
    auto begun = co_await asio::co_spawn(strand, std::move(beginning), asio::use_awaitable);
    if (!begun) co_return std::unexpected(begun.error());
    co_return std::make_shared<EventLoopMailTransport>(connection, static_cast<int>(port), readTimeout, clock);
}

asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>>
EventLoopMailTransport::connect(std::string host, std::int64_t port, ConnectionSecurity security) {
    // The 15 seconds apply twice, first to look-up and connect together and then to a TLS
    // handshake; the 90 seconds apply to a single wait for data.
    auto connecting = connect(host, port, security, 15s, 90s, systemClock());
    auto connected = co_await std::move(connecting);
    if (!connected) co_return std::unexpected(connected.error());
    co_return std::shared_ptr<MailTransport>(std::move(*connected));
}

std::expected<TLSClientHandler, TransportError> EventLoopMailTransport::makeTLSHandler(
    std::string host, int port, std::shared_ptr<TLSVerificationCapture> capture) {
    return TLSClientHandler::make(std::move(host), port, std::move(capture));
}

TransportError EventLoopMailTransport::mapFailure(TransportError error) const {
    // The TLS library reports a pin mismatch as a general handshake failure. Once verification has
    // recorded the mismatch with its report, that replaces the error at hand.
    const auto state = verification_->state();
    if (state.pinMismatch && state.report) return TLSCertificateError::pinMismatch(*state.report);
    return error;
}

asio::awaitable<std::expected<void, TransportError>> EventLoopMailTransport::send(std::string bytes) {
    auto connection = connection_;
    auto writing = Connection::write(connection, std::move(bytes));
    auto written = co_await asio::co_spawn(connection->strand, std::move(writing), asio::use_awaitable);
    if (!written) co_return std::unexpected(mapFailure(written.error()));
    co_return written;
}

asio::awaitable<std::expected<std::string, TransportError>> EventLoopMailTransport::receive() {
    // Read once per call, so setReadTimeout() affects the next receive() and not one that is
    // already waiting.
    const Duration timeout = readTimeoutDuration();
    auto queue = queue_;
    auto deadline = deadline_;
    // Set before the wait can be answered (see InboundQueue::next), so read safely afterwards on
    // whichever thread this task resumes.
    std::optional<std::int64_t> waited;
    std::function<void(std::int64_t)> onWait = [&waited, deadline, timeout](std::int64_t waitID) {
        waited = waitID;
        deadline->set(waitID, timeout);
    };
    auto received = co_await queue->next(std::move(onWait));
    // waited stays empty if onWait was not called, and then there is no deadline to clear.
    // Clearing comes before the result is examined, so a failed wait leaves no mark either.
    if (waited) deadline->clear(*waited);
    if (!received) co_return std::unexpected(mapFailure(received.error()));
    co_return received;
}

asio::awaitable<std::expected<void, TransportError>> EventLoopMailTransport::upgradeToTLS(std::string host) {
    auto connection = connection_;
    // Captures copies and not the transport, since the maker runs later, on the connection's
    // strand.
    Connection::HandlerMaker makeHandler = [host, port = port_, capture = verification_] {
        return makeTLSHandler(host, port, capture);
    };
    std::function<void()> onEnd;
    // Mid-conversation, the handshake is one more wait for the server.
    const std::optional<Duration> handshakeTimeout = readTimeoutDuration();
    auto starting =
        Connection::startTLS(connection, std::move(makeHandler), true, std::move(onEnd), handshakeTimeout);
    auto started = co_await asio::co_spawn(connection->strand, std::move(starting), asio::use_awaitable);
    if (!started) {
        // A failed set-up can leave the connection without a reader, so it is closed. The result
        // of the close is dropped, because the caller needs the error that caused it.
        auto closing = close();
        (void)co_await std::move(closing);
        co_return std::unexpected(started.error());
    }
    co_return started;
}

asio::awaitable<std::expected<void, TransportError>> EventLoopMailTransport::close() {
    // Stopped ahead of the close, so that a receive() still waiting is ended by the close and not
    // by a time-out.
    deadline_->stop();
    auto connection = connection_;
    auto closing = Connection::closeConnection(connection);
    co_return co_await asio::co_spawn(connection->strand, std::move(closing), asio::use_awaitable);
}

std::size_t EventLoopMailTransport::queuedBytes() const { return queue_->queuedBytes(); }

double EventLoopMailTransport::readTimeout() const {
    std::lock_guard lock(timeoutLock_);
    return static_cast<double>(readTimeout_) / 1e9;
}

void EventLoopMailTransport::setReadTimeout(double seconds) {
    // Written as a negated comparison because NaN fails every ordering test; 0.2 becomes 1 as
    // well.
    if (!(seconds >= 1.0)) seconds = 1.0;  // NaN included
    const double nanoseconds = seconds * 1e9;
    const auto limit = std::numeric_limits<std::int64_t>::max();
    // llround has no defined result for values that don't fit, so they are capped first: 1e10
    // seconds are 1e19 nanoseconds, above the limit of about 9.22e18. The limit as a double rounds
    // up to 2^63, which itself doesn't fit, hence >= and not >.
    const std::int64_t stored = nanoseconds >= static_cast<double>(limit) ? limit : std::llround(nanoseconds);
    std::lock_guard lock(timeoutLock_);
    readTimeout_ = stored;
}

EventLoopMailTransport::Duration EventLoopMailTransport::readTimeoutDuration() const {
    std::lock_guard lock(timeoutLock_);
    return std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(readTimeout_));
}

// Picks the overload with three arguments and so the default time-outs and the system clock.
const TransportFactory defaultTransportFactory = [](std::string host, std::int64_t port, ConnectionSecurity security) {
    return EventLoopMailTransport::connect(std::move(host), port, security);
};

}  // namespace corvane
