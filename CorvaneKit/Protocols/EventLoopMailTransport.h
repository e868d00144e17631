#pragma once
// The mail transport on Asio: one TCP connection (keep-alive on, Nagle off) with TLS through
// OpenSSL from the first byte or after STARTTLS. The connection's strand reads and writes the
// socket, runs the TLS handshake and its verification and the read timers; the protocol code
// runs in its own tasks, on the same strand when it runs on one. The two meet in the
// connection's InboundQueue.
//
// Coroutine arguments: GCC 12 may destroy a temporary inside a co_await expression twice, so pass
// named values (`std::string line = ...; co_await transport.send(line);`), never temporaries.
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>

#include "Accounts/ConnectionSecurity.h"
#include "Protocols/InboundQueue.h"
#include "Protocols/MailTransport.h"
#include "Protocols/TLSClientHandler.h"
#include "Protocols/TLSVerificationCapture.h"
#include "Protocols/TransportError.h"
#include "Support/Clock.h"

namespace corvane {

class EventLoopMailTransport final : public MailTransport, public ReadTimeoutAdjustable {
public:
    using Duration = Clock::Duration;

    // Resolves the host, connects within `connectTimeout` (as measured by `clock`, which also
    // times the reads) and, for `tls`, starts the TLS handshake, which runs in the background: a
    // certificate failure comes out of the first receive(), not out of connect. The handshake
    // must finish within `connectTimeout` too, or the connection ends with MailError::Timeout
    // (out of the next send or receive). A caller running on a Strand (an account session) gets
    // the connection on that same strand, so reading, sending and the caller's own work take
    // turns on it; any other caller gets a new strand of its execution context. Fails with
    // MailError::NotFound, before any look-up, for a port outside 1-65535; with
    // TransportError::ConnectFailure (look-up or every address refused), ETIMEDOUT for the
    // connect time-out, or the TLS library's error when the TLS set-up can't be made. Whether
    // `none` is allowed for the host is the caller's business.
    static asio::awaitable<std::expected<std::shared_ptr<EventLoopMailTransport>, TransportError>> connect(
        std::string host, std::int64_t port, ConnectionSecurity security, Duration connectTimeout,
        Duration readTimeout, Clock& clock);
    // The same with a 15 s connect time-out, a 90 s read time-out and the system clock.
    static asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>> connect(
        std::string host, std::int64_t port, ConnectionSecurity security);

    // The TLS set-up for (host, port): the server-name rule and the endpoint's pins, if any,
    // copied from the shared pin registry now.
    static std::expected<TLSClientHandler, TransportError> makeTLSHandler(
        std::string host, int port, std::shared_ptr<TLSVerificationCapture> capture);

    // A failed send or receive on a pinned endpoint that was shown an unpinned certificate fails
    // with TLSCertificateError::pinMismatch and its report, every time.
    asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override;
    // A read that waits longer than readTimeout() fails with MailError::Timeout; the connection
    // stays open and what arrives later is returned by the next receive(). While a few MiB wait
    // unread (InboundQueue::kDefaultLimit) the connection reads no more from the socket, so a
    // server sending faster than its data is read is held back by TCP.
    asio::awaitable<std::expected<std::string, TransportError>> receive() override;
    // Fails with MailError::PlaintextAfterSTARTTLS when any byte received so far was not read
    // (and closes the connection). Returns once TLS is in place; the handshake runs in the
    // background and its failure comes out of the next receive() (or send()). A handshake not
    // finished within the read time-out ends the connection with MailError::Timeout.
    asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override;
    // Closes both directions; fails with ENOTCONN when the connection had ended already.
    asio::awaitable<std::expected<void, TransportError>> close() override;

    double readTimeout() const override;
    void setReadTimeout(double seconds) override;

    int port() const { return port_; }
    // The bytes received and not yet read.
    std::size_t queuedBytes() const;

    // The inside of the transport (EventLoopMailTransportConnection.h), for the certificate
    // inspector.
    struct Connection;
    EventLoopMailTransport(std::shared_ptr<Connection> connection, int port, Duration readTimeout,
                           Clock& clock);
    // Stops the read timer; the connection itself ends when nothing holds it any more.
    ~EventLoopMailTransport() override;
    const std::shared_ptr<Connection>& connection() const { return connection_; }

private:
    TransportError mapFailure(TransportError error) const;
    Duration readTimeoutDuration() const;

    std::shared_ptr<Connection> connection_;
    std::shared_ptr<InboundQueue> queue_;
    int port_;
    std::shared_ptr<TLSVerificationCapture> verification_;
    mutable std::mutex timeoutLock_;
    std::int64_t readTimeout_;  // nanoseconds
    Clock& clock_;
    struct ReadDeadline;
    std::shared_ptr<ReadDeadline> deadline_;
};

// EventLoopMailTransport::connect(host, port, security): what the app gives every account
// session and IDLE watcher.
extern const TransportFactory defaultTransportFactory;

}  // namespace corvane
