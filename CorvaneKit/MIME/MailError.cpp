/*
 * Turns the case held by a mail error into the sentence the user reads, choosing the branch by the
 * case's type. Some sentences are fixed; others wrap or pass on the text stored in the case.
 */
#include "MIME/MailError.h"

#include <type_traits>

namespace corvane {

std::string MailError::errorDescription() const {
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            // The branches must be "if constexpr": the lambda is instantiated for each case type,
            // and c.text would not compile for one without fields, such as Timeout.
            if constexpr (std::is_same_v<T, ProtocolError>) {
                return "Unexpected server response: " + c.text;
            } else if constexpr (std::is_same_v<T, CommandFailed>) {
                return c.command + " failed: " + c.response;
            } else if constexpr (std::is_same_v<T, AuthenticationFailed>) {
                return "Sign-in failed: " + c.text;
            } else if constexpr (std::is_same_v<T, NotFound>) {
                // Shown unchanged, so whoever creates this case supplies the complete sentence;
                // the same holds for OutcomeUnknown.
                return c.text;
            } else if constexpr (std::is_same_v<T, InsecureConnection>) {
                return "The connection to " + c.host +
                       " is set to \u201CNone (insecure)\u201D, which would send your password "
                       "unencrypted. Edit the account and choose SSL/TLS or STARTTLS.";
            } else if constexpr (std::is_same_v<T, OutcomeUnknown>) {
                return c.text;
            } else if constexpr (std::is_same_v<T, TemporarilyRefused>) {
                return "The server is temporarily refusing sign-in: " + c.text;
            } else if constexpr (std::is_same_v<T, ConnectionClosed>) {
                return "The server closed the connection.";
            } else if constexpr (std::is_same_v<T, Timeout>) {
                return "The server did not respond in time.";
            } else if constexpr (std::is_same_v<T, TlsUnavailable>) {
                return "The server does not support STARTTLS.";
            } else {
                // A case type added to the variant without a branch above stops the build here
                // instead of getting this sentence.
                static_assert(std::is_same_v<T, PlaintextAfterSTARTTLS>);
                return "The server sent unencrypted data before the TLS handshake. The connection "
                       "was closed to protect your password.";
            }
        },
        value_);
}

}  // namespace corvane
