#pragma once
// Character properties by a character's first scalar, the one place the text tests ask whether a
// character is a letter, a number or a digit. Two families that differ on purpose:
// - by Unicode property (isLetter, isNumber, isWordCharacter): the code and link finders, where
//   circled letters and the vowel signs of Indic scripts count as letters;
// - by general category (isLetterOrNumber, isLetterOrDigit): the word tests of compose and trust,
//   which count only the letter (L) and number (N) categories, so a combining mark or a circled
//   letter is never part of a word.
#include <cstddef>
#include <string_view>

namespace corvane::CharacterClass {

// The Alphabetic property: letters, letter numbers, and marks and symbols that are alphabetic.
bool isLetter(char32_t c);
// The Unicode number property (any script, fractions and circled numbers included).
bool isNumber(char32_t c);
bool isASCIIDigit(char32_t c);
// A letter, a number or "_".
bool isWordCharacter(char32_t c);
// Han, kana, Hangul and the full-width forms: never part of a code, always a word boundary.
bool isCJK(char32_t c);

// A letter or a number by general category (L or N): decimal digits, letter numbers (Roman
// numerals), superscripts, fractions and circled digits all count.
bool isLetterOrNumber(char32_t c);
// A letter or a decimal digit by general category (L or Nd): "2" and "٣" count, "²", "½", "Ⅻ" and
// "①" do not.
bool isLetterOrDigit(char32_t c);
// The same two for a character given as text (its first scalar); false for the empty text.
bool isLetterOrNumber(std::string_view character);
bool isLetterOrDigit(std::string_view character);

}  // namespace corvane::CharacterClass
