/*
 * Runs an SMTP session in which each command is answered before the next one goes out. command()
 * sends a line, and readReply() assembles the answer in reader_ from the chunks the transport
 * delivers. open() comes first: it consumes the greeting and lets ehlo() fill extensions_, which
 * supports() and the choice of sign-in then read. send() and quit() follow on the same connection.
 * A failed step in open() or send() returns at once without resetting the session.
 */
#include "Protocols/SMTPClient.h"

#include <string_view>
#include <utility>

#include "MIME/EnvelopeAddress.h"
#include "Protocols/LineBreakOrNul.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string codeAndText(const SMTPReply& reply) { return std::to_string(reply.code) + " " + reply.text(); }

// Tells a reply with an unaccepted code, which command() reports as CommandFailed, from failures
// where no usable reply came back.
bool isCommandFailed(const TransportError& error) {
    const auto* mail = error.as<MailError>();
    return mail != nullptr && mail->is<MailError::CommandFailed>();
}

}  // namespace

SMTPClient::SMTPClient(std::shared_ptr<MailTransport> transport) : transport_(std::move(transport)) {}

void SMTPClient::logLine(const std::string& text) const {
    if (log_) log_("C: " + text);
}

SMTPClient::Result<SMTPReply> SMTPClient::readReply() {
    for (;;) {
        // The reader is asked before the transport, because an earlier chunk may already hold the
        // next reply; receiving first could wait for bytes that have long arrived.
        auto next = reader_.nextReply();
        if (!next) co_return std::unexpected(TransportError(next.error()));
        if (next->has_value()) co_return std::move(**next);
        auto receiving = transport_->receive();
        auto chunk = co_await std::move(receiving);
        if (!chunk) co_return std::unexpected(chunk.error());
        // An empty chunk is taken as the end of the stream. Without this check the loop would go
        // on asking for a reply that can't be completed.
        if (chunk->empty()) co_return std::unexpected(TransportError(MailError::connectionClosed()));
        reader_.append(*chunk);
    }
}

SMTPClient::Result<SMTPReply> SMTPClient::command(std::string text, CodeRange accepted,
                                                  std::optional<std::string> redacted) {
    // A line break or NUL would let the rest of the text run as a command of its own.
    if (holdsLineBreakOrNul(text)) {
        co_return std::unexpected(TransportError(MailError::protocolError(
            "A command to the SMTP server contained a line break or a NUL byte. Nothing was sent.")));
    }
    // The redacted form replaces the text in the log and also in the CommandFailed error below, so
    // a secret stays out of both. The reference outlives the awaits because both parameters live
    // in the coroutine frame.
    const std::string& logged = redacted ? *redacted : text;
    logLine(logged);
    auto sending = transport_->send(text + "\r\n");
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(sent.error());
    auto reading = readReply();
    auto reply = co_await std::move(reading);
    if (!reply) co_return std::unexpected(reply.error());
    // With 250 to 251 accepted, a 251 is returned as the reply, while a 550 becomes CommandFailed
    // carrying the command and "550 " plus the reply's text.
    if (accepted.contains(reply->code)) co_return std::move(*reply);
    co_return std::unexpected(TransportError(MailError::commandFailed(logged, codeAndText(*reply))));
}

SMTPClient::Result<void> SMTPClient::ehlo(std::string clientName) {
    auto greeting = command("EHLO " + clientName, CodeRange{200, 299});
    auto reply = co_await std::move(greeting);
    if (reply) {
        // Replaced rather than added to, so that what was announced before STARTTLS doesn't
        // outlast the second EHLO.
        extensions_.clear();
        // The first line is the server's own introduction, not an extension. A reply of one line
        // leaves the list empty.
        if (reply->lines.size() > 1) extensions_.assign(reply->lines.begin() + 1, reply->lines.end());
        co_return std::expected<void, TransportError>();
    }
    // Only a refusal of EHLO means an old server; a lost connection is not retried.
    if (!isCommandFailed(reply.error())) co_return std::unexpected(reply.error());
    auto fallback = command("HELO " + clientName, CodeRange{200, 299});
    auto helo = co_await std::move(fallback);
    if (!helo) co_return std::unexpected(helo.error());
    extensions_.clear();
    co_return std::expected<void, TransportError>();
}

