#pragma once
// Base64 as found in real mail: decoding skips anything outside the alphabet (line breaks,
// padding, junk), accepts the URL-safe alphabet, and repairs a missing or broken tail.
#include <string>
#include <string_view>
#include <vector>

namespace corvane::Base64Lenient {

// Decoded bytes of base64 text. Only A-Z a-z 0-9 + / count ("-" reads as "+", "_" as "/");
// every other byte is ignored. A trailing single character is dropped. Never fails.
std::string decode(std::string_view text);

// A base64 body's data, decoded as decode() does, without what follows it (a cut delimiter line,
// a footer a list appended, a signature). See dataEnd() for the rule. When tailStarts is given,
// it receives the offsets in the result at which each line of data after the last of the widest
// begins (an encoder's short last line, or a footer made of the alphabet): the places a text can
// be cut back to when what follows one of them breaks its charset. The bytes before each offset
// are what the data before that line decodes to on its own.
std::string decodeBody(std::string_view body, std::vector<std::size_t>* tailStarts = nullptr);

// Where a base64 body's data ends. Every line that holds characters of the alphabet is data,
// whatever its width and wherever it stands (blank lines and lines of one stray byte between
// them are passed over), up to the padding "=" that completes a quad (the end of its line), the
// body's end, or a line that can't be base64: one that begins with "--", or one with two stray
// characters or more (bytes outside the alphabet, a UTF-8 sequence counting once, and runs of
// spaces or tabs inside the line's data), such as words with spaces or punctuation. Such a line
// ends the data just past the line of data before it; before the first line of data it is
// skipped. One stray inside a line of data is skipped. "-" and "_" count as data only when the
// first line of data uses them. The body's size when every line is data.
std::size_t dataEnd(std::string_view body);

// Standard base64 (with "=" padding) in lines of 76 characters joined by CR LF, with no CR LF
// after the last line. Empty input gives empty text.
std::string encodeWrapped(std::string_view bytes);

// Standard base64 with "=" padding and no line breaks.
std::string encode(std::string_view bytes);

}  // namespace corvane::Base64Lenient
