/*
 * Obtains a server's certificate by connecting in plain, asking for TLS in the mail protocol where
 * needed, and starting a handshake with an inspecting handler. fetchReport picks the dialogue,
 * fetch runs connect, dialogue and capture in that order, and capture waits on a shared one-shot
 * slot. The handler's report, the end of the connection and a timer can each complete that slot.
 * The connection is closed in the background once the slot has an outcome or a step after
 * connecting fails.
 */
#include "Protocols/TLSCertificateInspector.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>
#include <utility>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/EventLoopMailTransportConnection.h"
#include "Protocols/OneShotResult.h"
#include "Protocols/StrandTimer.h"
#include "Protocols/TLSClientHandler.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using Connection = EventLoopMailTransport::Connection;
using Outcome = std::expected<std::optional<TLSCertificateReport>, TransportError>;
using Slot = OneShotResult<Outcome>;

// A server that sends this much without a line feed is not speaking the protocol.
constexpr std::size_t kLineLimit = 64001;

// A function-local static is built on first use, safely across threads, and lives until the
// program ends, so coroutines may keep a reference to it.
SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

// Turns chunks into lines. Bytes behind a line feed wait in buffer_ for the next call, so one
// reader must serve a whole exchange; a second one would miss them. The transport must outlive the
// reader.
class LineReader {
public:
    explicit LineReader(MailTransport& transport) : transport_(transport) {}

    // The next line without its line feed, decoded as UTF-8 (invalid sequences replaced) and
    // trimmed of white space and line ends.
    asio::awaitable<std::expected<std::string, TransportError>> next() {
        for (;;) {
            // The buffer is searched before receiving, because one chunk may bring several lines
            // and waiting for more bytes could then stall.
            if (const auto feed = buffer_.find('\n'); feed != std::string::npos) {
                const std::string line = text::repairUtf8(std::string_view(buffer_).substr(0, feed));
                buffer_.erase(0, feed + 1);
                co_return std::string(text::trimWhitespaceAndNewlines(line));
            }
            auto chunk = co_await transport_.receive();
            if (!chunk) co_return std::unexpected(chunk.error());
            // An empty chunk is taken as the end of the connection; a partial line still in the
            // buffer is not returned.
            if (chunk->empty()) co_return std::unexpected(TransportError(MailError::connectionClosed()));
            buffer_ += *chunk;
            // The whole buffer counts, measured before the next search: 64000 bytes pass, 64001
            // fail.
            if (buffer_.size() >= kLineLimit)
                co_return std::unexpected(TransportError(MailError::protocolError("Line too long")));
        }
    }

private:
    MailTransport& transport_;
    std::string buffer_;
};

// "250-SIZE" continues, while "250 OK" and a bare "250" end the reply. The size test keeps index 3
// in range.
bool continuesReply(const std::string& line) { return line.size() > 3 && line[3] == '-'; }

asio::awaitable<std::expected<void, TransportError>> imapExchange(MailTransport& transport,
                                                                  LineReader& lines) {
    // The greeting's content is not examined; it is read so that the command goes out after it.
    auto greeting = co_await lines.next();
    if (!greeting) co_return std::unexpected(greeting.error());
    const std::string command = "m5 STARTTLS\r\n";
    auto sent = co_await transport.send(command);
    if (!sent) co_return sent;
    for (;;) {
        auto line = co_await lines.next();
        if (!line) co_return std::unexpected(line.error());
        // Lines without the command's tag are skipped. The tag must match as sent, but the status
        // may be in either case: "m5 ok begin" succeeds, and "m5 NO" or "m5 BAD" means TLS is
        // unavailable.
        if (!line->starts_with("m5 ")) continue;
        if (text::uppercased(*line).starts_with("M5 OK")) co_return std::expected<void, TransportError>{};
        co_return std::unexpected(TransportError(MailError::tlsUnavailable()));
    }
}

