#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/EncodedWord.h"
#include "MIME/ParsedMessage.h"

using namespace corvane;

namespace {

TEST(EncodedWordTest, DecodesRFC2047Examples) {
    const std::pair<std::string, std::string> cases[] = {
        {"(=?ISO-8859-1?Q?a?=)", "(a)"},
        {"(=?ISO-8859-1?Q?a?= b)", "(a b)"},
        {"(=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=)", "(ab)"},
        {"(=?ISO-8859-1?Q?a?=  =?ISO-8859-1?Q?b?=)", "(ab)"},
        {"(=?ISO-8859-1?Q?a?=\r\n    =?ISO-8859-1?Q?b?=)", "(ab)"},
        {"(=?ISO-8859-1?Q?a_b?=)", "(a b)"},
        {"(=?ISO-8859-1?Q?a?= =?ISO-8859-2?Q?_b?=)", "(a b)"},
        {"=?US-ASCII?Q?Keith_Moore?= <moore@cs.utk.edu>", "Keith Moore <moore@cs.utk.edu>"},
        {"=?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>",
         "Andr\xC3\xA9 Pirard <PIRARD@vm1.ulg.ac.be>"},
        {"=?ISO-8859-1?B?SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=?=\r\n "
         "=?ISO-8859-2?B?dSB1bmRlcnN0YW5kIHRoZSBleGFtcGxlLg==?=",
         "If you can read this you understand the example."},
        // Lower-case letters and charset labels, plain text on both sides.
        {"Re: =?utf-8?b?Q2Fmw6k=?= ok", "Re: Caf\xC3\xA9 ok"},
        // White space stays where a word meets plain text, and around text between two words.
        {"=?utf-8?q?a?= x =?utf-8?q?b?=", "a x b"},
        {"x =?utf-8?q?a?=", "x a"},
        // "_" is a space in Q words and base64 (as "/") in B words.
        {"=?utf-8?Q?a_b?=", "a b"},
        {"=?iso-8859-1?B?_w==?=", "\xC3\xBF"},
        // An empty encoded text is a word.
        {"a =?utf-8?q?"
         "?= b",
         "a  b"},
        // Labels with RFC 2231 language tags.
        {"=?UTF-8*en?Q?=C3=A9?=", "\xC3\xA9"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(EncodedWord::decode(input), expected) << input;
}

TEST(EncodedWordTest, JoinsSameCharsetWordsBeforeDecoding) {
    // é split across two words: joined when the charsets match (after normalisation).
    EXPECT_EQ(EncodedWord::decode("=?UTF-8?Q?=C3?= =?utf-8?Q?=A9?="), "\xC3\xA9");
    EXPECT_EQ(EncodedWord::decode("=?UTF-8?B?ww==?= =?UTF-8?B?qQ==?="), "\xC3\xA9");
    // Different charset names: each half is decoded on its own (and falls back to Windows-1252).
    EXPECT_EQ(EncodedWord::decode("=?UTF-8?Q?=C3?= =?utf8?Q?=A9?="), "\xC3\x83\xC2\xA9");
}

TEST(EncodedWordTest, JoinsAdjacentISO2022JPWords) {
    // 日本 and 語です, each word ending in "ESC ( B" and the next opening with "ESC $ B".
    const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99";
    const std::pair<std::string, std::string> cases[] = {
        {"=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwkRyQ5GyhC?=", nihongo},
        {"=?iso-2022-jp?B?GyRCRnxLXBsoQg==?=\r\n =?ISO-2022-JP?Q?=1B$B8l$G$9=1B(B?=", nihongo},
        {"Re: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= "
         "=?ISO-2022-JP?B?GyRCOGwkRyQ5GyhC?= ok",
         "Re: \xE6\x97\xA5\xE6\x9C\xAC" + nihongo + " ok"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(EncodedWord::decode(input), expected) << input;
    // A word holding only escape sequences between two others adds nothing: "\u3042" + "\u3044".
    EXPECT_EQ(EncodedWord::decode("=?ISO-2022-JP?B?GyRCJCIbKEI=?= =?ISO-2022-JP?B?GyRCGyhC?= "
                                  "=?ISO-2022-JP?B?GyRCJCQbKEI=?="),
              "\xE3\x81\x82\xE3\x81\x84");
    const ParsedMessage message(
        "Subject: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=\r\n =?ISO-2022-JP?B?GyRCOGwkRyQ5GyhC?=\r\n\r\nbody\r\n");
    EXPECT_EQ(message.subject, nihongo);
}

TEST(EncodedWordTest, LeavesMalformedWordsAsWritten) {
    for (const std::string_view value : {
             "=?utf-8?q?a b?=",       // space in Q text
             "=?utf-8?q?\xC3\xA9?=",  // non-ASCII in the text
             "=??q?a?=",              // empty charset
             "=?utf-8?x?a?=",         // unknown encoding letter
             "=?utf-8?q?abc",         // no closing
             "=?utf 8?q?a?=",         // space in the charset
             "=?utf-8",               // cut short
             "=?",
             "what?= no",  // no "=?" at all
             "a = b ?= c",
         }) {
        EXPECT_EQ(EncodedWord::decode(value), value) << value;
    }
    // A failed opening does not hide a good word right after it.
    EXPECT_EQ(EncodedWord::decode("=?=?utf-8?q?ok?="), "=?ok");
    EXPECT_EQ(EncodedWord::decode("=?utf-8?q?a b?= =?utf-8?q?c?="), "=?utf-8?q?a b?= c");
    // Spaces are fine inside B text.
    EXPECT_EQ(EncodedWord::decode("=?utf-8?b?SGVs bG8=?="), "Hello");
}

TEST(EncodedWordTest, BrokenOpeningsStayLinear) {
    // Each opening would scan to the end of the value if nothing were remembered: the bytes looked
    // at stay within a few times the value's size (three searches and the main loop may each pass a
    // byte once), and doubling the value doubles them.
    const auto shapes = [](int openings) {
        std::string bTrap;
        std::string qTrap;
        std::string nonAscii;
        for (int i = 0; i < openings; ++i) {
            bTrap += "=?c?B?x";
            qTrap += "=?c?Q?x";
            nonAscii += "=?c?B?\xC3\xA9";
        }
        qTrap += " ?=";
        nonAscii += "?=";
        return std::vector<std::string>{bTrap, qTrap, nonAscii, "=?" + std::string(7 * openings, 'c')};
    };
    const auto small = shapes(20'000);
    const auto large = shapes(40'000);
    for (std::size_t k = 0; k < small.size(); ++k) {
        SCOPED_TRACE(small[k].substr(0, 12));
        std::size_t smallSteps = 0;
        std::size_t largeSteps = 0;
        EXPECT_EQ(EncodedWord::decode(small[k], &smallSteps), small[k]);
        EXPECT_EQ(EncodedWord::decode(large[k], &largeSteps), large[k]);
        EXPECT_GT(smallSteps, 0u);
        EXPECT_LE(largeSteps, 6 * large[k].size());
        EXPECT_LE(largeSteps * 2, smallSteps * 5);
    }
}

TEST(EncodedWordTest, NeedsEncoding) {
    EXPECT_FALSE(EncodedWord::needsEncoding(""));
    EXPECT_FALSE(EncodedWord::needsEncoding("Plain subject ~!"));
    EXPECT_TRUE(EncodedWord::needsEncoding("tab\there"));
    EXPECT_TRUE(EncodedWord::needsEncoding("line\r\nbreak"));
    EXPECT_TRUE(EncodedWord::needsEncoding("del\x7F"));
    EXPECT_TRUE(EncodedWord::needsEncoding("caf\xC3\xA9"));
}

TEST(EncodedWordTest, EncodesInWordsOfAtMost45Bytes) {
    EXPECT_EQ(EncodedWord::encodeIfNeeded("Hello there"), "Hello there");
    EXPECT_EQ(EncodedWord::encodeIfNeeded("Caf\xC3\xA9"), "=?UTF-8?B?Q2Fmw6k=?=");

    std::string e23;
    for (int i = 0; i < 23; ++i) e23 += "\xC3\xA9";  // 46 bytes
    const std::string two = EncodedWord::encodeIfNeeded(e23);
    const std::size_t join = two.find("\r\n ");
    ASSERT_NE(join, std::string::npos);
    EXPECT_EQ(two.find("\r\n ", join + 1), std::string::npos);
    EXPECT_EQ(two.substr(join + 3), "=?UTF-8?B?w6k=?=");

    // 46 bytes: the last character does not fit and opens a second word.
    const std::string full = EncodedWord::encodeIfNeeded(std::string(44, 'a') + "\xC3\xA9");
    EXPECT_TRUE(full.ends_with("?=\r\n =?UTF-8?B?w6k=?=")) << full;
    const std::string fortyFive = EncodedWord::encodeIfNeeded(std::string(43, 'a') + "\xC3\xA9");
    EXPECT_EQ(fortyFive.size(), 72u);
    EXPECT_EQ(fortyFive.find("\r\n"), std::string::npos);

    // A family emoji (25 bytes, seven scalars) is one character: it moves to the next word whole.
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
        "\xF0\x9F\x91\xA6";
    const std::string split = EncodedWord::encodeIfNeeded(std::string(30, 'x') + family);
    EXPECT_EQ(EncodedWord::decode(split.substr(split.find("\r\n ") + 3)), family);

    // One character longer than 45 bytes forms a longer word of its own.
    std::string stacked = "a";
    for (int i = 0; i < 30; ++i) stacked += "\xCC\x81";
    const std::string longWord = EncodedWord::encodeIfNeeded("b" + stacked);
    EXPECT_EQ(EncodedWord::decode(longWord.substr(longWord.find("\r\n ") + 3)), stacked);
}

TEST(EncodedWordTest, EncodedValuesDecodeBack) {
    for (const std::string& value : std::vector<std::string>{
             "Caf\xC3\xA9 au lait", "\xE2\x82\xAC rates for 2026 and a long tail of words to wrap around",
             "tab\tand\r\nbreak", "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89 party =?not-a-word?= ?=",
             std::string(200, 'z') + "\xC3\xBC"}) {
        EXPECT_EQ(EncodedWord::decode(EncodedWord::encodeIfNeeded(value)), value) << value;
    }
}

}  // namespace
