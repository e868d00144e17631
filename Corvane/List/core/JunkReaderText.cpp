/*
 * Prepares the strings the junk reader shows, with a fixed text where the message offers none.
 * body first turns CR LF into LF, then trims both ends by whole code points: spaceAt measures
 * white space, and previousStart finds where each backward step begins.
 */
#include "List/core/JunkReaderText.h"

#include "Kit/core/DisplayLine.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MIME/ParsedMessage.h"

namespace corvane {

namespace {

// Unicode white space and line breaks at `text[at]`: its length in bytes, 0 when it is neither.
std::size_t spaceAt(std::string_view text, std::size_t at) {
    std::int32_t index = static_cast<std::int32_t>(at);
    UChar32 point = 0;
    U8_NEXT(text.data(), index, static_cast<std::int32_t>(text.size()), point);
    // U8_NEXT sets a negative point for malformed bytes; they count as text, so trimming stops at
    // them.
    if (point < 0 || !u_isUWhiteSpace(point)) return 0;
    return static_cast<std::size_t>(index) - at;
}

// The start of the last code point before `end`.
std::size_t previousStart(std::string_view text, std::size_t end) {
    // `end` must be above 0, which the loop in body ensures by running only while end > begin.
    std::size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string JunkReaderText::body(const ParsedMessage& message) {
    const auto plain = message.plainText();
    std::string text;
    text.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
        text.push_back(plain[i]);
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto length = spaceAt(text, begin);
        if (length == 0) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const auto start = previousStart(text, end);
        // The lengths must match exactly. For a space followed by a stray continuation byte, start
        // is the space, spaceAt gives 1 and end - start is 2, so trimming stops and both bytes
        // stay.
        if (spaceAt(text, start) != end - start) break;
        end = start;
    }
    if (begin == end) return "(This message has no readable text.)";
    return text.substr(begin, end - begin);
}

std::string JunkReaderText::attachmentsNote(const ParsedMessage& message) {
    const auto count = message.visibleAttachments().size();
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " attachment" : " attachments") + " hidden in Junk";
}

std::string JunkReaderText::subject(std::string_view subject) {
    return subject.empty() ? std::string("(no subject)") : DisplayLine::of(subject);
}

std::string JunkReaderText::senderName(const std::vector<MailAddress>& from) {
    if (from.empty()) return "(no sender)";
    return from.front().name ? *from.front().name : from.front().email;
}

}  // namespace corvane
