// SMTPClient's sign-in: SASL PLAIN or LOGIN with a password, XOAUTH2 with an access token.
// Secrets never reach the log hook: their lines are logged in a redacted form.
#include <algorithm>
#include <string_view>
#include <utility>

#include "Protocols/LoginRefusal.h"
#include "Protocols/SMTPClient.h"
#include "Protocols/XOAUTH2.h"
#include "Support/Base64Strict.h"

namespace corvane {

namespace {

// Compares exactly, so the name has to be given in capitals, as authMechanisms() returns them.
bool contains(const std::vector<std::string>& mechanisms, std::string_view name) {
    return std::find(mechanisms.begin(), mechanisms.end(), name) != mechanisms.end();
}

std::string joined(const std::vector<std::string>& mechanisms) {
    std::string out;
    for (const auto& mechanism : mechanisms) {
        if (!out.empty()) out += ", ";
        out += mechanism;
    }
    return out;
}

std::string codeAndText(const SMTPReply& reply) { return std::to_string(reply.code) + " " + reply.text(); }

}  // namespace

// Relies on command() having stored the code and text, such as "535 " and the server's words, as
// the response: that string is both classified and passed into the resulting error.
TransportError SMTPClient::refusal(const TransportError& error) {
    const auto* mail = error.as<MailError>();
    const auto* failed = mail != nullptr ? mail->as<MailError::CommandFailed>() : nullptr;
    if (failed == nullptr) return error;  // a lost connection or a bad reply is no refusal
    return LoginRefusal::classifySmtpReply(failed->response).mailError(failed->response);
}

SMTPClient::Result<void> SMTPClient::authenticate(std::string username, std::string password) {
    const auto mechanisms = authMechanisms();
    // An empty list is what remains after HELO, which clears the extensions; PLAIN is then tried
    // without having been announced.
    if (mechanisms.empty() || contains(mechanisms, "PLAIN")) {
        std::string message;
        message.reserve(username.size() + password.size() + 2);
        // PLAIN's layout is an authorization identity, NUL, user name, NUL, password. The first
        // part is left empty, so "ann" with "pw" makes 7 bytes, the 2 in reserve() being the NULs.
        message += '\0';
        message += username;
        message += '\0';
        message += password;
        // Base64 also hides the NULs from command(), which would refuse them. It is trivially
        // decoded, so the line still needs its redacted form.
        auto signingIn = command("AUTH PLAIN " + Base64Strict::encode(message), CodeRange{235, 235},
                                 std::string("AUTH PLAIN ****"));
        auto signedIn = co_await std::move(signingIn);
        if (!signedIn) co_return std::unexpected(refusal(signedIn.error()));
        co_return std::expected<void, TransportError>();
    }
    if (contains(mechanisms, "LOGIN")) {
        // LOGIN is a fixed exchange: a 334 asks for the user name, a second 334 for the password,
        // and only 235 means signed in. The wording of the prompts isn't looked at.
        auto starting = command("AUTH LOGIN", CodeRange{334, 334});
        auto started = co_await std::move(starting);
        if (!started) co_return std::unexpected(refusal(started.error()));
        auto naming = command(Base64Strict::encode(username), CodeRange{334, 334}, std::string("<username>"));
        auto named = co_await std::move(naming);
        if (!named) co_return std::unexpected(refusal(named.error()));
        auto proving = command(Base64Strict::encode(password), CodeRange{235, 235}, std::string("<password>"));
        auto proven = co_await std::move(proving);
        if (!proven) co_return std::unexpected(refusal(proven.error()));
        co_return std::expected<void, TransportError>();
    }
    // Reached when mechanisms are announced but neither PLAIN nor LOGIN is among them, as with
    // XOAUTH2 alone. No sign-in command has gone out by then.
    co_return std::unexpected(TransportError(
        MailError::authenticationFailed("Server offers no supported mechanism (" + joined(mechanisms) + ")")));
}

SMTPClient::Result<void> SMTPClient::authenticateXOAuth2(std::string username, std::string accessToken) {
    const auto mechanisms = authMechanisms();
    // Only a list that lacks XOAUTH2 rules it out; with no list at all the sign-in is still tried.
    if (!mechanisms.empty() && !contains(mechanisms, "XOAUTH2")) {
        co_return std::unexpected(TransportError(MailError::authenticationFailed(
            "The SMTP server doesn't offer XOAUTH2 sign-in (" + joined(mechanisms) + ").")));
    }
    const std::string response = XOAUTH2::initialResponse(username, accessToken);

    // The token waits for the 334, so a server that refuses the mechanism never receives it.
    auto starting = command("AUTH XOAUTH2", CodeRange{334, 334});
    auto started = co_await std::move(starting);
    if (!started) co_return std::unexpected(refusal(started.error()));

    // Logged by hand, because the token bypasses command(). That function would turn a 334 into
    // CommandFailed, whereas here it has to be answered.
    logLine("<token>");
    auto sending = transport_->send(response + "\r\n");
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(sent.error());

    auto reading = readReply();
    auto reply = co_await std::move(reading);
    if (!reply) co_return std::unexpected(reply.error());
    if (reply->code == 235) co_return std::expected<void, TransportError>();
    if (reply->code == 334) {
        // An error challenge: the server wants an empty line before its final refusal.
        const auto challenge = XOAUTH2::ServerError::fromChallenge(reply->text());
        // The challenge was parsed before this point, as the reply that follows is a separate one
        // and may not repeat the reason.
        auto acknowledging = transport_->send("\r\n");
        auto acknowledged = co_await std::move(acknowledging);
        if (!acknowledged) co_return std::unexpected(acknowledged.error());
        auto finishing = readReply();
        auto finalReply = co_await std::move(finishing);
        if (!finalReply) co_return std::unexpected(finalReply.error());
        if (finalReply->code == 235) co_return std::expected<void, TransportError>();
        // A 4xx code is a passing condition, so it isn't reported as a failed sign-in even though
        // a challenge came before it.
        if (finalReply->code >= 400 && finalReply->code <= 499) {
            co_return std::unexpected(TransportError(MailError::temporarilyRefused(codeAndText(*finalReply))));
        }
        // A challenge that could be parsed puts its message in front, followed by the final code
        // and text; otherwise the final reply stands alone.
        const std::string text = challenge ? challenge->message() + " " + codeAndText(*finalReply)
                                           : codeAndText(*finalReply);
        co_return std::unexpected(TransportError(MailError::authenticationFailed(text)));
    }
    // The same split for a refusal without a challenge: 454 is reported as temporary, 535 as a
    // failed sign-in.
    if (reply->code >= 400 && reply->code <= 499) {
        co_return std::unexpected(TransportError(MailError::temporarilyRefused(codeAndText(*reply))));
    }
    co_return std::unexpected(TransportError(MailError::authenticationFailed(codeAndText(*reply))));
}

}  // namespace corvane
