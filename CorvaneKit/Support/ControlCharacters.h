#pragma once
// The one test for characters that must never reach a header line or an SMTP envelope, nor a
// name shown on one line.
#include <string>
#include <string_view>

namespace corvane {

// True when a scalar of the UTF-8 text is below U+0020, in U+007F-U+009F, or U+2028 / U+2029.
// False for the empty text.
bool containsControlCharacters(std::string_view text);
// The same test for one scalar.
constexpr bool isControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}
// The UTF-8 text with each of those characters replaced by a space.
std::string replacingControlCharacters(std::string_view text);

}  // namespace corvane
