#pragma once
// What the junk reader shows of a message: its text only, never its HTML, links or images, and
// of its attachments only how many there are.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct MailAddress;
struct ParsedMessage;

class JunkReaderText {
public:
    // The plain text (the HTML converted when the text part is blank), CR LF as LF, trimmed;
    // "(This message has no readable text.)" when nothing is left.
    static std::string body(const ParsedMessage& message);
    // "2 attachments hidden in Junk"; empty for none. Attachments shown inline through "cid:"
    // don't count.
    static std::string attachmentsNote(const ParsedMessage& message);
    static std::string subject(std::string_view subject);
    // The first sender's name, else its address, else "(no sender)".
    static std::string senderName(const std::vector<MailAddress>& from);
};

}  // namespace corvane
