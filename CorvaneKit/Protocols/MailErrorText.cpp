/*
 * Chooses the sentence and the short title shown for a failure, going from the most specific
 * explanation to a generic one. Except for parse errors, which have fixed texts, a failure is
 * first offered to NetworkProblem, so a network cause gets the same wording whichever error type
 * carried it. Wrapping types are then opened and passed to the overload for what they hold.
 */
#include "Protocols/MailErrorText.h"

#include <cerrno>
#include <optional>

#include "Protocols/LoginRefusal.h"
#include "Protocols/NetworkProblem.h"
#include "Support/Cancellation.h"

namespace corvane::MailErrorText {

namespace {

std::string titleFor(const NetworkProblem& problem) {
    switch (problem.kind) {
        case NetworkProblem::Kind::certificateUntrusted:
        case NetworkProblem::Kind::certificateWrongHost:
        case NetworkProblem::Kind::tlsFailed:
            return "Security problem";
        case NetworkProblem::Kind::offline:
            return "Offline";
        // Kinds not named above land here, so a newly added one gets this title without a compiler
        // warning.
        default:
            return "Can't connect";
    }
}

}  // namespace

std::string message(const MailError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return problem->message();
    // A refused sign-in reads as words, not as the server's protocol.
    if (auto words = LoginRefusal::inWords(error)) return *words;
    return error.errorDescription();
}

std::string message(const std::error_code& error) {
    if (auto problem = NetworkProblem::fromError(error)) return problem->message();
    // The system's own texts for error codes are not written for users.
    if (isCancellation(error)) return "The operation was cancelled.";
    return "Something went wrong talking to the mail server.";
}

std::string message(const TransportError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return problem->message();
    // Certificate failures and system codes are tried only after NetworkProblem has declined the
    // whole error.
    if (const auto* mail = error.as<MailError>()) return message(*mail);
    if (const auto* certificate = error.as<TLSCertificateError>()) return certificate->description();
    if (const auto* code = error.as<std::error_code>()) return message(*code);
    return "Something went wrong talking to the mail server.";
}

std::string message(const IMAPParseError&) {
    return "The mail server sent a response Corvane couldn't read. The connection was closed; it will reconnect.";
}

std::string message(const IMAPClientError& error) {
    // The overload is chosen by the type held, so each alternative needs a message() of its own.
    return std::visit([](const auto& value) { return message(value); }, error);
}

std::string shortTitle(const MailError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return titleFor(*problem);
    if (error.is<MailError::TemporarilyRefused>()) return "Server busy";
    // Covers wrong passwords and provider blocks alike, since LoginRefusal::mailError() gives both
    // this type.
    if (error.is<MailError::AuthenticationFailed>()) return "Sign-in failed";
    return "Can't sync";
}

std::string shortTitle(const std::error_code& error) {
    if (auto problem = NetworkProblem::fromError(error)) return titleFor(*problem);
    return "Can't sync";
}

std::string shortTitle(const IMAPParseError&) { return "Can't sync"; }

std::string shortTitle(const TransportError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return titleFor(*problem);
    if (const auto* mail = error.as<MailError>()) return shortTitle(*mail);
    // Reached by certificate errors and system codes that NetworkProblem did not recognise.
    return "Can't sync";
}

}  // namespace corvane::MailErrorText
