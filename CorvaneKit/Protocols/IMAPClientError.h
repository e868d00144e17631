#pragma once
// What an IMAP client operation fails with: any failure of the transport (the library's own
// MailError among them: refusals, BYE, a closed connection, a time-out) or a server response
// that could not be framed or parsed. The sync jobs fail with it too. Its user-facing sentence is
// MailErrorText::message, its failure class syncFailureKind.
#include <string>
#include <variant>

#include "MIME/MailError.h"
#include "Protocols/IMAPParseError.h"
#include "Protocols/TransportError.h"

namespace corvane {

using IMAPClientError = std::variant<TransportError, IMAPParseError>;

// The MailError inside, when the failure is one; nullptr otherwise.
inline const MailError* mailErrorOf(const IMAPClientError& error) {
    const auto* transport = std::get_if<TransportError>(&error);
    return transport != nullptr ? transport->as<MailError>() : nullptr;
}

// The failure's text, for logs and test output.
inline std::string descriptionOf(const IMAPClientError& error) {
    if (const auto* transport = std::get_if<TransportError>(&error)) return transport->description();
    return std::get<IMAPParseError>(error).description();
}

}  // namespace corvane
