#include "Support/CharacterClass.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvane {
namespace {

// The two families answer differently for the same characters, and each caller depends on its
// own answers: the code finders on the properties, the word tests on the categories.
TEST(CharacterClass, PropertyAndCategoryFamiliesKeepTheirDifferences) {
    const struct {
        std::string_view character;
        char32_t scalar;
        bool letter;          // isLetter: the Alphabetic property
        bool number;          // isNumber: a numeric type
        bool letterOrNumber;  // general category L or N
        bool letterOrDigit;   // general category L or Nd
    } cases[] = {
        {"a", U'a', true, false, true, true},
        {"7", U'7', false, true, true, true},
        {"\u0663", U'\u0663', false, true, true, true},    // Arabic-Indic three
        {"\u00E9", U'\u00E9', true, false, true, true},    // é
        {"\u00B2", U'\u00B2', false, true, true, false},   // superscript two
        {"\u00BD", U'\u00BD', false, true, true, false},   // one half
        {"\u216B", U'\u216B', true, true, true, false},    // Roman numeral twelve
        {"\u2460", U'\u2460', false, true, true, false},   // circled digit one
        {"\u24D0", U'\u24D0', true, false, false, false},  // circled small a
        {"\u093E", U'\u093E', true, false, false, false},  // Devanagari vowel sign aa, a mark
        {"\u4E00", U'\u4E00', true, true, true, true},     // the Han "one"
        {"_", U'_', false, false, false, false},
        {"-", U'-', false, false, false, false},
        {" ", U' ', false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterClass::isLetter(c.scalar), c.letter) << c.character;
        EXPECT_EQ(CharacterClass::isNumber(c.scalar), c.number) << c.character;
        EXPECT_EQ(CharacterClass::isLetterOrNumber(c.scalar), c.letterOrNumber) << c.character;
        EXPECT_EQ(CharacterClass::isLetterOrDigit(c.scalar), c.letterOrDigit) << c.character;
        // As text, a character is read by its first scalar: a combining mark after it changes nothing.
        const std::string marked = std::string(c.character) + "\u0301";
        EXPECT_EQ(CharacterClass::isLetterOrNumber(marked), c.letterOrNumber) << c.character;
        EXPECT_EQ(CharacterClass::isLetterOrDigit(marked), c.letterOrDigit) << c.character;
    }
    EXPECT_FALSE(CharacterClass::isLetterOrNumber(std::string_view()));
    EXPECT_FALSE(CharacterClass::isLetterOrDigit(std::string_view()));
}

}  // namespace
}  // namespace corvane
