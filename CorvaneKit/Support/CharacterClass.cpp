/*
 * Classifies single scalars, answering ASCII by plain range tests and asking ICU's property tables
 * about the rest. The text overloads decode the first scalar and pass it to the scalar versions.
 */
#include "Support/CharacterClass.h"

#include <unicode/uchar.h>

#include <cstdint>

#include "Support/Text.h"

namespace corvane::CharacterClass {

namespace {

bool isASCIILetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// ICU turns the scalar's one general category into a single bit, so `mask` can combine several
// categories.
bool inCategories(char32_t c, std::uint32_t mask) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0;
}

char32_t firstScalar(std::string_view character) {
    std::size_t pos = 0;
    return text::nextScalar(character, pos);
}

}  // namespace

bool isLetter(char32_t c) {
    if (c < 0x80) return isASCIILetter(c);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// Any numeric type counts, not just decimal: U+00BD (one half) passes.
bool isNumber(char32_t c) {
    if (c < 0x80) return isASCIIDigit(c);
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isASCIIDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool isWordCharacter(char32_t c) { return c == '_' || isLetter(c) || isNumber(c); }

// Overlaps the other tests: the full-width digit U+FF11 is also a number, so the order in which a
// caller asks matters.
bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0x1100 && c <= 0x11FF);
}

bool isLetterOrNumber(char32_t c) {
    if (c < 0x80) return isASCIILetter(c) || isASCIIDigit(c);
    return inCategories(c, U_GC_L_MASK | U_GC_N_MASK);
}

bool isLetterOrDigit(char32_t c) {
    if (c < 0x80) return isASCIILetter(c) || isASCIIDigit(c);
    return inCategories(c, U_GC_L_MASK | U_GC_ND_MASK);
}

// The empty check comes first, as there is no scalar to decode.
bool isLetterOrNumber(std::string_view character) {
    return !character.empty() && isLetterOrNumber(firstScalar(character));
}

bool isLetterOrDigit(std::string_view character) {
    return !character.empty() && isLetterOrDigit(firstScalar(character));
}

}  // namespace corvane::CharacterClass
