#pragma once
// The character classes of the search language, judged on a character's first scalar: white
// space (the White_Space property, line breaks included), letters (Alphabetic) and numbers (any
// numeric type). Internal to the search code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::SearchCharacters {

// The text cut into user-perceived characters (extended grapheme clusters), as views into it.
// Ill-formed UTF-8 must have been repaired by the caller.
std::vector<std::string_view> split(std::string_view text);

bool isWhitespace(std::string_view character);
// The bytes of the White_Space scalars that open the character (CR LF is one character; marks may
// follow a space in the same character).
std::size_t whitespaceLength(std::string_view character);
// The bytes of the Prepend scalars (U+0600 ARABIC NUMBER SIGN and the like) that open the
// character when a double quote or white space follows them, else 0. Such scalars join whatever
// comes next into one character; the language still reads that quote or white space as its own.
std::size_t prependedLength(std::string_view character);
bool isLetterOrNumber(std::string_view character);
bool containsWhitespace(std::string_view text);
bool containsLetterOrNumber(std::string_view text);

// Every U+0022 removed.
std::string withoutQuotes(std::string_view text);

// Equal after case folding and canonical composition.
bool equalIgnoringCase(std::string_view a, std::string_view b);
// `needle` occurs in `haystack`, ignoring case and diacritics; an empty needle always occurs.
bool containsFolded(std::string_view haystack, std::string_view needle);

}  // namespace corvane::SearchCharacters
