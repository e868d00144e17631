#pragma once
// The byte pipe under the IMAP and SMTP clients: one connection to a mail server, encrypted with
// TLS from the first byte or plain and upgraded later by STARTTLS. The clients see it only
// through these interfaces; sessions get their transports from a factory.
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "Accounts/ConnectionSecurity.h"
#include "Protocols/TransportError.h"

namespace corvane {

// Meant for one task at a time: in particular only one receive() may be waiting.
class MailTransport {
public:
    virtual ~MailTransport() = default;

    // Writes the bytes and returns when the write has completed (an empty string still makes one
    // empty write).
    virtual asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) = 0;
    // The next chunk as it was received, or an empty string once the connection has ended.
    virtual asio::awaitable<std::expected<std::string, TransportError>> receive() = 0;
    // Puts TLS under the connection after the protocol's STARTTLS exchange; `host` is the name
    // the certificate must match and the server name sent.
    virtual asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) = 0;
    // Closes the connection and waits for it; fails when it was closed already.
    virtual asio::awaitable<std::expected<void, TransportError>> close() = 0;
};

// A transport whose read time-out can be changed between reads.
class ReadTimeoutAdjustable {
public:
    virtual ~ReadTimeoutAdjustable() = default;
    // Seconds.
    virtual double readTimeout() const = 0;
    // Seconds; values below 1 (and NaN) become 1. Applies to waits that begin afterwards.
    virtual void setReadTimeout(double seconds) = 0;
};

// Host, port and security in; a connected transport out. The port is the account's number as
// stored, unchecked: a factory refuses one outside 1-65535 rather than narrowing it.
using TransportFactory =
    std::function<asio::awaitable<std::expected<std::shared_ptr<MailTransport>, TransportError>>(
        std::string host, std::int64_t port, ConnectionSecurity security)>;

}  // namespace corvane
