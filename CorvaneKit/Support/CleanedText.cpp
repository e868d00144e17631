/*
 * Builds the one-line form scalar by scalar, then trims and shortens the result.
 */
#include "Support/CleanedText.h"

#include <unicode/uchar.h>

#include "Support/ControlCharacters.h"
#include "Support/Text.h"

namespace corvane {

bool isInvisibleCharacter(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x180E || (c >= 0x200B && c <= 0x200F) || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

std::string cleanedText(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = text::nextScalar(text, pos);
        // Tested before invisibility because U+2028 and U+2029 pass both tests and must leave a
        // space, not vanish. "a\r\nb" becomes "a b".
        if (isControlCharacter(c)) {
            if (out.empty() || out.back() != ' ') out.push_back(' ');
        } else if (!isInvisibleCharacter(c)) {
            text::appendScalar(out, c);
        }
    }
    // Trimming comes first so that leading blanks do not use up the limit.
    return text::characterPrefix(text::trimSpacesAndTabs(out), limit);
}

}  // namespace corvane
