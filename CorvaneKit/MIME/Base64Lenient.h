#pragma once
// Base64 as found in real mail: decoding skips anything outside the alphabet (line breaks,
// padding, junk), accepts the URL-safe alphabet, and repairs a missing or broken tail.
#include <string>
#include <string_view>

namespace corvane::Base64Lenient {

// Decoded bytes of base64 text. Only A-Z a-z 0-9 + / count ("-" reads as "+", "_" as "/");
// every other byte is ignored wherever it stands, "=" among them. A trailing single character is
// dropped. Never fails.
std::string decode(std::string_view text);

// The bytes of a base64 body: decode() except that padding ends the data, as GMime and Python
// end it: an "=" that fills the quad begun (two characters and "==", or three and "=") closes it,
// and nothing after it is read. Every other byte outside the alphabet (line breaks, white space,
// punctuation, 8-bit bytes) is ignored on whatever line it stands.
std::string decodeBody(std::string_view body);

// Standard base64 (with "=" padding) in lines of 76 characters joined by CR LF, with no CR LF
// after the last line. Empty input gives empty text.
std::string encodeWrapped(std::string_view bytes);

// Standard base64 with "=" padding and no line breaks.
std::string encode(std::string_view bytes);

}  // namespace corvane::Base64Lenient
