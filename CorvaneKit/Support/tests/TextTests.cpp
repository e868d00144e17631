#include "Support/Text.h"

#include "Support/CharacterWalk.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <optional>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace corvane::text;

namespace {

// ICU's own segmentation of the whole text, without the ASCII shortcuts: each character's end.
std::vector<std::size_t> icuCharacterEnds(const std::string& s) {
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* text = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
    it->setText(text, status);
    EXPECT_TRUE(U_SUCCESS(status));
    std::vector<std::size_t> ends;
    it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next())
        ends.push_back(static_cast<std::size_t>(end));
    utext_close(text);
    return ends;
}

std::size_t icuCharacterCount(const std::string& s) { return icuCharacterEnds(s).size(); }

}  // namespace

TEST(Text, CountsGraphemeClusters) {
    struct Case {
        const char* text;
        std::size_t characters;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\r\n", 1},
        {"a\r\nb", 3},
        {"\n\r", 2},
        {"\r\r\n", 2},
        {"e\u0301", 1},                                                     // e + combining acute
        {"\u00E9", 1},                                                      // precomposed é
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1},  // family (ZWJ sequence)
        {"\U0001F44D\U0001F3FD", 1},                                        // thumbs up, medium skin tone
        {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 2},                    // two flags
        {"\U0001F1EB\U0001F1F7\U0001F1E9", 2},  // a flag and a lone regional indicator
        {"#\uFE0F\u20E3", 1},                   // keycap: ASCII followed by marks
        {"\u1100\u1161\u11A8", 1},              // Hangul jamo forming one syllable
        {"\u06001", 1},                         // Arabic number sign (Prepend) joins the next digit
        {"\u06001\u0301x", 2},
        {"Hi \U0001F44B\U0001F3FD\r\nCaf\u00E9 e\u0301!", 12},
        {"\xFF\xFE", 2},  // ill-formed bytes count one each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.characters) << c.text;
        EXPECT_EQ(characterCount(c.text), icuCharacterCount(c.text)) << c.text;
    }
}

// The ASCII shortcut must never change ICU's answer: random mixes of fragments that interact
// across the ASCII/non-ASCII edge (marks after letters, Prepend before digits, CR LF, emoji).
TEST(Text, CharacterCountMatchesIcuOnRandomMixes) {
    const char* fragments[] = {"a",          " ",          "\r",          "\n",     "\r\n",   "1",
                               "#",          "\u0301",     "\u0600",      "\u200D", "\uFE0F", "\u20E3",
                               "\U0001F468", "\U0001F3FD", "\U0001F1EB",  "\u1100", "\u1161", "\u00E9",
                               "\u3000",     "\xFF",       "\u0915\u094D", "\u00DF", "\u0416", "\u2014",
                               "\u2026",     "\u20AC",     "\u4E2D",      "\u3042", "\u3099", "\u00A9",
                               "\u00AD",     "\u203C",     "\uAC00",      "\u0483", "\u00E9\u0301"};
    std::mt19937 random(20250304);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        for (int i = 0; i < 12; ++i) s += fragments[pick(random)];
        ASSERT_EQ(characterCount(s), icuCharacterCount(s)) << s;
    }
}

// Header values walked character by character take a byte at a time when they are plain ASCII:
// every ASCII byte, alone and beside CR, LF and the rest, must split as ICU splits it.
TEST(Text, ForEachCharacterSplitsAsIcuDoes) {
    std::vector<std::string> texts = {"", "a\r\nb", "\r", "a\rb", "\n\r", "\r\r\n", "To: a@b.c, \"D, E\" <d@e.f>",
                                      "e\u0301,x", "#\uFE0F\u20E3 <a@b>", "\xFF,"};
    for (int c = 0; c < 0x80; ++c) {
        const std::string byte(1, static_cast<char>(c));
        for (const std::string& s : {byte, "a" + byte + "b", byte + byte, "\r" + byte, byte + "\n"}) texts.push_back(s);
    }
    for (const std::string& s : texts) {
        std::vector<std::size_t> ends;
        std::string joined;
        corvane::forEachCharacter(s, [&](std::string_view character) {
            joined.append(character);
            ends.push_back(static_cast<std::size_t>(character.data() - s.data()) + character.size());
        });
        EXPECT_EQ(joined, s);
        EXPECT_EQ(ends, icuCharacterEnds(s)) << s;
    }
}

