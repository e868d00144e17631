#pragma once
// What a sync job fails with: any failure of the transport (mail errors, socket, name-resolution,
// TLS and certificate failures, task cancellation), or a server response that could not be read.
#include <string>
#include <variant>

#include "Protocols/IMAPParseError.h"
#include "Protocols/TransportError.h"
#include "SignIn/SyncFailureKind.h"

namespace corvane {

using SyncError = std::variant<TransportError, IMAPParseError>;

// The error's failure class (credentials, back-off, or nothing for a cancellation).
SyncFailureKind syncFailureKind(const SyncError& error);
// The sentence the user reads for it, as account statuses show it.
std::string syncErrorMessage(const SyncError& error);

}  // namespace corvane
