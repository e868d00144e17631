#pragma once
// The one sentence and the short status title the user sees for a mail failure.
#include <string>
#include <system_error>

#include "MIME/MailError.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/IMAPParseError.h"
#include "Protocols/TransportError.h"

namespace corvane::MailErrorText {

// A network problem's message when the error is one, else the error's own description.
std::string message(const MailError& error);
// A network problem's message; a cancelled operation; else a generic sentence.
std::string message(const std::error_code& error);

// Any failure of the transport: a network problem's message; else a mail error's own
// description; a certificate failure's explanation; a cancelled operation; else the generic
// sentence.
std::string message(const TransportError& error);

// A server response the IMAP reader couldn't parse.
std::string message(const IMAPParseError& error);

// Whichever of the two the failure is.
std::string message(const IMAPClientError& error);

// "Can't connect", "Can't sync", "Offline", "Server busy", "Sign-in failed" or
// "Security problem".
std::string shortTitle(const MailError& error);
std::string shortTitle(const std::error_code& error);
std::string shortTitle(const TransportError& error);
std::string shortTitle(const IMAPParseError& error);

}  // namespace corvane::MailErrorText
