#include "Protocols/MailErrorText.h"

#include <cerrno>
#include <optional>

#include "Protocols/NetworkProblem.h"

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
        default:
            return "Can't connect";
    }
}

bool isCancellation(const std::error_code& error) {
    return error == std::errc::operation_canceled;
}

}  // namespace

std::string message(const MailError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return problem->message();
    return error.errorDescription();
}

std::string message(const std::error_code& error) {
    if (auto problem = NetworkProblem::fromError(error)) return problem->message();
    // The system's own texts for error codes are not written for users.
    if (isCancellation(error)) return "The operation was cancelled.";
    return "Something went wrong talking to the mail server.";
}

std::string shortTitle(const MailError& error) {
    if (auto problem = NetworkProblem::fromError(error)) return titleFor(*problem);
    if (error.is<MailError::TemporarilyRefused>()) return "Server busy";
    if (error.is<MailError::AuthenticationFailed>()) return "Sign-in failed";
    return "Can't sync";
}

std::string shortTitle(const std::error_code& error) {
    if (auto problem = NetworkProblem::fromError(error)) return titleFor(*problem);
    return "Can't sync";
}

}  // namespace corvane::MailErrorText
