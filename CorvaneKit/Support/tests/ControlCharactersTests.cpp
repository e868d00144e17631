/*
 * Tests containsControlCharacters with UTF-8 text, one list that must match and one of close
 * neighbours that must not.
 */
#include <gtest/gtest.h>

#include <string>

#include "Support/ControlCharacters.h"

using namespace corvane;

namespace {

TEST(ControlCharactersTest, FindsC0C1DeleteAndLineSeparators) {
    // The length 3 keeps the zero byte, at which the string would otherwise end.
    for (const std::string& text :
         {std::string("a\0b", 3), std::string("\t"), std::string("line\r\n"), std::string("\x1F"),
          std::string("\x7F"), std::string("\xC2\x80"), std::string("x\xC2\x9F"), std::string("\xE2\x80\xA8"),
          std::string("\xE2\x80\xA9")}) {
        EXPECT_TRUE(containsControlCharacters(text)) << text;
    }
    // U+00A0 follows the last C1 character, and U+2027 and U+202A enclose the two separators. The
    // bytes 82, 9F, 98 and 80 inside longer sequences are not C1 characters by themselves.
    for (const std::string& text : {std::string(""), std::string("plain ~ text"), std::string("\xC2\xA0"),
                                    std::string("caf\xC3\xA9"), std::string("\xE2\x80\xA7\xE2\x80\xAA"),
                                    std::string("\xE2\x82\xAC"), std::string("\xF0\x9F\x98\x80")}) {
        EXPECT_FALSE(containsControlCharacters(text)) << text;
    }
}

}  // namespace
