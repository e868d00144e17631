#pragma once
// Base64 as found in real mail: decoding skips anything outside the alphabet (line breaks,
// padding, junk), accepts the URL-safe alphabet, and repairs a missing or broken tail.
#include <string>
#include <string_view>

namespace corvane::Base64Lenient {

// Decoded bytes of base64 text. Only A-Z a-z 0-9 + / count ("-" reads as "+", "_" as "/");
// every other byte is ignored. A trailing single character is dropped. Never fails.
std::string decode(std::string_view text);

// A base64 body's data, decoded as decode() does, without what follows it (a cut delimiter line,
// a footer a list appended, a signature). See dataEnd() for the rule. When lastLineOffset is
// given, it receives the offset in the result of the bytes that the last line of data began (0
// when there is at most one line).
std::string decodeBody(std::string_view body, std::size_t* lastLineOffset = nullptr);

// Where a base64 body's data ends. Its lines run from the first that holds characters of the
// alphabet, which sets their width, through the first line with fewer of them (an encoder's last
// line) or the one that carries the padding "="; bytes outside the alphabet inside them are
// skipped. A line that begins with "--", is wider than the first, or holds only bytes outside
// the alphabet ends the data before it, as does a blank line unless a line as wide as the first
// follows it (or the short last line, in a body whose line breaks were all doubled). "-" and "_"
// count as data only when the first line uses them. The body's size when every line is data.
std::size_t dataEnd(std::string_view body);

// Standard base64 (with "=" padding) in lines of 76 characters joined by CR LF, with no CR LF
// after the last line. Empty input gives empty text.
std::string encodeWrapped(std::string_view bytes);

// Standard base64 with "=" padding and no line breaks.
std::string encode(std::string_view bytes);

}  // namespace corvane::Base64Lenient
