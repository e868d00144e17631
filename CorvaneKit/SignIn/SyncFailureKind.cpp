/*
 * Sorts mail, transport and parsing errors into failure kinds and says which kinds are worth
 * another try. The overloads lead into one another: a client error is visited for the value it
 * holds, and a transport error is opened for its mail error or error code. Anything not recognised
 * ends as network or server, both retryable.
 */
#include "SignIn/SyncFailureKind.h"

#include "MIME/MailError.h"
#include "Protocols/IMAPParseError.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TransportError.h"
#include "Support/Cancellation.h"

namespace corvane {

SyncFailureKind syncFailureKind(const MailError& error) {
    if (error.is<MailError::AuthenticationFailed>()) return SyncFailureKind::credentials;
    if (error.is<MailError::TemporarilyRefused>()) return SyncFailureKind::temporaryRefusal;
    if (const auto* protocol = error.as<MailError::ProtocolError>()) {
        // The session ended under us: reconnecting soon is the cure, like any lost connection.
        return protocol->text.starts_with("Server closed session") ? SyncFailureKind::network
                                                                   : SyncFailureKind::server;
    }
    if (error.is<MailError::ConnectionClosed>() || error.is<MailError::Timeout>()) return SyncFailureKind::network;
    return SyncFailureKind::server;
}

SyncFailureKind syncFailureKind(const std::error_code& error) {
    // Only a cancellation is singled out; any other code, such as a refused connection, counts as
    // network.
    return isCancellation(error) ? SyncFailureKind::cancelled : SyncFailureKind::network;
}

SyncFailureKind syncFailureKind(const TransportError& error) {
    if (const auto* mail = error.as<MailError>()) return syncFailureKind(*mail);
    if (const auto* code = error.as<std::error_code>()) return syncFailureKind(*code);
    return SyncFailureKind::network;
}

SyncFailureKind syncFailureKind(const IMAPParseError&) { return SyncFailureKind::network; }

SyncFailureKind syncFailureKind(const NetworkProblem&) { return SyncFailureKind::network; }

SyncFailureKind syncFailureKind(const IMAPClientError& error) {
    // Each alternative needs an overload of its own. Without one, a value could convert back to
    // the client error and call this function again without end.
    return std::visit([](const auto& value) { return syncFailureKind(value); }, error);
}

bool isRetryable(SyncFailureKind kind) {
    switch (kind) {
        case SyncFailureKind::temporaryRefusal:
        case SyncFailureKind::network:
        case SyncFailureKind::server:
            return true;
        case SyncFailureKind::credentials:
        case SyncFailureKind::cancelled:
            return false;
    }
    // Reached only by a value outside the enumerators; such a value is not retried.
    return false;
}

}  // namespace corvane
