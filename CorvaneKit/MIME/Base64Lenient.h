#pragma once
// Base64 as found in real mail: decoding skips anything outside the alphabet (line breaks,
// padding, junk), accepts the URL-safe alphabet, and repairs a missing or broken tail.
#include <string>
#include <string_view>

namespace corvane::Base64Lenient {

// Decoded bytes of base64 text. Only A-Z a-z 0-9 + / count ("-" reads as "+", "_" as "/");
// every other byte is ignored. A trailing single character is dropped. Never fails.
std::string decode(std::string_view text);

// A base64 body's data: the lines up to the first one that can't be base64 (a cut delimiter
// line, a footer a list appended), decoded as decode() does. See dataEnd() for the rule. When
// lastLineOffset is given, it receives the offset in the result of the bytes that the last line
// of data began (0 when there is at most one line).
std::string decodeBody(std::string_view body, std::size_t* lastLineOffset = nullptr);

// Where a base64 body's data ends: the offset of the first line that holds a byte other than the
// alphabet, "=" and white space, begins with "--", or differs in shape from the body's first
// line of data (it uses "-" or "_", or has white space between two characters, where that line
// did not); or the end of the line that carries the padding "=". The body's size when every line
// is data.
std::size_t dataEnd(std::string_view body);

// Standard base64 (with "=" padding) in lines of 76 characters joined by CR LF, with no CR LF
// after the last line. Empty input gives empty text.
std::string encodeWrapped(std::string_view bytes);

// Standard base64 with "=" padding and no line breaks.
std::string encode(std::string_view bytes);

}  // namespace corvane::Base64Lenient
