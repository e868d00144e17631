#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MIME/Base64Lenient.h"
#include "MIME/QuotedPrintable.h"
#include "MIME/TransferEncoding.h"
#include "MIME/tests/HostileHTML.h"

using namespace corvane;

namespace {

struct DecodeCase {
    std::string input;
    bool header;
    std::string expected;
};

TEST(QuotedPrintableTest, DecodesBodyAndHeaderForms) {
    const DecodeCase cases[] = {
        // Soft line breaks, with or without white space before them, CR LF or LF.
        {"a=\r\nb", false, "ab"},
        {"a=  \r\nb", false, "ab"},
        {"a=\t\nb", false, "ab"},
        {"a=\nb", false, "ab"},
        // Escapes in either case; malformed ones stay literal and the next byte is ordinary input.
        {"a=3d", false, "a="},
        {"a=3D", false, "a="},
        {"a=4", false, "a=4"},
        {"a=XY", false, "a=XY"},
        {"a= b", false, "a= b"},
        {"=\rx", false, "=\rx"},
        {"=3", false, "=3"},
        // A dangling "=" ends a body but stays in a header.
        {"end=", false, "end"},
        {"end=  ", false, "end"},
        {"end=", true, "end="},
        {"end=  ", true, "end=  "},
        // Underscores are spaces only in header mode.
        {"Caf=C3=A9_au_lait", true, "Caf\xC3\xA9 au lait"},
        {"Caf=C3=A9_au_lait", false, "Caf\xC3\xA9_au_lait"},
        // Hard line breaks and trailing white space on them are kept.
        {"x  \r\ny", false, "x  \r\ny"},
        {"", false, ""},
        {"=00=FF", false, std::string("\0\xFF", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedPrintable::decode(c.input, c.header), c.expected)
            << "input: " << c.input << " header: " << c.header;
    }
}

TEST(QuotedPrintableTest, EncodesWithCrLfAndSoftBreaks) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"a b\nc", "a b\r\nc"},
        {"a\r\nb\rc\n", "a\r\nb\r\nc\r\n"},
        {"end ", "end=20"},
        {"tab\there\t", "tab\there=09"},
        {"caf\xC3\xA9", "caf=C3=A9"},
        {"a=b", "a=3Db"},
        {std::string("\x01\x7F", 2), "=01=7F"},
        {std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + std::string(5, 'x')},
        {std::string(75, 'x'), std::string(75, 'x')},
        {std::string(76, 'x'), std::string(75, 'x') + "=\r\nx"},
        // An escape is never split: it moves to the next line whole.
        {std::string(74, 'x') + "\xC3\xA9", std::string(74, 'x') + "=\r\n=C3=A9"},
        {std::string(72, 'x') + "\xC3\xA9", std::string(72, 'x') + "=C3=\r\n=A9"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(QuotedPrintable::encode(input), expected) << input;
}

TEST(QuotedPrintableTest, EncodedLinesStayShortAndDecodeBack) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 400);
        for (int i = 0; i < length; ++i) {
            const int pick = static_cast<int>(random() % 10);
            text.push_back(pick == 0   ? '\n'
                           : pick == 1 ? ' '
                           : pick == 2 ? '='
                           : pick == 3 ? '\t'
                                       : static_cast<char>(random() % 256));
        }
        const std::string encoded = QuotedPrintable::encode(text);
        std::size_t lineStart = 0;
        while (lineStart <= encoded.size()) {
            std::size_t end = encoded.find("\r\n", lineStart);
            if (end == std::string::npos) end = encoded.size();
            const std::string_view line(encoded.data() + lineStart, end - lineStart);
            ASSERT_LE(line.size(), 76u);
            if (!line.empty()) {
                ASSERT_NE(line.back(), ' ');
                ASSERT_NE(line.back(), '\t');
            }
            for (const char c : line) ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == '\t') << int(c);
            lineStart = end + 2;
        }
        // Line ends come back as CR LF.
        std::string expected;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                expected += "\r\n";
            } else if (text[i] == '\r') {
                expected += "\r\n";
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                expected += text[i];
            }
        }
        ASSERT_EQ(QuotedPrintable::decode(encoded), expected);
    }
}

TEST(Base64LenientTest, DecodesMalformedInput) {
    const std::pair<std::string, std::string> cases[] = {
        {"SGVsbG8=", "Hello"},
        {"SGVs bG8=", "Hello"},
        {"SGVs\r\nbG8=", "Hello"},
        {"SGVsbG8", "Hello"},
        {"SGVsbG8=!!", "Hello"},
        {"SGVsbG8xZ", "Hello1"},  // one leftover character is dropped
        {"SG=VsbG8=", "Hello"},   // padding in the middle vanishes
        {"-_-_", "\xFB\xFF\xBF"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"", ""},
        {"====", ""},
        {"QQ", "A"},
        {"QUI", "AB"},
        {"Q\xC3\xA9UI=", "AB"},  // non-ASCII bytes are skipped
        {"QR==", "A"},           // stray low bits are ignored
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Base64Lenient::decode(input), expected) << input;
}

