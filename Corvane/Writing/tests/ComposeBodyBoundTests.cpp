/*
 * Checks how a body is divided into a shown front part and a tail, under one limit for a line and
 * one for the whole, both counted in bytes. The table uses limits of 4 and 10 so that each cut can
 * be counted by hand, and the last test uses the defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "Writing/core/ComposeBodyBound.h"

namespace corvane {
namespace {

TEST(ComposeBodyBound, CutsBeforeTheFirstBytePastEitherBoundAndNeverInsideACharacterOrACrLf) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    // Lines of at most 4 bytes, 10 bytes in all.
    const Case cases[] = {
        {"within both bounds: all of it", "abcd\nefgh", "abcd\nefgh"},
        {"a line one byte too long", "abcde\nf", "abcd"},
        {"a later long line", "ab\ncdefgh", "ab\ncdef"},
        {"CR LF and a lone CR end lines", "abcd\r\nabcd\rab", "abcd\r\nabcd"},
        {"past the whole bound", "ab\nab\nab\nab\n", "ab\nab\nab\na"},
        {"the whole bound ends inside CR LF", "abcd\nabcd\r\nx", "abcd\nabcd"},
        {"a character across the cut goes whole into the tail", "abc\xC3\xA4z", "abc"},
        {"a four-byte character at the cut", "ab\xF0\x9F\x98\x80", "ab"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // In "abcd\nabcd\r\nx" the tenth byte is the CR, so the cut moves back to 9.
        const auto split = ComposeBodyBound::split(c.text, 4, 10);
        EXPECT_EQ(split.shown, c.shown) << c.name;
        // The parts joined must equal the input: nothing dropped, repeated or altered at the cut.
        EXPECT_EQ(std::string(split.shown) + std::string(split.tail), c.text) << c.name;
    }
}

TEST(ComposeBodyBound, AnEightMebibyteLineShowsItsFirstLineBoundAndKeepsTheRest) {
    const std::string line(8 << 20, 'x');
    const auto split = ComposeBodyBound::split(line);
    EXPECT_EQ(split.shown.size(), ComposeBodyBound::kLongestLine);
    EXPECT_EQ(split.tail.size(), line.size() - ComposeBodyBound::kLongestLine);
}

}  // namespace
}  // namespace corvane