bool SMTPClient::supports(std::string_view keyword) const {
    const std::string wanted = text::uppercased(keyword);
    for (const auto& line : extensions_) {
        const std::string upper = text::uppercased(line);
        if (upper == wanted) return true;
        // The space keeps a keyword from matching a longer one: for SIZE, the line "SIZE 1000"
        // matches and "SIZELIMIT" doesn't.
        if (upper.size() > wanted.size() && upper.starts_with(wanted) && upper[wanted.size()] == ' ') return true;
    }
    return false;
}

std::vector<std::string> SMTPClient::authMechanisms() const {
    for (const auto& line : extensions_) {
        const std::string upper = text::uppercased(line);
        // Both prefixes are five characters long, which is what substr(5) below relies on. "AUTH
        // PLAIN LOGIN" gives PLAIN and LOGIN, and later AUTH lines are not looked at.
        if (!upper.starts_with("AUTH ") && !upper.starts_with("AUTH=")) continue;
        std::vector<std::string> mechanisms;
        for (const auto piece : text::nonEmptyPieces(std::string_view(upper).substr(5), ' ')) {
            mechanisms.emplace_back(piece);
        }
        return mechanisms;
    }
    return {};
}

SMTPClient::Result<void> SMTPClient::open(std::string host, ConnectionSecurity security, std::string username,
                                          std::string secret, bool secretIsOAuthToken, std::string clientName) {
    // The server speaks first. Left unread, its greeting would be mistaken for the reply to EHLO.
    auto reading = readReply();
    auto greeting = co_await std::move(reading);
    if (!greeting) co_return std::unexpected(greeting.error());
    if (greeting->code != 220) {
        co_return std::unexpected(TransportError(MailError::protocolError("SMTP greeting: " + codeAndText(*greeting))));
    }
    auto introducing = ehlo(clientName);
    auto introduced = co_await std::move(introducing);
    if (!introduced) co_return std::unexpected(introduced.error());

    if (security == ConnectionSecurity::startTLS) {
        // A server that doesn't announce STARTTLS ends the attempt here, before the user name or
        // secret could go out unencrypted.
        if (!supports("STARTTLS")) co_return std::unexpected(TransportError(MailError::tlsUnavailable()));
        auto asking = command("STARTTLS", CodeRange{220, 220});
        auto ready = co_await std::move(asking);
        if (!ready) co_return std::unexpected(ready.error());
        // Anything the server sent after its go-ahead arrived unprotected and could be an
        // attacker's answer to our first encrypted command.
        if (!reader_.buffer().empty() || !reader_.pendingLines().empty()) {
            auto closing = transport_->close();
            auto closed = co_await std::move(closing);
            (void)closed;
            co_return std::unexpected(TransportError(MailError::plaintextAfterSTARTTLS()));
        }
        // Runs only after the 220 was read and the reader was found empty, so the next bytes on
        // the connection belong to the TLS handshake.
        auto upgrading = transport_->upgradeToTLS(host);
        auto upgraded = co_await std::move(upgrading);
        if (!upgraded) co_return std::unexpected(upgraded.error());
        // EHLO is repeated because the first list arrived unprotected, and a server may announce
        // other sign-in mechanisms once the connection is encrypted.
        auto again = ehlo(clientName);
        auto secured = co_await std::move(again);
        if (!secured) co_return std::unexpected(secured.error());
    }

    if (username.empty()) co_return std::expected<void, TransportError>();
    if (secretIsOAuthToken) {
        auto signingIn = authenticateXOAuth2(std::move(username), std::move(secret));
        auto signedIn = co_await std::move(signingIn);
        co_return signedIn;
    }
    auto signingIn = authenticate(std::move(username), std::move(secret));
    auto signedIn = co_await std::move(signingIn);
    co_return signedIn;
}