TEST(Base64LenientTest, RoundTripsThroughWrappingAndNoise) {
    std::mt19937 random(11);
    for (std::size_t length = 0; length < 300; ++length) {
        std::string bytes(length, '\0');
        for (auto& b : bytes) b = static_cast<char>(random() % 256);
        const std::string wrapped = Base64Lenient::encodeWrapped(bytes);
        ASSERT_EQ(Base64Lenient::decode(wrapped), bytes);
        ASSERT_EQ(Base64Lenient::decode(Base64Lenient::encode(bytes)), bytes);
        // Junk in odd places between the characters changes nothing.
        std::string noisy;
        for (const char c : Base64Lenient::encode(bytes)) {
            noisy += c;
            if (random() % 5 == 0) noisy += (random() % 2) ? "\r\n" : " *";
        }
        ASSERT_EQ(Base64Lenient::decode(noisy), bytes);
    }
}

// Encoders wrap at many widths; a width that is no multiple of four puts quads across line
// breaks, and every length ends the data in a different place of the decoder's runs of quads.
TEST(Base64LenientTest, BodiesDecodeWhateverTheirLineWidth) {
    std::mt19937 random(5);
    for (const std::size_t width : {4u, 13u, 60u, 64u, 72u, 74u, 76u, 77u}) {
        for (const std::string_view lineBreak : {"\r\n", "\n"}) {
            for (std::size_t length = 0; length < 260; ++length) {
                std::string bytes(length, '\0');
                for (auto& b : bytes) b = static_cast<char>(random() % 256);
                const std::string flat = Base64Lenient::encode(bytes);
                std::string body;
                for (std::size_t at = 0; at < flat.size(); at += width) {
                    body += flat.substr(at, width);
                    body += lineBreak;
                }
                ASSERT_EQ(Base64Lenient::decodeBody(body), bytes) << width << " " << length;
                ASSERT_EQ(Base64Lenient::decodeBody(body + "..\r\n* *\r\n"), bytes) << width << " " << length;
                const std::string_view unended = std::string_view(body).substr(0, body.size() - lineBreak.size());
                if (!body.empty()) {
                    ASSERT_EQ(Base64Lenient::decodeBody(unended), bytes) << width << " " << length;
                }
            }
        }
    }
}

TEST(Base64LenientTest, WrapsAtSeventySixCharacters) {
    EXPECT_EQ(Base64Lenient::encodeWrapped(""), "");
    EXPECT_EQ(Base64Lenient::encodeWrapped("Hello"), "SGVsbG8=");
    const std::string one = Base64Lenient::encodeWrapped(std::string(57, 'a'));
    EXPECT_EQ(one.size(), 76u);
    EXPECT_EQ(one.find('\r'), std::string::npos);
    const std::string two = Base64Lenient::encodeWrapped(std::string(58, 'a'));
    ASSERT_EQ(two.size(), 76u + 2 + 4);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(78), "YQ==");
    const std::string three = Base64Lenient::encodeWrapped(std::string(114, 'a'));
    EXPECT_EQ(three.size(), 76u * 2 + 2);
    EXPECT_FALSE(three.ends_with("\r\n"));
}

TEST(TransferEncodingTest, DispatchesOnTrimmedCaseInsensitiveName) {
    const std::string crlf = "a=3D\r\nSGVsbG8=\r\n";
    EXPECT_EQ(TransferEncoding::decode("SGVsbG8=", " BASE64 "), "Hello");
    EXPECT_EQ(TransferEncoding::decode("SGVsbG8=", "\tBase64\xC2\xA0"), "Hello");  // NBSP is white space
    EXPECT_EQ(TransferEncoding::decode("a=3Db=\r\nc", "Quoted-Printable"), "a=bc");
    for (const auto name : {"7bit", "8bit", "binary", "", "base-64", "quoted-printable; x"}) {
        EXPECT_EQ(TransferEncoding::decode(crlf, std::string_view(name)), crlf) << name;
    }
    EXPECT_EQ(TransferEncoding::decode(crlf, std::nullopt), crlf);
}