// Reads one SMTP reply, continuation lines included; the code is not looked at.
asio::awaitable<std::expected<void, TransportError>> skipReply(LineReader& lines) {
    for (;;) {
        auto line = co_await lines.next();
        if (!line) co_return std::unexpected(line.error());
        if (!continuesReply(*line)) co_return std::expected<void, TransportError>{};
    }
}

asio::awaitable<std::expected<void, TransportError>> smtpExchange(MailTransport& transport,
                                                                  LineReader& lines) {
    // The greeting and the EHLO reply must be read to their last lines, or a leftover line would
    // be taken for the answer to STARTTLS.
    auto greeting = co_await skipReply(lines);
    if (!greeting) co_return greeting;
    const std::string ehlo = std::string("EHLO ") + TLSCertificateInspector::clientName + "\r\n";
    auto sent = co_await transport.send(ehlo);
    if (!sent) co_return sent;
    // The extensions are not searched for STARTTLS; the server's answer to the command itself
    // decides.
    auto extensions = co_await skipReply(lines);
    if (!extensions) co_return extensions;
    const std::string starttls = "STARTTLS\r\n";
    sent = co_await transport.send(starttls);
    if (!sent) co_return sent;
    auto answer = co_await lines.next();
    if (!answer) co_return std::unexpected(answer.error());
    if (!answer->starts_with("220")) co_return std::unexpected(TransportError(MailError::tlsUnavailable()));
    co_return std::expected<void, TransportError>{};
}

// The caller doesn't wait for the close, and its result is dropped.
void closeInBackground(const std::shared_ptr<Connection>& connection) {
    asio::co_spawn(connection->strand, Connection::closeConnection(connection), asio::detached);
}

asio::awaitable<void> failAfter(std::shared_ptr<Slot> slot, Clock& clock, Clock::Duration timeout) {
    const std::error_code error = co_await clock.sleep(timeout);
    // A sleep that ends with an error, as after a cancellation, must not be reported as a
    // time-out.
    if (!error) slot->complete(std::unexpected(TransportError(MailError::timeout())));
}

asio::awaitable<std::expected<TLSCertificateReport, TransportError>> capture(
    EventLoopMailTransport& transport, std::string host, int port, Clock& clock, Clock::Duration timeout) {
    const auto connection = transport.connection();
    // Shared ownership is needed because the handler's callback, onEnd and the timer may still
    // hold the slot after this coroutine has returned.
    auto slot = std::make_shared<Slot>();
    Connection::HandlerMaker makeHandler = [host, port, slot] {
        return TLSClientHandler::inspecting(host, port, [slot](std::optional<TLSCertificateReport> report) {
            slot->complete(std::move(report));
        });
    };
    std::function<void()> onEnd = [slot] {
        slot->complete(std::unexpected(TransportError(MailError::connectionClosed())));
    };
    // Whatever the server sent after its STARTTLS answer is discarded, not held against it.
    // The wait below bounds the handshake.
    const std::optional<Clock::Duration> handshakeTimeout;
    auto starting =
        Connection::startTLS(connection, std::move(makeHandler), false, std::move(onEnd), handshakeTimeout);
    // The start runs on the connection's strand, as its state requires, and this coroutine resumes
    // with the result.
    auto started = co_await asio::co_spawn(connection->strand, std::move(starting), asio::use_awaitable);
    if (!started) {
        closeInBackground(connection);
        // A connection that was gone before TLS could start is reported like one that ends during
        // the wait, so callers see one error for both.
        if (const auto* code = started.error().as<std::error_code>();
            code && *code == asio::error::not_connected) {
            co_return std::unexpected(TransportError(MailError::connectionClosed()));
        }
        co_return std::unexpected(started.error());
    }
    // The timer starts only once TLS has, so the time spent connecting and on the dialogue is not
    // taken from this wait. With a timeout of 10 seconds the whole fetch can therefore last longer
    // than 10.
    const auto timer = StrandTimer::start(connection->strand, failAfter(slot, clock, timeout));
    auto outcome = co_await slot->wait();
    // Without the stop, the timer's coroutine would sleep on to its deadline, still using the
    // caller's clock.
    timer->stop();
    closeInBackground(connection);
    if (!outcome) co_return std::unexpected(outcome.error());
    // Two levels are told apart here: the outer one says whether the wait failed, the inner one
    // whether the handler could supply a report.
    if (!*outcome) {
        co_return std::unexpected(
            TransportError(MailError::protocolError("The server sent no readable certificate.")));
    }
    co_return std::move(**outcome);
}

