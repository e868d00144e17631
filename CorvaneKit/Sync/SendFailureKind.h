#pragma once
// Whether a failed send may succeed later (transient), will fail the same way until something
// changes (permanent), or may already have gone out, so that sending again could deliver it twice
// (uncertain). The outbox retries only transient failures.
#include <system_error>

namespace corvane {

class MailError;
class TransportError;
struct NetworkProblem;

enum class SendFailureKind { transient, permanent, uncertain };

// By case: a 4xx SMTP reply, a temporary refusal, a lost or timed-out connection and a server's
// BYE are transient; outcomeUnknown is uncertain; the rest permanent.
SendFailureKind sendFailureKind(const MailError& error);
// A network problem is transient unless the certificate names another host; a cancellation is
// transient; any other code is permanent.
SendFailureKind sendFailureKind(const std::error_code& error);
SendFailureKind sendFailureKind(const NetworkProblem& problem);
// A mail error by its case; any other failure of the transport as a network problem when it is
// one (a certificate pinned to something else is not, and is permanent); a cancellation is
// transient; the rest permanent.
SendFailureKind sendFailureKind(const TransportError& error);

}  // namespace corvane
