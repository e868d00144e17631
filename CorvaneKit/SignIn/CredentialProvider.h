#pragma once
// The source of credentials that an IMAP session, an IDLE watcher or an SMTP submission calls
// before each login. It is given the credential a server has just refused (or nothing) and
// answers with the credential to use.
#include <asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <system_error>
#include <variant>

#include "MIME/MailError.h"
#include "Protocols/MailCredential.h"

namespace corvane {

// A mail error (a refused or impossible sign-in, or a time-out), or a transport failure of the
// token request passed on unchanged.
using CredentialError = std::variant<MailError, std::error_code>;

using CredentialProvider = std::function<asio::awaitable<std::expected<MailCredential, CredentialError>>(
    std::optional<MailCredential> rejected)>;

}  // namespace corvane
