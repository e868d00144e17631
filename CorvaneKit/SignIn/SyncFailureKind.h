#pragma once
// The class of a failed sync operation: it decides between blocking the account until the user
// acts (credentials), a long back-off (temporaryRefusal), a short one (network, server) and doing
// nothing (cancelled).
#include <system_error>

#include "Protocols/IMAPClientError.h"

namespace corvane {

class MailError;
class TransportError;
struct IMAPParseError;
struct NetworkProblem;

enum class SyncFailureKind { credentials, temporaryRefusal, network, server, cancelled };

// A mail error by its case; a server's BYE ("Server closed session...") counts as a network
// failure.
SyncFailureKind syncFailureKind(const MailError& error);
// Cancellation of the running task (ECANCELED, Asio's operation_aborted) is `cancelled`; every
// other code (sockets, name resolution, TLS) is `network`.
SyncFailureKind syncFailureKind(const std::error_code& error);
// A mail error by its case, a code as above; certificate, connection and TLS failures are
// `network`.
SyncFailureKind syncFailureKind(const TransportError& error);
// Everything else that can fail on the way (an unreadable response, a network problem) is
// `network`.
SyncFailureKind syncFailureKind(const IMAPParseError& error);
SyncFailureKind syncFailureKind(const NetworkProblem& problem);
// Whichever of the above the failure is.
SyncFailureKind syncFailureKind(const IMAPClientError& error);

// True for temporaryRefusal, network and server.
bool isRetryable(SyncFailureKind kind);

}  // namespace corvane
