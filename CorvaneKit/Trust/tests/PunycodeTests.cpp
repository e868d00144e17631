/*
 * Checks the Punycode codec and the domain conversion built on the same encoding. The codec is run
 * over the RFC 3492 sample strings in both directions, then over malformed and oversized input,
 * which has to give nullopt. The IDN tests work on whole domains: conversion label by label, the
 * length limits, round trips, and the form shown to a user. Expected strings are UTF-8, so the
 * escapes stand for code points and not for single bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/Text.h"
#include "Trust/IDN.h"
#include "Trust/Punycode.h"

using namespace corvane;

namespace {

// One published string pair. The name is the letter printed when a check on that pair fails.
struct Sample {
    const char* name;
    const char* decoded;
    const char* encoded;  // as RFC 3492 section 7.1 prints it (with its mixed-case annotations)
};

const std::vector<Sample>& rfcSamples() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Sample> samples = {
        {"A",
         "\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628\u064A"
         "\u061F",
         "egbpdaj6bu4bxfgehfvwxn"},
        {"B", "\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
        {"C", "\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587", "ihqwctvzc91f659drss3x8bo0yb"},
        {"D", "Pro\u010Dprost\u011Bnemluv\u00ED\u010Desky", "Proprostnemluvesky-uyb24dma41a"},
        {"E",
         "\u05DC\u05DE\u05D4\u05D4\u05DD\u05E4\u05E9\u05D5\u05D8\u05DC\u05D0\u05DE\u05D3\u05D1\u05E8\u05D9"
         "\u05DD\u05E2\u05D1\u05E8\u05D9\u05EA",
         "4dbcagdahymbxekheh6e0a7fei0b"},
        {"F",
         "\u092F\u0939\u0932\u094B\u0917\u0939\u093F\u0928\u094D\u0926\u0940\u0915\u094D\u092F\u094B\u0902"
         "\u0928\u0939\u0940\u0902\u092C\u094B\u0932\u0938\u0915\u0924\u0947\u0939\u0948\u0902",
         "i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd"},
        {"G",
         "\u306A\u305C\u307F\u3093\u306A\u65E5\u672C\u8A9E\u3092\u8A71\u3057\u3066\u304F\u308C\u306A\u3044"
         "\u306E\u304B",
         "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
        {"H",
         "\uC138\uACC4\uC758\uBAA8\uB4E0\uC0AC\uB78C\uB4E4\uC774\uD55C\uAD6D\uC5B4\uB97C\uC774\uD574\uD55C"
         "\uB2E4\uBA74\uC5BC\uB9C8\uB098\uC88B\uC744\uAE4C",
         "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c"},
        {"I",
         "\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E\u0432"
         "\u043E\u0440\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438",
         "b1abfaaepdrnnbgefbaDotcwatmq2g4l"},
        {"J", "Porqu\u00E9nopuedensimplementehablarenEspa\u00F1ol",
         "PorqunopuedensimplementehablarenEspaol-fmd56a"},
        {"K", "T\u1EA1isaoh\u1ECDkh\u00F4ngth\u1EC3ch\u1EC9n\u00F3iti\u1EBFngVi\u1EC7t",
         "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
        {"L", "3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
        {"M", "\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS",
         "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
        {"N", "Hello-Another-Way-\u305D\u308C\u305E\u308C\u306E\u5834\u6240",
         "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
        {"O", "\u3072\u3068\u3064\u5C4B\u6839\u306E\u4E0B2", "2-u9tlzr9756bt3uc0v"},
        {"P", "Maji\u3067Koi\u3059\u308B5\u79D2\u524D", "MajiKoi5-783gue6qz075azm5e"},
        {"Q", "\u30D1\u30D5\u30A3\u30FCde\u30EB\u30F3\u30D0", "de-jg4avhby1noc0d"},
        {"R", "\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067", "d9juau41awczczp"},
        {"S", "-> $1.00 <-", "-> $1.00 <--"},
    };
    return samples;
}

// Encoding writes its digits in lower case; the basic code points before the last "-" keep theirs.
std::string digitsInCase(std::string encoded, bool upper) {
    // The last hyphen is the delimiter, so the search runs from the end. In
    // "3B-ww4c5e180e575a65lsy2b" the part "3B" keeps its case and only the rest changes. Without a
    // hyphen the whole string is digits, and in "-> $1.00 <--" the hyphen comes last, so nothing
    // changes.
    const std::size_t dash = encoded.rfind('-');
    const std::size_t from = dash == std::string::npos ? 0 : dash + 1;
    for (std::size_t i = from; i < encoded.size(); ++i)
        encoded[i] = upper ? text::asciiUpper(encoded[i]) : text::asciiLower(encoded[i]);
    return encoded;
}

TEST(PunycodeTest, RFC3492SamplesBothWays) {
    for (const auto& sample : rfcSamples()) {
        EXPECT_EQ(Punycode::decode(sample.encoded), sample.decoded) << sample.name;
        // The two fallbacks differ on purpose: if both decodes failed, "?" and "!" would still
        // compare unequal, whereas two empty optionals would pass as equal.
        EXPECT_EQ(Punycode::decode(digitsInCase(sample.encoded, true)).value_or("?"),
                  Punycode::decode(sample.encoded).value_or("!"))
            << sample.name << ": digits read in either case";
        EXPECT_EQ(Punycode::encode(sample.decoded), digitsInCase(sample.encoded, false)) << sample.name;
    }
}

TEST(PunycodeTest, MalformedInputGivesNothing) {
    // Exactly 256 code points, which take 512 bytes in UTF-8. The limit tested below counts code
    // points.
    const std::string twoFiftySix = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += "\u00E9";
        return s;
    }();
    const auto atLimit = Punycode::encode(twoFiftySix);
    const auto overLimit = Punycode::encode(twoFiftySix + "\u00E9");
    // Encoding works on both sides of the limit; only decoding refuses the string of 257. The
    // assertion must come first because both optionals are dereferenced below.
    ASSERT_TRUE(atLimit && overLimit);
    EXPECT_EQ(Punycode::decode(*atLimit), twoFiftySix);

    // Each string fails in its own way, among them a byte outside ASCII, a character that is no
    // digit, and a number cut off before its last digit. In the run of nines each digit is worth
    // 35, above the highest threshold of 26, so the number never ends.
    for (const std::string& bad :
         {std::string("b\u00FCcher-kva"), std::string("bcher-kv!a"), std::string("bcher-kv"),
          std::string("99999999999999999999999999"), std::string("a-rc4g") /* a surrogate */,
          std::string("zzzzzzzzzzzzzz") /* past U+10FFFF */, *overLimit}) {
        EXPECT_EQ(Punycode::decode(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Punycode::decode(""), "");
    EXPECT_EQ(Punycode::decode("ab-cd-"), "ab-cd") << "the last hyphen is the delimiter";
    // The delimiter is written after the basic characters even when no digits follow, so plain
    // ASCII text gains a hyphen. This is the reverse of the "ab-cd-" case above.
    EXPECT_EQ(Punycode::encode("abc"), "abc-");
    EXPECT_EQ(Punycode::digit(0), 'a');
    EXPECT_EQ(Punycode::digit(25), 'z');
    EXPECT_EQ(Punycode::digit(26), '0');
    EXPECT_EQ(Punycode::digit(35), '9');
}

TEST(IDNTest, ConvertsDomainsLabelByLabel) {
    // Only the label with the xn-- prefix changes, and the prefix matches in either case. The
    // other labels keep their letters as given, unlike in toASCII.
    EXPECT_EQ(IDN::toUnicode("www.XN--BCHER-KVA.Example"), "www.b\u00FCcher.Example");
    EXPECT_EQ(IDN::toUnicode("XN--BCHER-KV.Com"), "xn--bcher-kv.Com")
        << "a label that fails comes back lower-cased";
    EXPECT_EQ(IDN::toUnicode("a..b."), "a..b.");

    EXPECT_EQ(IDN::toASCII("WWW.Example.COM"), "www.example.com");
    // A trailing dot survives the conversion, so a fully qualified name stays one.
    EXPECT_EQ(IDN::toASCII("B\u00DCcher.de."), "xn--bcher-kva.de.");
    EXPECT_EQ(IDN::toASCII("caf\u00E9.fr"), "xn--caf-dma.fr");
    EXPECT_EQ(IDN::toASCII("cafe\u0301.fr"), "xn--caf-dma.fr") << "composed before encoding";
    EXPECT_EQ(IDN::toASCII(std::string(64, 'a') + ".com"), std::nullopt);
    EXPECT_TRUE(IDN::toASCII(std::string(63, 'a') + ".com"));
    const std::string label63(63, 'a');
    // Three labels of 63, three dots and a last label of 61 make 189 + 3 + 61 = 253. One more
    // letter gives a last label of 62, which is still allowed, so the failure below comes from the
    // total length alone.
    const std::string domain253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'a');
    ASSERT_EQ(domain253.size(), 253u);
    EXPECT_EQ(IDN::toASCII(domain253), domain253);
    EXPECT_EQ(IDN::toASCII(domain253 + "a"), std::nullopt);

    // Round trips of international names.
    for (const std::string unicode :
         {"b\u00FCcher.example", "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
          "\u4F8B\u3048.\u30C6\u30B9\u30C8", "m\u00FCnchen-\u00E4rzte.de"}) {
        const auto ascii = IDN::toASCII(unicode);
        ASSERT_TRUE(ascii) << unicode;
        EXPECT_TRUE(text::isASCII(*ascii)) << unicode;
        EXPECT_EQ(IDN::toUnicode(*ascii), unicode);
        // Converting back must give the same ASCII text, so the two forms can stand in for each
        // other.
        EXPECT_EQ(IDN::toASCII(IDN::toUnicode(*ascii)), ascii);
    }
}

TEST(IDNTest, DisplayFormAndInternationalTest) {
    EXPECT_EQ(IDN::displayForm("Example.COM"), "Example.COM");
    // The decoded letters are Cyrillic but look Latin. Showing the ASCII form next to them lets a
    // reader notice the difference.
    EXPECT_EQ(IDN::displayForm("xn--80ak6aa92e.com"),
              "\u0430\u0440\u0440\u04CF\u0435.com (xn--80ak6aa92e.com)");
    EXPECT_EQ(IDN::displayForm("B\u00FCcher.de"), "b\u00FCcher.de (xn--bcher-kva.de)");
    // A label that decodes to a right-to-left override is shown only in its ASCII form.
    EXPECT_EQ(IDN::displayForm("xn--ab-g4t.com"), "xn--ab-g4t.com");

    EXPECT_TRUE(IDN::isInternational("XN--bcher-kva.de"));
    EXPECT_TRUE(IDN::isInternational("b\u00FCcher.de"));
    // One hyphen after xn is not the encoding prefix, so this is an ordinary ASCII name.
    EXPECT_FALSE(IDN::isInternational("xn-bcher.de"));
    EXPECT_FALSE(IDN::isInternational("example.com"));
}

}  // namespace
