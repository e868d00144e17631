#include <gtest/gtest.h>

#include <string>

#include "MIME/Charset.h"

using namespace corvane;

namespace {

TEST(CharsetTest, NormalizesLabels) {
    const std::pair<std::optional<std::string_view>, std::string> cases[] = {
        {std::nullopt, ""},
        {"UTF-8", "utf-8"},
        {"  \"UTF-8\"\r\n", "utf-8"},
        {"utf-8*en", "utf-8"},
        {"\"", "\""},
        {"\"\"", ""},
        {"\" Latin1\"", " latin1"},  // the text inside quotes is not trimmed again
        {"\xC2\xA0ISO-8859-1\t", "iso-8859-1"},
    };
    for (const auto& [label, expected] : cases) EXPECT_EQ(Charset::normalize(label), expected);
}

TEST(CharsetTest, UTF8LabelsFallBackToWindows1252AsAWhole) {
    for (const auto label :
         {"UTF-8", " \"utf-8\" ", "utf-8*de", "us-ascii", "7bit", "", "x-unknown-charset"}) {
        EXPECT_EQ(Charset::decode("Gr\xC3\xBC\xC3\x9F"
                                  "e",
                                  std::string_view(label)),
                  "Gr\xC3\xBC\xC3\x9F"
                  "e")
            << label;
        // One invalid byte sends the whole text through Windows-1252, valid sequences included.
        EXPECT_EQ(Charset::decode("caf\xE9 \xC3\xBC", std::string_view(label)),
                  "caf\xC3\xA9 \xC3\x83\xC2\xBC")
            << label;
    }
    EXPECT_EQ(Charset::decode("plain", std::nullopt), "plain");
    for (const auto label : {"utf-8", "shift_jis", "utf-16", "bogus"}) {
        EXPECT_EQ(Charset::decode("", std::string_view(label)), "");
    }
    // Overlongs, surrogates and values above U+10FFFF are not UTF-8.
    EXPECT_EQ(Charset::decode("\xC0\xAF", "utf-8"), "\xC3\x80\xC2\xAF");
    EXPECT_EQ(Charset::decode("\xED\xA0\x80", "utf-8"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(Charset::decode("\xF4\x90\x80\x80", "utf-8").substr(0, 2), "\xC3\xB4");
    EXPECT_EQ(Charset::decode("\xF0\x9F\x98\x80", "utf-8"), "\xF0\x9F\x98\x80");
}

// Long ASCII runs are passed over many bytes at a time: a byte beyond ASCII is judged wherever it
// falls in them, and a text handed over whole comes back whole.
TEST(CharsetTest, BytesBeyondASCIIAreJudgedAnywhereInALongText) {
    for (std::size_t at = 0; at < 70; ++at) {
        std::string invalid(70, 'a');
        invalid[at] = '\xE9';
        std::string expected(70, 'a');
        expected.replace(at, 1, "\xC3\xA9");
        EXPECT_EQ(Charset::decode(invalid, "utf-8"), expected) << at;
        EXPECT_EQ(Charset::decodeOwned(std::string(invalid), "utf-8"), expected) << at;
        std::string kept;
        EXPECT_EQ(Charset::headerText(invalid, kept), expected) << at;
        EXPECT_EQ(Charset::decodeOwned(std::string(expected), "us-ascii"), expected) << at;
        EXPECT_EQ(Charset::headerText(expected, kept).data(), expected.data()) << at;  // not copied
    }
}

TEST(CharsetTest, Windows1252AndLatin9Tables) {
    EXPECT_EQ(Charset::decode("\x80", "ISO-8859-1"), "\xE2\x82\xAC");  // euro sign, not U+0080
    EXPECT_EQ(Charset::decode("\x81", "iso-8859-1"), "\xC2\x81");      // undefined: the C1 control
    EXPECT_EQ(Charset::decode("\x9F\xA0\xFF", "cp1252"), "\xC5\xB8\xC2\xA0\xC3\xBF");
    EXPECT_EQ(Charset::decodeWindows1252("\x8D\x8F\x90\x9D"), "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(Charset::decodeWindows1252("\x82\x99"), "\xE2\x80\x9A\xE2\x84\xA2");

    EXPECT_EQ(Charset::decode("\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE", "latin9"),
              "\xE2\x82\xAC\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8");
    EXPECT_EQ(Charset::decodeLatin9("\x80\xA3\xE9"), "\xC2\x80\xC2\xA3\xC3\xA9");

    // Every byte decodes to exactly one scalar, and the result is always valid UTF-8.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Charset::decode(Charset::decodeWindows1252(all), "utf-8"), Charset::decodeWindows1252(all));
    EXPECT_EQ(Charset::decode(Charset::decodeLatin9(all), "utf-8"), Charset::decodeLatin9(all));
}

TEST(CharsetTest, OtherCharsetsGoThroughConverters) {
    const std::tuple<std::string_view, std::string, std::string> cases[] = {
        {"iso-8859-2", "\xA1", "\xC4\x84"},         // Ą
        {"Windows-1251", "\xC0", "\xD0\x90"},       // А
        {"koi8-r", "\xC1", "\xD0\xB0"},             // а, via the IANA registry
        {"shift_jis", "\x82\xA0", "\xE3\x81\x82"},  // あ
        {"x-sjis", "\x82\xA0", "\xE3\x81\x82"},
        {"euc-jp", "\xA4\xA2", "\xE3\x81\x82"},
        {"iso-2022-jp", "\x1B$B$\"\x1B(B", "\xE3\x81\x82"},
        {"gb2312", "\xC4\xE3", "\xE4\xBD\xA0"},  // 你
        {"big5", "\xA7\x41", "\xE4\xBD\xA0"},
        {"utf-16le", std::string("A\0", 2), "A"},
        {"utf-16be", std::string("\0A", 2), "A"},
        {"utf-16",
         std::string("\xFF\xFE"
                     "A\0",
                     4),
         "A"},
        {"utf-16", std::string("\xFE\xFF\0A", 4), "A"},
    };
    for (const auto& [label, bytes, expected] : cases)
        EXPECT_EQ(Charset::decode(bytes, label), expected) << label;
}

TEST(CharsetTest, ISO2022JPPiecesJoinedAsBytes) {
    const std::pair<std::string, std::string> cases[] = {
        // A shift back to ASCII right before another designation.
        {"\x1B$B$\"\x1B(B\x1B$B$\"\x1B(B", "\xE3\x81\x82\xE3\x81\x82"},
        {"\x1B$B$\"\x1B(B\x1B(J\\\x1B(B", "\xE3\x81\x82\xC2\xA5"},  // JIS X 0201 yen sign
        // ASCII between the pieces is kept.
        {"\x1B$B$\"\x1B(Ba\x1B$B$\"\x1B(B", "\xE3\x81\x82" "a\xE3\x81\x82"},
        // A final "ESC ( B" has nothing after it to replace it.
        {"a\x1B(B", "a"},
        // A piece of nothing but designations between two others.
        {"\x1B$B$\"\x1B(B\x1B$B\x1B(B\x1B$B$$\x1B(B", "\xE3\x81\x82\xE3\x81\x84"},
        {"\x1B$B$\"\x1B(B\x1B$B\x1B$B$$\x1B(B", "\xE3\x81\x82\xE3\x81\x84"},
        {"a\x1B$B\x1B(Bb", "ab"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Charset::decode(bytes, "iso-2022-jp"), expected);
        EXPECT_EQ(Charset::decode(bytes, "ISO-2022-JP-2"), expected);
    }
    // Other charsets see the same bytes unchanged.
    EXPECT_EQ(Charset::decode("\x1B(B\x1B$B", "koi8-r"), "\x1B(B\x1B$B");
}

TEST(CharsetTest, InvalidBytesForAConverterFallBack) {
    // A lone Shift JIS lead byte is truncated: the UTF-8 and Windows-1252 fallbacks take over.
    EXPECT_EQ(Charset::decode("ok\x82", "shift_jis"), "ok\xE2\x80\x9A");
    // An odd byte count is not UTF-16; the bytes happen to be valid UTF-8.
    EXPECT_EQ(Charset::decode("abc", "utf-16le"), "abc");
    // An unpaired surrogate is invalid UTF-16.
    EXPECT_EQ(Charset::decode(std::string("\x00\xD8"
                                          "a\x00",
                                          4),
                              "utf-16le"),
              std::string("\0\xC3\x98"
                          "a\0",
                          5));
}

TEST(CharsetTest, EncodingLookup) {
    EXPECT_EQ(Charset::encoding("latin2"), "ISO-8859-2");
    EXPECT_EQ(Charset::encoding("ms_kanji"), "Shift_JIS");
    EXPECT_TRUE(Charset::encoding("koi8-r").has_value());
    EXPECT_TRUE(Charset::encoding("windows-1255").has_value());
    EXPECT_FALSE(Charset::encoding("no-such-charset").has_value());
    EXPECT_FALSE(Charset::encoding("").has_value());
    EXPECT_FALSE(Charset::encoding(std::string_view("utf-8\0x", 7)).has_value());
}

TEST(CharsetTest, HeaderBytes) {
    EXPECT_EQ(Charset::decodeHeaderBytes("Subject: caf\xC3\xA9"), "Subject: caf\xC3\xA9");
    EXPECT_EQ(Charset::decodeHeaderBytes("Subject: caf\xE9"), "Subject: caf\xC3\xA9");
    EXPECT_EQ(Charset::decodeHeaderBytes(""), "");
}

}  // namespace