TEST(TransferEncodingTest, Base64BodiesEndAtTheirPaddingAndPassOverEveryOtherByte) {
    // "Gr\u00FC\u00DFe aus Z\u00FCrich!\n" (21 bytes, no padding) and "Gr\u00FC\u00DFe\n" (8 bytes, padded).
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich!\n";
    const std::string data = "R3LDvMOfZSBhdXMgWsO8cmljaCEK";
    const std::string padded = "R3LDvMOfZQo=";
    const std::string shortText = "Gr\xC3\xBC\xC3\x9F" "e\n";
    const std::pair<std::string, std::string> cases[] = {
        {data + "\r\n", text},
        {data + "  \r\n\r\n", text},                                   // trailing white space, empty line
        {data.substr(0, 16) + "\r\n" + data.substr(16) + "\r\n", text},  // wrapped
        {padded + "\r\nThanks\r\n", shortText},                          // after the padding
        {padded, shortText},
        // Bytes outside the alphabet are skipped wherever they stand, however many there are on a
        // line: white space between groups, punctuation, 8-bit bytes, lines of junk.
        {"SGVs bG8=", "Hello"},
        {"SGVs bG8g\r\nV29y bGQ=\r\n", "Hello World"},
        {"SGVs bG8g V29y bGQh\r\n", "Hello World!"},
        {"SGVsbG8g\r\nV29y!bGQ\r\n", "Hello World"},
        {"SGVsbG8g\r\nV29y bGQ h\r\n", "Hello World!"},
        {"SGVsbG8g\r\nV29y!!bGQh\r\n", "Hello World!"},
        {"SGVs\xC2\xA0 bG8g\r\nV29y\xC2\xA0 bGQh\r\n", "Hello World!"},
        {"SGVs\xC3\xA9" "bG8g\r\nV29ybGQ\r\n", "Hello World"},
        {std::string("SGVs\0\0bG8g\r\n", 12), "Hello "},
        {"SGVsbG8g\r\n..\r\n**\r\nV29ybGQh\r\n", "Hello World!"},
        {"SGVsbG8=!!", "Hello"},
        {"!!\r\nSGVsbG8=", "Hello"},
        {"SGVsbG8g\r\nV29ybGQh\xC3\xA9\r\n", "Hello World!"},
        {"SGVs\rbG8g\rV29y\rbGQh\r", "Hello World!"},
        // Letters after data without padding are more data, words of a footer among them.
        {data + "\r\nV29ybGQh\r\n", text + "World!"},
        {"SGVsbG8g\r\nHi! Bye\r\n", "Hello \x1E r"},
        {data + "\r\n-", text},  // one character left over is dropped
        // "-" and "_" read as "+" and "/" wherever they stand, a cut delimiter line among them.
        {"-_-_\r\n-_-_\r\n", "\xFB\xFF\xBF\xFB\xFF\xBF"},
        {"SGVsbG8g\r\nV29y-bGQ\r\n", "Hello Wor\xF9\xB1\x90"},
        {data + "\r\n--b-\r\n", text + "\xFB\xE6\xFE"},
        // A line of the alphabet is data wherever it stands: after a short line, wider than the
        // first, after a blank line or a line of one stray byte.
        {"SGVsbG8g\r\nV29y\r\nbGQh\r\n", "Hello World!"},
        {"SGVsbG8g\r\nV29ybGQhIQ\r\n", "Hello World!!"},
        {"SGVsbG8g\r\n\r\nV29ybGQh\r\n\r\nIQ\r\n\r\n", "Hello World!!"},
        {"SGVsbG8g\r\n\r\nIQ\r\n", "Hello !"},
        {"SGVsbG8g\r\n*\r\nV29ybGQh\r\n", "Hello World!"},
        // Padding ends the data where it completes a quad, also within a line; an "=" that
        // completes none is skipped.
        {"QQ==QUJD\r\n", "A"},
        {"SGVsbG8=\r\nQUJD\r\n", "Hello"},
        {"QUJD=QUJD\r\n", "ABCABC"},
        {"QQ=\r\n=QUJD\r\n", "A"},
        {"QQ=Q=QUJD\r\n", "A\x04"},
        {"", ""},
    };
    for (const auto& [body, expected] : cases) {
        EXPECT_EQ(TransferEncoding::decode(body, "base64"), expected) << body;
    }
}

TEST(TransferEncodingTest, HugeSingleLinesDecode) {
    // 10 MB without a line break, in both encodings (bench_mime_hostile measures the time).
    const std::string raw(10 * 1024 * 1024, 'x');
    EXPECT_EQ(QuotedPrintable::decode(raw), raw);
    // Every "=" but the last is a malformed escape kept as written; the last one dangles.
    EXPECT_EQ(QuotedPrintable::decode(std::string(10 * 1024 * 1024, '=')).size(), 10u * 1024 * 1024 - 1);
    EXPECT_EQ(Base64Lenient::decode(Base64Lenient::encode(raw)), raw);
    EXPECT_EQ(Base64Lenient::decode(std::string(10 * 1024 * 1024, '!')), "");
}

TEST(TransferEncodingTest, Base64BodiesOfManyLinesDecode) {
    // Short lines after a wide one, junk lines and lines of words with gaps are all read through
    // (bench_mime_hostile measures the time).
    const std::string shortLines = "QUJDREVG\r\n" + corvane::testing::repeated("QUJD\r\n", 1'000'000);
    EXPECT_EQ(Base64Lenient::decodeBody(shortLines).size(), 3'000'006u);
    EXPECT_EQ(Base64Lenient::decodeBody(corvane::testing::repeated("!\r\n", 1'000'000) + "QUJD"), "ABC");
    EXPECT_EQ(Base64Lenient::decodeBody("QUJD\r\n" + corvane::testing::repeated("a b c\r\n", 1'000'000)).size(),
              3u + 2'250'000u);
}

}  // namespace