SMTPClient::Result<void> SMTPClient::send(std::string sender, std::vector<std::string> recipients,
                                          std::string message) {
    if (recipients.empty()) co_return std::unexpected(TransportError(MailError::protocolError("No recipients")));
    if (auto valid = EnvelopeAddress::validate(sender, "sender"); !valid) {
        co_return std::unexpected(TransportError(valid.error()));
    }
    // All recipients are checked before MAIL FROM, so a bad last address can't leave a half-given
    // envelope on the server.
    for (const auto& recipient : recipients) {
        if (const auto problem = EnvelopeAddress::problem(recipient)) {
            co_return std::unexpected(TransportError(MailError::protocolError(
                "The recipient address “" + EnvelopeAddress::displayForm(recipient) + "” " +
                std::string(EnvelopeAddress::phrase(*problem)) + ". Nothing was sent.")));
        }
    }

    auto from = command("MAIL FROM:<" + sender + ">", CodeRange{200, 299});
    auto fromReply = co_await std::move(from);
    if (!fromReply) co_return std::unexpected(fromReply.error());
    for (const auto& recipient : recipients) {
        // 251 also means accepted: the server will forward the mail. One refused recipient ends
        // the whole send before DATA, so none of the others gets the message either.
        auto to = command("RCPT TO:<" + recipient + ">", CodeRange{250, 251});
        auto toReply = co_await std::move(to);
        if (!toReply) co_return std::unexpected(toReply.error());
    }
    auto data = command("DATA", CodeRange{354, 354});
    auto dataReply = co_await std::move(data);
    if (!dataReply) co_return std::unexpected(dataReply.error());

    // Goes straight to the transport, because command() refuses text with line breaks and would
    // log it.
    auto sending = transport_->send(dotStuffed(message));
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(sent.error());
    // Set after the hand-over and before the reply is awaited, so it stays false when the
    // transport's send fails. Nothing sets it back, so it speaks for the client's whole life.
    messageDataSent_ = true;

    auto reading = readReply();
    auto finalReply = co_await std::move(reading);
    if (!finalReply) co_return std::unexpected(finalReply.error());
    if (finalReply->code != 250) {
        co_return std::unexpected(TransportError(MailError::commandFailed("DATA", codeAndText(*finalReply))));
    }
    co_return std::expected<void, TransportError>();
}

SMTPClient::Result<void> SMTPClient::quit() {
    auto quitting = command("QUIT", CodeRange{200, 299});
    auto answered = co_await std::move(quitting);
    (void)answered;  // the session ends either way
    auto closing = transport_->close();
    auto closed = co_await std::move(closing);
    co_return closed;
}

// Works in one pass, with lineStart telling whether the next byte opens a line: "a\n.b" becomes
// "a\r\n..b\r\n.\r\n". Without the doubling, a line holding a single dot would end the message
// early.
std::string SMTPClient::dotStuffed(std::string_view message) {
    std::string out;
    out.reserve(message.size() + 64);
    bool lineStart = true;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char byte = message[i];
        if (byte == '\r') {
            // Skips the LF of a CR LF pair so that the pair gives one line end; a lone CR gives
            // one as well.
            if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
            out += "\r\n";
            lineStart = true;
        } else if (byte == '\n') {
            out += "\r\n";
            lineStart = true;
        } else if (byte == '.' && lineStart) {
            out += "..";
            lineStart = false;
        } else {
            out += byte;
            lineStart = false;
        }
    }
    // The closing dot must stand on a line of its own. Text already ending in a line break gets no
    // second one, and an empty message becomes just ".\r\n".
    if (!message.empty() && !lineStart) out += "\r\n";
    out += ".\r\n";
    return out;
}

}  // namespace corvane
