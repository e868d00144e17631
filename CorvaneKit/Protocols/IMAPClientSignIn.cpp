// Greeting, CAPABILITY, STARTTLS and the three sign-in mechanisms (LOGIN, SASL PLAIN, XOAUTH2).
// Secrets travel only in arguments and continuation answers, which never reach the transcript.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientSupport.h"
#include "Protocols/LoginRefusal.h"
#include "Protocols/MailCredential.h"
#include "Protocols/XOAUTH2.h"
#include "Support/Base64Strict.h"

namespace corvane {

using imapclient::failure;

namespace {

// A refused sign-in in the words of LoginRefusal; every other failure unchanged.
IMAPClientError refusal(IMAPClientError error, const std::optional<XOAUTH2::ServerError>& serverError = std::nullopt) {
    const MailError* mail = mailErrorOf(error);
    const auto* failed = mail != nullptr ? mail->as<MailError::CommandFailed>() : nullptr;
    // Only a command the server refused is reworded. Time-outs, closed connections and parse
    // errors go back as they are, so they are not mistaken for a wrong password.
    if (failed == nullptr) return error;
    const std::string& response = failed->response;
    switch (LoginRefusal::classify(response)) {
        case LoginRefusal::temporary:
        case LoginRefusal::webLoginRequired:
            // Neither case proves the password wrong, so the error must not be
            // authenticationFailed.
            return TransportError(MailError::temporarilyRefused(response));
        case LoginRefusal::badCredentials:
        case LoginRefusal::providerBlocked:
            break;
    }
    // The challenge's message goes before the text of the tagged refusal, so both reach the error.
    if (serverError) return TransportError(MailError::authenticationFailed(serverError->message() + " " + response));
    return TransportError(MailError::authenticationFailed(response));
}

}  // namespace

// Must run before any command: the server speaks first, and its greeting would otherwise be read
// as part of a command's answer. Any status except BYE is accepted.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::start() {
    const imapclient::LiteralBound bound(framer_, false);
    // The greeting answers no command, so its deadline is started by hand.
    if (deadline_) deadline_->begin();
    auto reading = readResponse();
    auto greeting = co_await std::move(reading);
    if (!greeting) co_return std::unexpected(std::move(greeting.error()));
    const auto* untagged = greeting->as<UntaggedResponse>();
    const auto* status = untagged != nullptr ? untagged->as<UntaggedResponse::Status>() : nullptr;
    // Reached both for a response that is not untagged and for untagged data that is not a status.
    if (status == nullptr) co_return failure(MailError::protocolError("Bad greeting"));
    if (status->status == IMAPStatus::bye) {
        co_return failure(MailError::protocolError("Server refused connection: " + status->text));
    }
    // The greeting may already list the capabilities in its code, which spares a CAPABILITY
    // command.
    if (status->code) absorbCapabilities(*status->code);
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::set<std::string>>> IMAPClient::capability() {
    auto commanding = command({IMAPArg::raw("CAPABILITY")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    // The set comes from the member, not from this command's result; the caller gets a copy.
    co_return capabilities_;
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::startTLS(std::string host) {
    // Fails rather than going on unencrypted when the server does not offer STARTTLS.
    if (!supports("STARTTLS")) co_return failure(MailError::tlsUnavailable());
    auto commanding = command({IMAPArg::raw("STARTTLS")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    if (!framer_.isEmpty()) {
        // Bytes sent in the clear after the OK could be an attacker's answer to our first
        // encrypted command: never read them, give up the connection.
        auto closing = transport_->close();
        (void)co_await std::move(closing);
        co_return failure(MailError::plaintextAfterSTARTTLS());
    }
    auto upgrading = transport_->upgradeToTLS(std::move(host));
    auto upgraded = co_await std::move(upgrading);
    if (!upgraded) co_return std::unexpected(IMAPClientError(std::move(upgraded.error())));
    // What the server announced before TLS no longer counts and may differ now, LOGINDISABLED for
    // example. The set is cleared before it is asked for again, so no old entry can steer the
    // choice that login makes.
    capabilities_.clear();
    auto refreshing = capability();
    auto refreshed = co_await std::move(refreshing);
    if (!refreshed) co_return std::unexpected(std::move(refreshed.error()));
    co_return Result<void>{};
}

// Capabilities often change with sign-in, so they are asked for again unless the OK carried them,
// as in "CAPABILITY IMAP4rev1 IDLE". If that request fails, the whole sign-in is reported as
// failed, although the server had accepted it.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::afterSignIn(const std::optional<std::string>& code) {
    if (code && imapclient::startsWithUpper(*code, "CAPABILITY ")) co_return Result<void>{};
    auto refreshing = capability();
    auto refreshed = co_await std::move(refreshing);
    if (!refreshed) co_return std::unexpected(std::move(refreshed.error()));
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::login(std::string user, std::string password) {
    // LOGINDISABLED rules out LOGIN whatever else is offered. Otherwise PLAIN is chosen only if it
    // is offered and one of the two values would need a literal; Base64 turns both into a single
    // plain ASCII word.
    const bool usePlain = supports("LOGINDISABLED") ||
                          (supports("AUTH=PLAIN") && (needsLiteral(user) || needsLiteral(password)));
    std::optional<std::string> code;
    if (usePlain) {
        auto authenticating = authenticatePlain(std::move(user), std::move(password));
        auto authenticated = co_await std::move(authenticating);
        // authenticatePlain returns the bare failure, so the refusal is put into words here, as it
        // is for LOGIN below.
        if (!authenticated) co_return std::unexpected(refusal(std::move(authenticated.error())));
        code = std::move(*authenticated);
    } else {
        auto commanding =
            command({IMAPArg::raw("LOGIN"), IMAPArg::astring(std::move(user)), IMAPArg::astring(std::move(password))});
        auto result = co_await std::move(commanding);
        if (!result) co_return std::unexpected(refusal(std::move(result.error())));
        code = std::move(result->code);
    }
    auto finishing = afterSignIn(code);
    co_return co_await std::move(finishing);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::optional<std::string>>> IMAPClient::authenticatePlain(std::string user,
                                                                                              std::string password) {
    std::string message;
    // The two extra bytes are the NUL separators.
    message.reserve(user.size() + password.size() + 2);
    // The part before the first NUL, the identity to act as, stays empty, so the server derives it
    // from the user. User "ann" with password "pw" gives NUL ann NUL pw, 7 bytes, encoded as
    // "AGFubgBwdw==".
    message += '\0';
    message += user;
    message += '\0';
    message += password;
    const std::string encoded = Base64Strict::encode(message);
    std::vector<IMAPArg> arguments;
    ContinuationHandler handler;
    // SASL-IR allows the answer on the command line itself. Without it the server must first send
    // a continuation request, and the handler then replies with the same text, whatever the
    // request says.
    if (supports("SASL-IR")) {
        arguments.push_back(IMAPArg::raw("AUTHENTICATE PLAIN " + encoded));
    } else {
        arguments.push_back(IMAPArg::raw("AUTHENTICATE PLAIN"));
        handler = [encoded](std::string_view) { return encoded; };
    }
    auto commanding = command(std::move(arguments), true, std::move(handler));
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return std::move(result->code);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::authenticateXOAuth2(std::string user, std::string accessToken) {
    const std::string encoded = XOAUTH2::initialResponse(user, accessToken);
    // Touched only by this call's continuation handler.
    struct Exchange {
        bool initialSent = false;
        std::optional<XOAUTH2::ServerError> serverError;
    };
    // Shared because the handler is moved into the command, while serverError is read here after
    // the command has ended.
    auto exchange = std::make_shared<Exchange>();
    std::vector<IMAPArg> arguments;
    if (supports("SASL-IR")) {
        arguments.push_back(IMAPArg::raw("AUTHENTICATE XOAUTH2 " + encoded));
        // With the token already sent, the first continuation can only be the error challenge.
        // Left false, this would make the handler answer that challenge with the token again.
        exchange->initialSent = true;
    } else {
        arguments.push_back(IMAPArg::raw("AUTHENTICATE XOAUTH2"));
    }
    ContinuationHandler handler = [exchange, encoded](std::string_view text) -> std::string {
        // Without SASL-IR the first continuation asks for the token, and only a later one carries
        // an error.
        if (!exchange->initialSent) {
            exchange->initialSent = true;
            return encoded;
        }
        // The server's error challenge; the empty answer lets it finish with its tagged NO.
        if (!exchange->serverError) exchange->serverError = XOAUTH2::ServerError::fromChallenge(text);
        return {};
    };
    auto commanding = command(std::move(arguments), true, std::move(handler));
    auto result = co_await std::move(commanding);
    // The tagged refusal ends the command, but the details came earlier in the challenge, so both
    // are passed on.
    if (!result) co_return std::unexpected(refusal(std::move(result.error()), exchange->serverError));
    auto finishing = afterSignIn(result->code);
    co_return co_await std::move(finishing);
}

// The kind of credential picks the mechanism: a token goes to XOAUTH2, a password to login, which
// still chooses between LOGIN and PLAIN. Both paths end in afterSignIn, so capabilities_ is up to
// date once this succeeds.
[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::authenticate(std::string user, MailCredential credential) {
    if (const auto* token = credential.as<MailCredential::OAuth2>()) {
        auto authenticating = authenticateXOAuth2(std::move(user), token->accessToken);
        co_return co_await std::move(authenticating);
    }
    const auto* password = credential.as<MailCredential::Password>();
    auto signingIn = login(std::move(user), password->password);
    co_return co_await std::move(signingIn);
}

}  // namespace corvane
