#pragma once
// Text from outside (a certificate's name, an AI app's name, a display name) made safe to show on
// one line: nothing in it can break the line, hide text or reorder what follows it.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Invisible scalars: every scalar of the general category Format, plus U+00AD, U+034F, U+180E,
// U+200B-U+200F, U+2028, U+2029, U+202A-U+202E, U+2060-U+206F and U+FEFF.
bool isInvisibleCharacter(char32_t c);

// Controls (isControlCharacter, which includes U+2028 and U+2029) become one space unless the
// text built so far already ends in a space; other invisible scalars are dropped; then the ends
// are trimmed of spaces and tabs and the text is cut to `limit` characters (grapheme clusters).
std::string cleanedText(std::string_view text, std::size_t limit);

}  // namespace corvane
