#include "Sync/SendFailureKind.h"

#include "MIME/MailError.h"
#include "Protocols/NetworkProblem.h"
#include "Protocols/TransportError.h"
#include "Support/Cancellation.h"

namespace corvane {

SendFailureKind sendFailureKind(const MailError& error) {
    if (const auto* protocol = error.as<MailError::ProtocolError>()) {
        return protocol->text.starts_with("Server closed session") ? SendFailureKind::transient
                                                                   : SendFailureKind::permanent;
    }
    if (const auto* failed = error.as<MailError::CommandFailed>()) {
        // An SMTP reply of the 4xx class: the server asks us to come back later.
        return failed->response.starts_with('4') ? SendFailureKind::transient : SendFailureKind::permanent;
    }
    if (error.is<MailError::TemporarilyRefused>() || error.is<MailError::ConnectionClosed>() ||
        error.is<MailError::Timeout>()) {
        return SendFailureKind::transient;
    }
    if (error.is<MailError::OutcomeUnknown>()) return SendFailureKind::uncertain;
    return SendFailureKind::permanent;
}

SendFailureKind sendFailureKind(const NetworkProblem& problem) {
    // A certificate for another host name stays wrong until the settings change; an untrusted
    // one may be a captive login page that goes away.
    return problem.kind == NetworkProblem::Kind::certificateWrongHost ? SendFailureKind::permanent
                                                                      : SendFailureKind::transient;
}

SendFailureKind sendFailureKind(const std::error_code& error) {
    if (const auto problem = NetworkProblem::fromError(error)) return sendFailureKind(*problem);
    return isCancellation(error) ? SendFailureKind::transient : SendFailureKind::permanent;
}

SendFailureKind sendFailureKind(const TransportError& error) {
    if (const auto* mail = error.as<MailError>()) return sendFailureKind(*mail);
    if (const auto problem = NetworkProblem::fromError(error)) return sendFailureKind(*problem);
    if (const auto* code = error.as<std::error_code>(); code && isCancellation(*code)) {
        return SendFailureKind::transient;
    }
    return SendFailureKind::permanent;
}

}  // namespace corvane
