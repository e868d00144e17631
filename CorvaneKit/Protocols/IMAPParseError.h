#pragma once
// The failure of every IMAP reading step: framing, tokenizing and response parsing. The message
// names what was wrong with the server's bytes; the connection is given up afterwards.
#include <string>

namespace corvane {

struct IMAPParseError {
    std::string message;

    // "IMAP parse error: " followed by the message.
    std::string description() const;

    friend bool operator==(const IMAPParseError&, const IMAPParseError&) = default;
};

}  // namespace corvane
