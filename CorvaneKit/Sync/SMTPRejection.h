#pragma once
// Whether a failed submission was refused for certain: only a reply beginning with 4 or 5 says
// the server did not take the message.
#include "Protocols/IMAPClientError.h"

namespace corvane {

// True for MailError::CommandFailed whose response begins with "4" or "5"; false for every other
// failure and for an empty response.
bool isDefiniteSMTPRejection(const IMAPClientError& error);

}  // namespace corvane
