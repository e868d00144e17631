#pragma once
// The one sentence and the short status title the user sees for a mail failure.
#include <string>
#include <system_error>

#include "Protocols/MailError.h"

namespace corvane::MailErrorText {

// A network problem's message when the error is one, else the error's own description.
std::string message(const MailError& error);
// A network problem's message; a cancelled operation; else a generic sentence.
std::string message(const std::error_code& error);

// "Can't connect", "Can't sync", "Offline", "Server busy", "Sign-in failed" or
// "Security problem".
std::string shortTitle(const MailError& error);
std::string shortTitle(const std::error_code& error);

}  // namespace corvane::MailErrorText