// Letters, punctuation and ideographs beside each other are counted without ICU: every scalar of
// the Basic Multilingual Plane, after a letter, before one and doubled, must count as ICU counts
// it (a combining mark, a Prepend or Hangul scalar taken for a lone one would not).
TEST(Text, CharacterCountMatchesIcuBesideEveryScalar) {
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string scalar;
        appendScalar(scalar, c);
        for (const std::string& s : {"a" + scalar, scalar + "a", scalar + scalar, "\u00E9" + scalar + "\u00E9"})
            ASSERT_EQ(characterCount(s), icuCharacterCount(s)) << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(Text, CutsOnCharacterBoundaries) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    EXPECT_EQ(characterPrefix(family + "abc", 1), family);
    EXPECT_EQ(characterPrefix("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(characterPrefix("e\u0301x", 1), "e\u0301");
    EXPECT_EQ(characterPrefix("abc", 0), "");
    EXPECT_EQ(characterPrefix("abc", 10), "abc");
    struct Cut {
        const char* text;
        std::size_t characters;
        const char* prefix;
    };
    const Cut cuts[] = {
        {"Caf\u00E9 cr\u00E8me", 4, "Caf\u00E9"},
        {"Cafe\u0301 cr\u00E8me", 4, "Cafe\u0301"},                   // a combining mark stays with its letter
        {"\u00E9\u0301\u00E9", 1, "\u00E9\u0301"},                     // also after a precomposed one
        {"\u0416\u0417\u0418", 2, "\u0416\u0417"},                     // Cyrillic
        {"\u4E2D\u6587\u3042\u304B\u3099", 4, "\u4E2D\u6587\u3042\u304B\u3099"},  // kana with a voicing mark
        {"\uAC00\u11A8x", 1, "\uAC00\u11A8"},                           // Hangul syllable with a trailing jamo
        {"\u1100\u1161\u11A8\u1100", 1, "\u1100\u1161\u11A8"},
        {"\u00E9\r\n\u00E9", 2, "\u00E9\r\n"},                         // CR LF between Latin letters
        {"\u2014\U0001F468\u200D\U0001F469\u2014", 2, "\u2014\U0001F468\u200D\U0001F469"},  // ZWJ sequence
        {"\u00A9\uFE0F\u00E9", 1, "\u00A9\uFE0F"},                     // a pictograph and its presentation selector
        {"\u00E9\U0001F1EB\U0001F1F7\u00E9", 2, "\u00E9\U0001F1EB\U0001F1F7"},  // a flag
        {"\u0600\u00E9x", 1, "\u0600\u00E9"},                           // Prepend joins the next letter
    };
    for (const Cut& cut : cuts) EXPECT_EQ(characterPrefix(cut.text, cut.characters), cut.prefix) << cut.text;
    EXPECT_EQ(characterSuffix("a\r\nb", 2), "\r\nb");
    EXPECT_EQ(characterSuffix("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 1), "\U0001F1E9\U0001F1EA");
    EXPECT_EQ(characterSuffix("x" + family, 1), family);
    EXPECT_EQ(characterSuffix("abc", 0), "");
    EXPECT_EQ(characterSuffix("abc", 5), "abc");
}

TEST(Text, Utf8ValidationRepairAndScalars) {
    for (const char* good : {"", "abc", "\u00E9", "\u20AC", "\U0001F600", "\U0010FFFF"})
        EXPECT_TRUE(isValidUtf8(good)) << good;
    for (const char* bad :
         {"\xC0\x80", "\xC1\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xF8"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
    // Where the first ill-formed sequence begins.
    EXPECT_EQ(validUtf8Length("abc"), 3u);
    EXPECT_EQ(validUtf8Length("ab\xE2\x82" "c"), 2u);
    EXPECT_EQ(validUtf8Length("\u00E9\u20AC\x80"), 5u);
    EXPECT_EQ(validUtf8Length("abcdefghij\xF8"), 10u);  // past a run of eight ASCII bytes

    // One U+FFFD for each maximal ill-formed subpart.
    EXPECT_EQ(repairUtf8("a\xE2\x82"
                         "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(repairUtf8("\xF0\x9F\x98"), "\uFFFD");
    EXPECT_EQ(repairUtf8("\xC0\x80"), "\uFFFD\uFFFD");
    EXPECT_EQ(repairUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(repairUtf8("ok \u20AC"), "ok \u20AC");

    const std::string mixed = "a\u20AC\U0001F600";
    std::size_t pos = 0;
    EXPECT_EQ(nextScalar(mixed, pos), U'a');
    EXPECT_EQ(nextScalar(mixed, pos), U'\u20AC');
    EXPECT_EQ(nextScalar(mixed, pos), U'\U0001F600');
    EXPECT_EQ(pos, mixed.size());
    EXPECT_EQ(nextScalar(mixed, pos), U'\uFFFD');  // past the end: no crash, no move
    EXPECT_EQ(pos, mixed.size());
    EXPECT_EQ(scalarCount(mixed), 3u);
    EXPECT_EQ(scalarPrefix(mixed, 2), "a\u20AC");
    EXPECT_EQ(scalarPrefix(mixed, 9), mixed);

    std::string out;
    for (const char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) appendScalar(out, c);
    EXPECT_EQ(out, "a\u00E9\u20AC\U0001F600");
    out.clear();
    appendScalar(out, 0xD800);
    appendScalar(out, 0x110000);
    EXPECT_EQ(out, "\uFFFD\uFFFD");
}

TEST(Text, TrimsWhitespaceAndNewlines) {
    struct Case {
        const char* text;
        const char* whitespace;
        const char* whitespaceAndNewlines;
    };
    const Case cases[] = {
        {" \t a b \t ", "a b", "a b"},
        {"\n a \r\n", "\n a \r\n", "a"},
        {"\u00A0\u3000x\u2003", "x", "x"},
        {"\u2028\u0085x\u2029", "\u2028\u0085x\u2029", "x"},
        {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},  // zero width space is not white space
        {" \t\u00A0 ", "", ""},
        {"", "", ""},
        {"x \xFF", "x \xFF", "x \xFF"},  // an ill-formed byte stops trimming
        {"\v\fx", "\v\fx", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimWhitespace(c.text), c.whitespace) << c.text;
        EXPECT_EQ(trimWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
    }
    EXPECT_TRUE(isWhitespace(U'\u00A0'));
    EXPECT_FALSE(isWhitespace(U'\n'));
    EXPECT_TRUE(isWhitespaceOrNewline(U'\u0085'));
    EXPECT_FALSE(isWhitespaceOrNewline(U'\u200B'));
}

TEST(Text, MapsCaseInTheRootLocale) {
    EXPECT_EQ(uppercased("stra\u00DFe"), "STRASSE");
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");  // never the Turkish dotted capital
    EXPECT_EQ(lowercased("ISTANBUL"), "istanbul");  // never the Turkish dotless i
    EXPECT_EQ(lowercased("\u00C9COLE"), "\u00E9cole");
    EXPECT_EQ(uppercased("\u00E9cole"), "\u00C9COLE");
    EXPECT_EQ(lowercased("\u0130"), "i\u0307");
    EXPECT_EQ(lowercased("A\xFF"), "a\uFFFD");
    EXPECT_EQ(lowercased("\u00C9\xFF"), "\u00E9\uFFFD");

    EXPECT_EQ(asciiLowercased("Content-TYPE \u00C4"), "content-type \u00C4");
    EXPECT_TRUE(equalsIgnoringAsciiCase("Content-Type", "content-TYPE"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\u00E4", "\u00C4"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("abc", "ab"));
}

TEST(Text, FoldsCaseAndDiacritics) {
    EXPECT_EQ(caseFolded("Stra\u00DFe"), "strasse");
    EXPECT_EQ(caseFolded("\u03A3\u0391\u03A3"), "\u03C3\u03B1\u03C3");
    EXPECT_EQ(caseFolded("MiXeD"), "mixed");

    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Cr\u00E8me Br\u00FBl\u00E9e", "creme brulee"},
        {"\u00C5NGSTR\u00D6M", "angstrom"},
        {"\u0130stanbul", "istanbul"},
        {"Cafe\u0301", "cafe"},            // decomposed input
        {"\u1EC6", "e"},                   // two marks on one letter
        {"\uD55C\uAD6D", "\uD55C\uAD6D"},  // Hangul syllables come back composed
        {"\u65E5\u672C", "\u65E5\u672C"},
        {"Stra\u00DFe", "strasse"},
    };
    for (const Case& c : cases) EXPECT_EQ(foldedForSearch(c.text), c.folded) << c.text;
}

TEST(Text, NormalisesToNfcAndNfd) {
    EXPECT_EQ(nfc("e\u0301"), "\u00E9");
    EXPECT_EQ(nfc("\u212B"), "\u00C5");  // the Angstrom sign is canonically Å
    EXPECT_EQ(nfc("\u1100\u1161"), "\uAC00");
    EXPECT_EQ(nfc("plain"), "plain");
    EXPECT_EQ(nfc("e\u0301\xFF"), "\u00E9\uFFFD");
    EXPECT_EQ(nfd("\u00E9"), "e\u0301");
    EXPECT_EQ(nfc(nfd("\u1EC6 \uAC00")), "\u1EC6 \uAC00");
}

TEST(TextNumbers, ParseIntegerAcceptsOneOptionalSignAndWholeTextOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {{"42", 42},  {"+42", 42},         {"-7", -7},           {"", std::nullopt},
                          {"+", std::nullopt}, {"+-1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt},
                          {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(corvane::text::parseInteger(c.text), c.value) << c.text;
    // Digits alone: a date field carries no sign.
    const Case digits[] = {{"0042", 42}, {"+42", std::nullopt}, {"-7", std::nullopt}, {"", std::nullopt},
                           {"1 ", std::nullopt}, {"\u0662", std::nullopt},
                           {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt}};
    for (const auto& c : digits) EXPECT_EQ(corvane::text::parseDigits(c.text), c.value) << c.text;
    EXPECT_EQ(corvane::text::trimSpacesAndTabs(" \t a b\t "), "a b");
    EXPECT_EQ(corvane::text::trimSpacesAndTabs("\u00A0x\n"), "\u00A0x\n");
}

TEST(Text, AsciiCaseMapsOnlyTheLetters) {
    struct Case {
        char c;
        char lower;
        char upper;
    };
    const Case cases[] = {
        {'@', '@', '@'}, {'A', 'a', 'A'}, {'Z', 'z', 'Z'}, {'[', '[', '['},   {'`', '`', '`'},
        {'a', 'a', 'A'}, {'z', 'z', 'Z'}, {'{', '{', '{'}, {'\xC3', '\xC3', '\xC3'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiLower(c.c), c.lower) << c.c;
        EXPECT_EQ(asciiUpper(c.c), c.upper) << c.c;
    }
    EXPECT_EQ(asciiUppercased("Caf\u00E9 mixed-Case 1"), "CAF\u00E9 MIXED-CASE 1");
}

TEST(TextPercent, DecodesStrictlyOrKeepingBadEscapes) {
    struct Case {
        std::string text;
        std::optional<std::string> strict;
        std::string keeping;
    };
    const Case cases[] = {
        {"", "", ""},
        {"a%20b+c", "a b+c", "a b+c"},  // "+" is not a space here
        {"%c3%A9", "\u00E9", "\u00E9"},
        {"%41", "A", "A"},
        {"%00", std::string(1, '\0'), std::string(1, '\0')},
        {"%", std::nullopt, "%"},
        {"%4", std::nullopt, "%4"},
        {"100%", std::nullopt, "100%"},
        {"%zz%41", std::nullopt, "%zzA"},
        {"%%41", std::nullopt, "%A"},
        {"%4g", std::nullopt, "%4g"},
        {"%FF", std::nullopt, "\xFF"},  // decodes, but not to UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentDecoded(c.text), c.strict) << c.text;
        EXPECT_EQ(percentDecodedKeepingBadEscapes(c.text), c.keeping) << c.text;
        EXPECT_EQ(percentDecodedOrAsWritten(c.text), c.strict.value_or(c.text)) << c.text;
    }
}

TEST(TextPercent, EncodesEveryByteNotKeptInUpperCaseHex) {
    const auto letters = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    EXPECT_EQ(percentEncoded("", letters), "");
    EXPECT_EQ(percentEncoded("ab Z/%~\u00E9", letters), "ab%20Z%2F%25%7E%C3%A9");
    EXPECT_EQ(percentEncoded(std::string("\0\xFF", 2), letters), "%00%FF");
    EXPECT_EQ(percentEncoded("a%2", [](unsigned char) { return true; }), "a%2");
    for (const std::string text : {"a b", "\u00E9%zz", "%2541"})
        EXPECT_EQ(percentDecoded(percentEncoded(text, letters)), text) << text;
}

TEST(Text, DecodesUTF16BigEndianWithUnpairedSurrogatesReplaced) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {{}, ""},
        {{0x00, 0x41}, "A"},
        {{0x00, 0x41, 0x00}, "A"},  // an odd last byte is ignored
        {{0x00, 0xE9, 0x20, 0xAC}, "\u00E9\u20AC"},
        {{0xD8, 0x3D, 0xDE, 0x00}, "\U0001F600"},
        {{0xD8, 0x00, 0x00, 0x41}, "\uFFFDA"},                  // high surrogate, then a letter
        {{0xD8, 0x3D}, "\uFFFD"},                              // high surrogate at the end
        {{0xDE, 0x00, 0xD8, 0x3D}, "\uFFFD\uFFFD"},            // low before high
        {{0xD8, 0x3D, 0xD8, 0x3D, 0xDE, 0x00}, "\uFFFD\U0001F600"},  // the second high pairs
        {{0xFF, 0xFF}, "\uFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromUTF16BigEndian(c.bytes), c.utf8);
        const std::string asText(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(utf8FromUTF16BigEndian(std::string_view(asText)), c.utf8);
    }
}

TEST(Text, LinesAndWhitespaceRuns) {
    using corvane::text::collapsedWhitespace;
    using corvane::text::splitLines;
    using corvane::text::withLineFeeds;
    EXPECT_EQ(withLineFeeds("a\r\nb\rc\n\r\n"), "a\nb\rc\n\n");
    EXPECT_EQ(splitLines("a\nb\n"), (std::vector<std::string_view>{"a", "b", ""}));
    EXPECT_EQ(splitLines(""), (std::vector<std::string_view>{""}));
    using corvane::text::splitLinesAtLFOrCRLF;
    EXPECT_EQ(splitLinesAtLFOrCRLF("a\r\nb\rc\n\r\n\r"),
              (std::vector<std::string_view>{"a", "b\rc", "", "\r"}));
    EXPECT_EQ(splitLinesAtLFOrCRLF("a\r\n"), (std::vector<std::string_view>{"a", ""}));
    EXPECT_EQ(splitLinesAtLFOrCRLF(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(collapsedWhitespace(" \t one\u00A0 two\n\u3000three  "), "one two three");
}
