#pragma once
// Punycode (RFC 3492), the coding that carries a domain label with letters beyond ASCII as an
// "xn--" label. Only the codec itself: the IDNA mapping rules are not applied here (see IDN).
#include <optional>
#include <string>
#include <string_view>

namespace corvane::Punycode {

// The label part after "xn--" decoded into UTF-8. Digits of either letter case are read.
// Nothing for malformed input: a non-ASCII character before the last "-", a character that is no
// digit, a number cut off at the end, a result that is no Unicode scalar, an arithmetic overflow,
// or more than 256 code points.
std::optional<std::string> decode(std::string_view encoded);
// The Punycode form of one label (without "xn--"), digits in lower case; basic code points keep
// their case. A label of basic code points only comes back followed by "-". Nothing on overflow.
std::optional<std::string> encode(std::string_view label);
// The character of a digit value 0...35: "a" to "z", then "0" to "9".
char digit(int value);

}  // namespace corvane::Punycode