// fetchReport is no coroutine itself, so an immediate failure has to be wrapped in one to fit its
// return type.
asio::awaitable<std::expected<TLSCertificateReport, TransportError>> refuse(TransportError error) {
    co_return std::unexpected(std::move(error));
}

// Connects plainly, runs the STARTTLS exchange when there is one, and captures the certificate.
asio::awaitable<std::expected<TLSCertificateReport, TransportError>> fetch(
    std::string host, int port, std::optional<TLSCertificateInspector::MailProtocol> startTLS,
    Clock::Duration timeout, Clock& clock) {
    // Plain even for accounts that use TLS from the first byte: capture must start the handshake
    // itself, with the inspecting handler.
    const ConnectionSecurity plain = ConnectionSecurity::none;
    auto connecting = EventLoopMailTransport::connect(host, port, plain, timeout, timeout, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) co_return std::unexpected(connected.error());
    // The reference stays usable because `connected`, which holds the transport, lives in this
    // coroutine's frame until capture has finished.
    EventLoopMailTransport& transport = **connected;
    if (startTLS) {
        auto exchanging = TLSCertificateInspector::askForTLS(transport, *startTLS);
        auto exchanged = co_await std::move(exchanging);
        if (!exchanged) {
            // Nothing after this point would close the connection, so a failed exchange does it
            // here.
            closeInBackground(transport.connection());
            co_return std::unexpected(exchanged.error());
        }
    }
    auto capturing = capture(transport, host, port, clock, timeout);
    co_return co_await std::move(capturing);
}

}  // namespace

asio::awaitable<std::expected<void, TransportError>> TLSCertificateInspector::askForTLS(MailTransport& transport,
                                                                                    MailProtocol protocol) {
    // The reader ends with this call, and bytes it buffered behind the server's answer go with it.
    LineReader lines(transport);
    if (protocol == MailProtocol::imap) co_return co_await imapExchange(transport, lines);
    co_return co_await smtpExchange(transport, lines);
}

TLSCertificateInspector::MailProtocol TLSCertificateInspector::protocolForPort(int port) {
    switch (port) {
        case 143:
        case 993:
        case 1143:
        case 1993:
            return MailProtocol::imap;
        default:
            return MailProtocol::smtp;
    }
}

asio::awaitable<std::expected<TLSCertificateReport, TransportError>> TLSCertificateInspector::fetchReport(
    std::string host, int port, ConnectionSecurity security, std::optional<MailProtocol> protocol,
    Clock::Duration timeout, Clock& clock) {
    if (security == ConnectionSecurity::none) return refuse(TransportError(MailError::tlsUnavailable()));
    std::optional<MailProtocol> dialogue;
    // A protocol given by the caller wins over the port. Without one, port 143 leads to the IMAP
    // dialogue and 587 to SMTP. With security other than startTLS the dialogue stays empty and the
    // handshake directly follows the connect.
    if (security == ConnectionSecurity::startTLS) dialogue = protocol.value_or(protocolForPort(port));
    return fetch(std::move(host), port, dialogue, timeout, clock);
}

asio::awaitable<std::expected<TLSCertificateReport, TransportError>> TLSCertificateInspector::fetchReport(
    std::string host, int port, ConnectionSecurity security, std::optional<MailProtocol> protocol,
    Clock::Duration timeout) {
    auto fetching = fetchReport(std::move(host), port, security, protocol, timeout, systemClock());
    co_return co_await std::move(fetching);
}

}  // namespace corvane
