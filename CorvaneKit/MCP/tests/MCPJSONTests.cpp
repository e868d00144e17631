/*
 * Fixes the behaviour of the JSON value type: equality and hashing, strict parsing, lenient
 * reading of arguments, and the two text forms. Integers and doubles are separate kinds
 * throughout, which decides how numbers compare, parse and print. Failure stays plain on both
 * sides: parsing bad text gives no value, and a value that JSON cannot express is written as null
 * as a whole. The last test closes the circle by parsing both written forms back into the original
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "MCP/MCPJSON.h"

using corvane::MCPJSON;

TEST(MCPJSON, IntAndDoubleStayApartWhileSignedZerosAgree) {
    // The kind is part of equality, so 1 and 1.0 differ although their numeric values agree.
    EXPECT_NE(MCPJSON(1), MCPJSON(1.0));
    EXPECT_EQ(MCPJSON(0.0), MCPJSON(-0.0));
    // Equal values must hash alike, yet the two zeros differ in their sign bit; hashing the raw
    // bits would break lookups in hashed containers.
    EXPECT_EQ(MCPJSON(0.0).hash(), MCPJSON(-0.0).hash());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN follows the floating-point rule and is unequal even to itself.
    EXPECT_NE(MCPJSON(nan), MCPJSON(nan));
    EXPECT_EQ(MCPJSON::object({{"a", 1}, {"b", "x"}}), MCPJSON::object({{"b", "x"}, {"a", 1}}));
    // Member order must not influence the hash either, because the objects compare equal.
    EXPECT_EQ(MCPJSON::object({{"a", 1}, {"b", "x"}}).hash(), MCPJSON::object({{"b", "x"}, {"a", 1}}).hash());
    EXPECT_NE(MCPJSON::array({1, 2}), MCPJSON::array({2, 1}));
    EXPECT_NE(MCPJSON(nullptr).hash(), MCPJSON(false).hash());
}

TEST(MCPJSON, RepeatedLiteralKeyKeepsTheLaterValue) {
    const MCPJSON value = MCPJSON::object({{"k", 1}, {"k", 2}});
    // The subscript returns a pointer, null when the key is absent, so it is checked before it is
    // dereferenced.
    ASSERT_NE(value["k"], nullptr);
    EXPECT_EQ(*value["k"], MCPJSON(2));
    EXPECT_EQ(value.ifObject()->size(), 1u);
}

TEST(MCPJSON, ReadsEachFormIntoItsCase) {
    const auto value = MCPJSON::parse(R"([12, 1.5, "s", null, true, {"e": []}])");
    ASSERT_TRUE(value);
    const auto& elements = *value->ifArray();
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[0].kind(), MCPJSON::Kind::integer);
    EXPECT_EQ(elements[1].kind(), MCPJSON::Kind::number);
    EXPECT_EQ(elements[2].kind(), MCPJSON::Kind::string);
    EXPECT_EQ(elements[3].kind(), MCPJSON::Kind::null);
    EXPECT_EQ(elements[4].kind(), MCPJSON::Kind::boolean);
    EXPECT_EQ(elements[5], MCPJSON::object({{"e", MCPJSON::Array{}}}));

    // Whole numbers in the signed 64-bit range are integers; past it they are doubles.
    EXPECT_EQ(*MCPJSON::parse("-9223372036854775808"), MCPJSON(std::numeric_limits<std::int64_t>::min()));
    // This is one above the largest signed 64-bit integer; it is kept as a double instead of being
    // refused or wrapping round.
    EXPECT_EQ(MCPJSON::parse("9223372036854775808")->kind(), MCPJSON::Kind::number);
    EXPECT_EQ(*MCPJSON::parse("1e20"), MCPJSON(1e20));
    EXPECT_EQ(*MCPJSON::parse(R"("a\u00e9\ud83d\ude00\/")"), MCPJSON("a\xC3\xA9\xF0\x9F\x98\x80/"));
    EXPECT_EQ(*MCPJSON::parse(R"({"k":1,"k":2})"), MCPJSON::object({{"k", 2}}));
}

TEST(MCPJSON, RefusesMalformedTextAndDeepNesting) {
    // Among the less obvious entries are a raw tab inside a string, each half of a surrogate pair
    // alone, a second value after the first, and 1e400, which no double can hold.
    for (const char* text : {"",
                             " ",
                             "{",
                             "[1,]",
                             "{\"a\":1,}",
                             "01",
                             "1.",
                             "-",
                             "+1",
                             ".5",
                             "1e",
                             "tru",
                             "nul",
                             "\"unterminated",
                             "\"tab\there\"",
                             R"("\x")",
                             R"("\ud800")",
                             R"("\udc00x")",
                             "[1] [2]",
                             "{'a':1}",
                             "NaN",
                             "Infinity",
                             "1e400",
                             "\"\xFF\"",
                             "{1:2}"}) {
        EXPECT_FALSE(MCPJSON::parse(std::string(text))) << text;
    }
    // Nesting of exactly `maxDepth` is accepted and one level more is refused, which pins the
    // limit from both sides.
    const std::size_t depth = MCPJSON::maxDepth;
    EXPECT_TRUE(MCPJSON::parse(std::string(depth, '[') + std::string(depth, ']')));
    EXPECT_FALSE(MCPJSON::parse(std::string(depth + 1, '[') + std::string(depth + 1, ']')));
    // Far past the limit, and never closed: refused without running out of stack.
    EXPECT_FALSE(MCPJSON::parse(std::string(1'000'000, '[')));
    // The same check with objects, since a limit that counted only arrays would let this text
    // through.
    std::string objects;
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(MCPJSON::parse(objects));
}

TEST(MCPJSON, IntValueRules) {
    struct Case {
        MCPJSON value;
        std::optional<std::int64_t> expected;
    };
    // Strings have to be a whole integer, with a sign allowed but no spaces or fraction, so "4.0"
    // fails although the double 42.0 gives 42. Doubles must be whole and smaller in magnitude than
    // 1e15: 999999999999999.0 passes, 1e15 does not. Booleans are not taken as 0 or 1.
    const Case cases[] = {
        {MCPJSON(5), 5},
        {MCPJSON("42"), 42},
        {MCPJSON("+7"), 7},
        {MCPJSON("-3"), -3},
        {MCPJSON(" 4"), std::nullopt},
        {MCPJSON("4.0"), std::nullopt},
        {MCPJSON("99999999999999999999"), std::nullopt},
        {MCPJSON(42.0), 42},
        {MCPJSON(2.5), std::nullopt},
        {MCPJSON(999999999999999.0), 999999999999999},
        {MCPJSON(-999999999999999.0), -999999999999999},
        {MCPJSON(1e15), std::nullopt},
        {MCPJSON(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {MCPJSON(true), std::nullopt},
        {MCPJSON(nullptr), std::nullopt},
        {MCPJSON::array({1}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.intValue(), c.expected) << c.value.compactJSON();
}

TEST(MCPJSON, BoolAndStringArrayValueRules) {
    EXPECT_EQ(MCPJSON("true").boolValue(), true);
    EXPECT_EQ(MCPJSON("false").boolValue(), false);
    // Only the lower-case words count, and numbers are not read as truth values.
    EXPECT_EQ(MCPJSON("TRUE").boolValue(), std::nullopt);
    EXPECT_EQ(MCPJSON(1).boolValue(), std::nullopt);
    EXPECT_EQ(MCPJSON(false).boolValue(), false);

    using Texts = std::vector<std::string>;
    // Elements that are not strings are skipped, so [1, 2] gives an empty list. A single string
    // acts as a list of one, while other kinds give no list at all, which callers can tell from an
    // empty one.
    EXPECT_EQ(MCPJSON::array({"a", 1, "b"}).stringArrayValue(), (Texts{"a", "b"}));
    EXPECT_EQ(MCPJSON("one").stringArrayValue(), Texts{"one"});
    EXPECT_EQ(MCPJSON(MCPJSON::Array{}).stringArrayValue(), Texts{});
    EXPECT_EQ(MCPJSON::array({1, 2}).stringArrayValue(), Texts{});
    EXPECT_EQ(MCPJSON(3).stringArrayValue(), std::nullopt);
}

TEST(MCPJSON, SubscriptOnlyOnObjects) {
    // Asking a value that is not an object for a member is allowed and gives null, the same answer
    // as a missing key.
    EXPECT_EQ(MCPJSON::array({1})["a"], nullptr);
    EXPECT_EQ(MCPJSON(nullptr)["a"], nullptr);
    EXPECT_EQ(MCPJSON::emptyObject()["a"], nullptr);
    EXPECT_EQ(MCPJSON("a").stringValue(), "a");
    EXPECT_EQ(MCPJSON(1).stringValue(), std::nullopt);
}

TEST(MCPJSON, CompactTextSortsKeysAndLeavesSlashes) {
    EXPECT_EQ(MCPJSON::object({{"b", 1}, {"a", "x/y"}}).compactJSON(), R"({"a":"x/y","b":1})");
    // Whole doubles keep a decimal part or an exponent; written as "2", the value 2.0 would come
    // back as an integer and no longer be equal.
    EXPECT_EQ(MCPJSON::array({1.5, 2.0, -0.0, 1e20, nullptr, false}).compactJSON(),
              "[1.5,2.0,-0.0,1e+20,null,false]");
    EXPECT_EQ(MCPJSON("q\"\\\n\t\x01\x7f").compactJSON(), "\"q\\\"\\\\\\n\\t\\u0001\x7f\"");
    // One NaN deep inside replaces the whole text, not just its own place, so the result is null
    // and not {"a":[null]}.
    EXPECT_EQ(
        MCPJSON::object({{"a", MCPJSON::array({std::numeric_limits<double>::quiet_NaN()})}}).compactJSON(),
        "null");
    EXPECT_EQ(MCPJSON(std::numeric_limits<double>::infinity()).prettyJSON(), "null");
    // Unsigned values too large for a signed 64-bit integer become doubles, the same as in parsed
    // text.
    EXPECT_EQ(MCPJSON(std::uint64_t{18446744073709551615u}).kind(), MCPJSON::Kind::number);
}

TEST(MCPJSON, TextThatIsNotUTF8WritesNullForTheWholeValue) {
    // Each entry breaks UTF-8 in another way. C0 AF spells "/" in two bytes instead of one, ED A0
    // 80 encodes U+D800, and F4 90 80 80 would be U+110000, just past the last code point.
    const struct {
        const char* what;
        MCPJSON value;
    } cases[] = {
        {"a stray byte", MCPJSON(std::string("a\xFF"))},
        {"a cut sequence", MCPJSON(std::string("\xE2\x82"))},
        {"an overlong slash", MCPJSON(std::string("\xC0\xAF"))},
        {"an encoded surrogate", MCPJSON(std::string("\xED\xA0\x80"))},
        {"beyond U+10FFFF", MCPJSON(std::string("\xF4\x90\x80\x80"))},
        {"a continuation byte alone", MCPJSON(std::string("ok\x80ok"))},
        {"deep in an array", MCPJSON::array({1, "fine", MCPJSON::array({std::string("x\xFE")})})},
        {"in a member", MCPJSON::object({{"a", 1}, {"b", std::string("\xFF")}})},
        {"in a key", MCPJSON(MCPJSON::Object{{std::string("k\xFF"), 1}})},
    };
    for (const auto& c : cases) {
        // The bad text may sit in a value, a nested array or a key; the answer is the same null
        // for both writers.
        EXPECT_EQ(c.value.compactJSON(), "null") << c.what;
        EXPECT_EQ(c.value.prettyJSON(), "null") << c.what;
    }
    // Well-formed text beyond ASCII is written as it stands.
    EXPECT_EQ(MCPJSON::object({{"caf\u00E9", "\U0001F44B \uFFFD"}}).compactJSON(),
              "{\"caf\u00E9\":\"\U0001F44B \uFFFD\"}");
}

TEST(MCPJSON, PrettyTextIndentsAndReadsBack) {
    const MCPJSON value = MCPJSON::object({{"z", MCPJSON::array({1, "a/b"})}, {"a", MCPJSON::emptyObject()}});
    const std::string pretty = value.prettyJSON();
    // Two spaces for each level, a space on both sides of the colon, sorted keys, and an empty
    // object kept on one line.
    EXPECT_EQ(pretty, "{\n  \"a\" : {},\n  \"z\" : [\n    1,\n    \"a/b\"\n  ]\n}");
    EXPECT_EQ(MCPJSON::parse(pretty), value);
    EXPECT_EQ(MCPJSON::parse(value.compactJSON()), value);
}
