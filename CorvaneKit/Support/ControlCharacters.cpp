/*
 * Detects control characters by scanning raw bytes, and decodes scalars to replace them only when
 * that scan has found one.
 */
#include "Support/ControlCharacters.h"

#include "Support/Text.h"

namespace corvane {

bool containsControlCharacters(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x20 || b == 0x7F) return true;
        // U+0080-U+009F are C2 80-9F in UTF-8; U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (b == 0xC2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9F) return true;
        // The length test precedes the look-ahead, so a sequence cut off by the end of the text is
        // not read past it.
        if (b == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) return true;
    }
    return false;
}

std::string replacingControlCharacters(std::string_view text) {
    if (!containsControlCharacters(text)) return std::string(text);
    std::string out;
    // A space is one byte, so replacing never lengthens the text: "a", C2 85, "b" shrinks from
    // four bytes to three.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = text::nextScalar(text, pos);
        text::appendScalar(out, isControlCharacter(c) ? U' ' : c);
    }
    return out;
}

}  // namespace corvane
