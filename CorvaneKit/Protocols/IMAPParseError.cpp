/*
 * Puts a fixed label in front of the stored message.
 */
#include "Protocols/IMAPParseError.h"

namespace corvane {

std::string IMAPParseError::description() const { return "IMAP parse error: " + message; }

}  // namespace corvane
