#pragma once
// Fetches the certificate a mail server presents, so that the user can see what it sent and
// decide whether to trust it. It trusts nothing and completes no TLS session: it connects
// plainly, performs the protocol's STARTTLS exchange when the account uses STARTTLS, starts a TLS
// handshake whose verification records the presented chain and rejects it, and closes.
#include <asio/awaitable.hpp>

#include <expected>
#include <optional>
#include <string>

#include "Accounts/ConnectionSecurity.h"
#include "Protocols/MailTransport.h"
#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TransportError.h"
#include "Support/Clock.h"

namespace corvane {

class TLSCertificateInspector {
public:
    enum class MailProtocol { imap, smtp };

    // 143, 993, 1143 and 1993 are IMAP; every other port SMTP.
    static MailProtocol protocolForPort(int port);

    // The report of the server's certificate. `timeout` bounds the connect, every line of the
    // STARTTLS exchange and the wait for the certificate once TLS has started. Fails with
    // MailError::TlsUnavailable for security `none` (without connecting) and when the server
    // refuses STARTTLS; with the connect's own failure; MailError::Timeout,
    // MailError::ConnectionClosed, MailError::ProtocolError "Line too long"; and
    // MailError::ProtocolError "The server sent no readable certificate." when the chain is
    // empty or the leaf can't be read. Pass named arguments (see EventLoopMailTransport.h).
    static asio::awaitable<std::expected<TLSCertificateReport, TransportError>> fetchReport(
        std::string host, int port, ConnectionSecurity security, std::optional<MailProtocol> protocol,
        Clock::Duration timeout, Clock& clock);
    // The same on the system clock.
    static asio::awaitable<std::expected<TLSCertificateReport, TransportError>> fetchReport(
        std::string host, int port, ConnectionSecurity security, std::optional<MailProtocol> protocol,
        Clock::Duration timeout);

    // The plain exchange that asks a server for TLS before the handshake: the greeting, then
    // STARTTLS (IMAP) or EHLO and STARTTLS (SMTP) and the answer. A line may be 64 KB at most.
    // Fails with MailError::TlsUnavailable when the server refuses, with the transport's failure,
    // MailError::ConnectionClosed, or MailError::ProtocolError "Line too long".
    static asio::awaitable<std::expected<void, TransportError>> askForTLS(MailTransport& transport,
                                                                         MailProtocol protocol);

    // The name sent with EHLO.
    static constexpr const char* clientName = "corvane.invalid";
};

}  // namespace corvane
