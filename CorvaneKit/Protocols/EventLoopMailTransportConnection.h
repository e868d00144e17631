#pragma once
// The reader here is the connection's inbound handler (InboundBridgeHandler): it fills the
// InboundQueue.
// The inside of an EventLoopMailTransport, shared with the certificate inspector: the socket, the
// TLS stream once TLS is in place, and the reader that feeds the InboundQueue. Everything here
// runs on the connection's strand. Not for other code.
#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Protocols/EventLoopMailTransport.h"
#include "Support/Strand.h"

namespace corvane {

struct EventLoopMailTransport::Connection : std::enable_shared_from_this<Connection> {
    enum class Handshake { none, pending, done, failed };
    using HandlerMaker = std::function<std::expected<TLSClientHandler, TransportError>()>;

    explicit Connection(Strand strand);
    ~Connection();

    Strand strand;
    asio::ip::tcp::socket socket;
    // Declared before `tls`: its verifier must outlive the SSL object.
    std::optional<TLSClientHandler> handler;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls;
    std::shared_ptr<InboundQueue> queue;
    std::shared_ptr<TLSVerificationCapture> capture;

    // Times the TLS handshake when handshakeTimeout is set: a server that goes quiet in the middle
    // of it ends the connection with MailError::Timeout then, whoever waits for it.
    Clock* clock = nullptr;
    std::optional<Clock::Duration> handshakeTimeout;

    bool readerRunning = false;
    bool stopReader = false;
    // The connection is over: closed by us, by the server, or failed. Never cleared.
    bool ended = false;
    Handshake handshake = Handshake::none;
    std::optional<TransportError> handshakeError;
    // Timers used as events: cancel() wakes whoever waits.
    asio::steady_timer handshakeEvent;
    asio::steady_timer readerStoppedEvent;
    // Wakes a reader that holds back while the queue is full.
    asio::steady_timer roomEvent;
    // Called once when the connection ends.
    std::function<void()> onEnd;

    // Plain or TLS set-up after a successful TCP connect, then the reader.
    static asio::awaitable<std::expected<void, TransportError>> begin(std::shared_ptr<Connection> self,
                                                                      std::string host, int port,
                                                                      ConnectionSecurity security);
    // Stops the plain reader, takes what was received and not read (refused when refusePlaintext,
    // discarded otherwise), then puts TLS in place and starts the handshake in the background,
    // bounded by `handshakeTimeout` when one is given (on `clock`, which must be set then).
    static asio::awaitable<std::expected<void, TransportError>> startTLS(std::shared_ptr<Connection> self,
                                                                         HandlerMaker makeHandler,
                                                                         bool refusePlaintext,
                                                                         std::function<void()> onEnd,
                                                                         std::optional<Clock::Duration> handshakeTimeout);
    // After the handshake when TLS is on; fails with the handshake's error when it failed.
    static asio::awaitable<std::expected<void, TransportError>> write(std::shared_ptr<Connection> self,
                                                                      std::string bytes);
    static asio::awaitable<std::expected<void, TransportError>> closeConnection(
        std::shared_ptr<Connection> self);

    void startReader();
    // Reads into the queue while it has room; while it is full the bytes stay in the socket.
    static asio::awaitable<void> readLoop(std::shared_ptr<Connection> self);
    static asio::awaitable<void> handshakeTimer(std::shared_ptr<Connection> self, Clock::Duration timeout);
    // The queue's onRoom: wakes the reader on the strand, without keeping the connection alive.
    std::function<void()> roomNotifier();
    asio::awaitable<void> stopReading();
    std::string takeUnreadBytes();
    std::expected<void, TransportError> installTLS(TLSClientHandler made);
    TransportError handshakeFailure(const std::error_code& error) const;
    void finishHandshake(std::optional<TransportError> failure);
    // Stores the failure (if any), closes the socket and marks the queue closed; once.
    void end(std::optional<TransportError> failure);
};

}  // namespace corvane
