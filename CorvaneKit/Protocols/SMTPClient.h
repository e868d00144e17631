#pragma once
// Submits one message over one connection: greeting, EHLO (or HELO), STARTTLS when the account
// asks for it, sign-in (PLAIN, LOGIN or XOAUTH2), the envelope and the message data. It speaks
// through an already connected MailTransport and has no retry, reconnect or time-out logic of its
// own: time-outs are the transport's read time-out, retries are the caller's.
//
// Every operation fails with a TransportError: the client's own failures are its MailError case,
// the transport's errors pass through unchanged. One task at a time; after a failure the client is
// not reused.
#include <asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/ConnectionSecurity.h"
#include "Protocols/MailTransport.h"
#include "Protocols/SMTPReply.h"
#include "Protocols/SMTPReplyReader.h"
#include "Protocols/TransportError.h"

namespace corvane {

class SMTPClient {
public:
    template <class T>
    using Result = asio::awaitable<std::expected<T, TransportError>>;

    // Receives one line per command sent: "C: " and the command, or its redacted form for the
    // sign-in lines. Replies and message data are never passed.
    using LogHook = std::function<void(const std::string& line)>;

    // The reply codes a command accepts, both ends included.
    struct CodeRange {
        int lowest = 0;
        int highest = 0;
        constexpr bool contains(int code) const { return code >= lowest && code <= highest; }
    };

    explicit SMTPClient(std::shared_ptr<MailTransport> transport);

    // The next complete reply; MailError::ConnectionClosed when the server ends the connection
    // first.
    Result<SMTPReply> readReply();

    // Sends `text` with CR LF and reads the reply; a code outside `accepted` fails with
    // MailError::CommandFailed naming `redacted` when given, else the text. Text holding CR, LF or
    // NUL is refused before anything is sent, so no argument can end a command early.
    Result<SMTPReply> command(std::string text, CodeRange accepted,
                              std::optional<std::string> redacted = std::nullopt);

    // EHLO, falling back to HELO when EHLO is refused; fills extensions().
    Result<void> ehlo(std::string clientName);

    // True when an announced extension line is `keyword` or begins with it and a space (letter
    // case aside).
    bool supports(std::string_view keyword) const;
    // The SASL mechanisms of the first AUTH line announced, upper-cased.
    std::vector<std::string> authMechanisms() const;

    // Reads the greeting, says EHLO, upgrades with STARTTLS for `startTLS` security and signs in
    // when `username` is not empty (XOAUTH2 when `secretIsOAuthToken`, else PLAIN or LOGIN).
    // Whether `none` is allowed for the host is the caller's decision.
    Result<void> open(std::string host, ConnectionSecurity security, std::string username,
                      std::string secret, bool secretIsOAuthToken, std::string clientName);

    // Checks every address, then MAIL FROM, RCPT TO for each recipient, DATA and the message.
    // Address problems fail before any command goes out ("... Nothing was sent.").
    Result<void> send(std::string sender, std::vector<std::string> recipients, std::string message);

    // QUIT (its failure ignored), then closes the transport; fails only when the close fails.
    Result<void> quit();

    // Password sign-in: PLAIN when announced or when nothing is announced, else LOGIN.
    Result<void> authenticate(std::string username, std::string password);
    // Token sign-in with XOAUTH2.
    Result<void> authenticateXOAuth2(std::string username, std::string accessToken);

    // The message as sent after DATA: CR LF line ends, leading dots doubled, ended by ".\r\n".
    static std::string dotStuffed(std::string_view message);

    // The extension lines of the last successful EHLO reply (all lines after the first); empty
    // after HELO.
    const std::vector<std::string>& extensions() const { return extensions_; }
    // True once the message data was handed to the transport, before the final reply is read:
    // a later failure may then have delivered the message anyway.
    bool messageDataSent() const { return messageDataSent_; }

    const LogHook& log() const { return log_; }
    void setLog(LogHook hook) { log_ = std::move(hook); }

    const std::shared_ptr<MailTransport>& transport() const { return transport_; }
    const SMTPReplyReader& reader() const { return reader_; }

private:
    void logLine(const std::string& text) const;
    // A failed password step turned into a refusal by what the reply says.
    static TransportError refusal(const TransportError& error);

    std::shared_ptr<MailTransport> transport_;
    SMTPReplyReader reader_;
    std::vector<std::string> extensions_;
    LogHook log_;
    bool messageDataSent_ = false;
};

}  // namespace corvane
