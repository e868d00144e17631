/*
 * Runs IMAPTokenizer over short inputs and checks the value read, where the cursor stops and that
 * the list depth returns to zero, for good and broken input alike. The cursor matters because
 * successive reads share it: each call goes on where the last one stopped, even after a failed
 * one. Further tests cover the nesting limit, the readers for atoms, response codes and line ends,
 * and the conversions that IMAPValue offers on the values read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/IMAPTokenizer.h"

using namespace corvane;

namespace {

// Atoms and strings are different kinds even with equal text: atom("42") has an integer value,
// str("42") has none, and the two never compare equal.
IMAPValue atom(std::string text) { return IMAPValue::atom(std::move(text)); }
IMAPValue str(std::string bytes) { return IMAPValue::string(std::move(bytes)); }
IMAPValue list(std::vector<IMAPValue> items) { return IMAPValue::list(std::move(items)); }

}  // namespace

TEST(IMAPTokenizer, ReadsValues) {
    struct Case {
        std::string input;
        IMAPValue value;
        std::size_t pos;  // where the cursor stops
    };
    // The stop position counts input bytes, not decoded ones. "{5}\r\nab\ncd)" stops at 10: 3 for
    // the marker, 2 for the line end, 5 for the data. Inside square brackets, spaces and
    // parentheses belong to the atom, so the BODY[HEADER.FIELDS ...]<0> row runs to 37, just
    // before the space; a line end stops the atom even while a bracket is open. The "a\xFF" "b"
    // literals are split because b would otherwise be read as another hex digit.
    const Case cases[] = {
        {"NIL", IMAPValue::nil(), 3},
        {"nil rest", IMAPValue::nil(), 3},
        {"Nil)", IMAPValue::nil(), 3},
        {"\"NIL\"", str("NIL"), 5},
        {"   atom next", atom("atom"), 7},
        {"\\Seen)", atom("\\Seen"), 5},
        {"12345\r\n", atom("12345"), 5},
        {"\"a\\bc\"", str("abc"), 6},                   // a backslash before a letter keeps the letter
        {"\"say \\\"hi\\\"\" x", str("say \"hi\""), 12},  // an escaped quote does not end the string
        {"\"two\r\nlines\"", str("two\r\nlines"), 12},
        {"\"\"", str(""), 2},
        {"{5}\r\nab\ncd)", str("ab\ncd"), 10},
        {"{5}ab\ncd", str("ab\ncd"), 8},  // no line end after the marker
        {"{3+}\r\nxyz", str("xyz"), 9},
        {"{0}\r\n)", str(""), 5},
        {"()", list({}), 2},
        {"(\\Seen \\Answered $Label)", list({atom("\\Seen"), atom("\\Answered"), atom("$Label")}), 24},
        {"(1 (2 \"x\") NIL)", list({atom("1"), list({atom("2"), str("x")}), IMAPValue::nil()}), 15},
        {"BODY[HEADER.FIELDS (SUBJECT FROM)]<0> {3}", atom("BODY[HEADER.FIELDS (SUBJECT FROM)]<0>"), 37},
        {"a]b]c d", atom("a]b]c"), 5},  // a stray "]" does not make the depth negative
        {"x{5}\r\n", atom("x{5}"), 4},   // a brace inside an atom is no literal
        {"BODY[1 (x\r\n", atom("BODY[1 (x"), 9},
        {"caf\xC3\xA9 x", atom("caf\xC3\xA9"), 5},
        {"a\xFF" "b", atom("a\xEF\xBF\xBD" "b"), 3},  // ill-formed UTF-8 in an atom becomes U+FFFD
    };
    for (const Case& c : cases) {
        IMAPTokenizer tokenizer(c.input);
        auto value = tokenizer.readValue();
        ASSERT_TRUE(value) << c.input << ": " << value.error().description();
        EXPECT_EQ(*value, c.value) << c.input << " gave " << value->description();
        EXPECT_EQ(tokenizer.pos, c.pos) << c.input;
        // Reading a list raises the depth, so a count left above zero would use up the nesting
        // limit for later reads on the same tokenizer.
        EXPECT_EQ(tokenizer.listDepth, 0);
    }
}

TEST(IMAPTokenizer, FailsOnBrokenValues) {
    struct Case {
        std::string input;
        std::string message;
        std::size_t pos;
    };
    // The positions show how far a failed read gets. "{5x}" stops at 2, on the byte that is
    // neither digit, plus nor brace. "{10}\r\nshort" stops at 6, after the line end, with none of
    // the 5 available bytes taken. An unexpected character is itself consumed, so ") x" stops at
    // 1.
    const Case cases[] = {
        {"", "unexpected end", 0},
        {"   ", "unexpected end", 3},
        {"\"open", "unterminated quoted string", 5},
        {"\"ends in a backslash\\", "unterminated quoted string", 21},
        {"(a b\r\n", "unterminated list", 4},
        {"(a (b", "unterminated list", 5},
        {"{}\r\n", "bad literal length", 1},
        {"{1234567890123}\r\n", "bad literal length", 14},
        {"{5x}\r\nabcde", "bad literal", 2},
        {"{5+x}", "bad literal", 3},
        {"{10}\r\nshort", "short literal", 6},
        {") x", "unexpected character )", 1},
        {"\r\n", "unexpected character \r", 1},
        {"\n", "unexpected character \n", 1},
    };
    for (const Case& c : cases) {
        IMAPTokenizer tokenizer(c.input);
        auto value = tokenizer.readValue();
        ASSERT_FALSE(value) << c.input;
        EXPECT_EQ(value.error().message, c.message) << c.input;
        EXPECT_EQ(value.error().description(), "IMAP parse error: " + c.message);
        EXPECT_EQ(tokenizer.pos, c.pos) << c.input;
        // This must hold for failures inside nested lists too, such as "(a (b", where two lists
        // are open when the input ends.
        EXPECT_EQ(tokenizer.listDepth, 0) << c.input;
    }
}

// One hundred nested lists are the deepest that keep their content. The first input has exactly
// that many and is read to its end, at 200.
TEST(IMAPTokenizer, BoundsListNesting) {
    const std::string hundred = std::string(100, '(') + std::string(100, ')');
    IMAPTokenizer deep(hundred);
    auto value = deep.readValue();
    ASSERT_TRUE(value);
    EXPECT_EQ(deep.pos, hundred.size());

    // Deeper lists read as empty, so one message of a FETCH nested too deep costs only what lies
    // below the limit; their strings and literals may hold parentheses.
    const std::string tooDeep = std::string(100, '(') + "(a \")(\" {3}\r\n)(( (b)) c" + std::string(100, ')') + " NEXT";
    // The list at depth 101 holds the atom a, the string ")(", a literal whose 3 bytes are ")((",
    // and (b). Counting the parentheses in the string or the literal would end the skipping at the
    // wrong place. Depth 100 is then left with two items: the emptied list and c.
    IMAPTokenizer passedOver(tooDeep);
    value = passedOver.readValue();
    ASSERT_TRUE(value) << value.error().message;
    EXPECT_EQ(passedOver.listDepth, 0);
    const std::vector<IMAPValue>* innermost = value->listItems();
    // The starting pointer already refers to the items of depth 1, so 99 steps lead to depth 100.
    for (int depth = 1; depth < 100; ++depth) innermost = innermost->front().listItems();
    ASSERT_EQ(innermost->size(), 2u);
    ASSERT_TRUE(innermost->front().listItems());
    EXPECT_TRUE(innermost->front().listItems()->empty());
    EXPECT_EQ(innermost->back().stringValue(), "c");
    // Reading NEXT proves that the skipped part ended at its own closing parenthesis and that the
    // 100 outer ones were matched.
    EXPECT_EQ(passedOver.readAtom(), "NEXT");

    // A line end also ends a list that is being skipped: the closing parentheses stand after it
    // and no longer count.
    const std::string unterminated = std::string(101, '(') + "a\r\n" + std::string(101, ')');
    IMAPTokenizer refused(unterminated);
    value = refused.readValue();
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().message, "unterminated list");
    EXPECT_EQ(refused.listDepth, 0);

    // A hostile server's million parentheses stop at the same depth without exhausting the stack.
    const std::string parentheses(1'000'000, '(');
    IMAPTokenizer hostile(parentheses);
    EXPECT_FALSE(hostile.readValue());
}

TEST(IMAPTokenizer, ReadsAtomsCodesAndLineEnds) {
    IMAPTokenizer tokenizer("A0001 \"quoted tag\" (list) NIL");
    EXPECT_EQ(tokenizer.readAtom(), "A0001");
    EXPECT_EQ(tokenizer.readAtom(), "quoted tag");
    auto refused = tokenizer.readAtom();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "expected atom");
    EXPECT_EQ(tokenizer.pos, 25u);  // the list was consumed
    // The refused list is gone (5 + 1 + 12 + 1 + 6 = 25 bytes), so this call reads NIL, which is
    // no atom either.
    refused = tokenizer.readAtom();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "expected atom");

    IMAPTokenizer code(" [PERMANENTFLAGS (\\Deleted \\Seen \\*)] Limited\r\n");
    // The code ends at the "]" that matches the opening one. restOfLine then drops the space
    // before the text and moves past the line end without returning it.
    EXPECT_EQ(code.readResponseCode(), "PERMANENTFLAGS (\\Deleted \\Seen \\*)");
    EXPECT_EQ(code.restOfLine(), "Limited");
    EXPECT_EQ(code.pos, code.b.size());

    IMAPTokenizer nested("[BADCHARSET [x] y] z");
    EXPECT_EQ(nested.readResponseCode(), "BADCHARSET [x] y");

    IMAPTokenizer unclosed("[ALERT oops\r\n");
    // With no closing bracket the code takes everything left, line end included.
    EXPECT_EQ(unclosed.readResponseCode(), "ALERT oops\r\n");
    EXPECT_EQ(unclosed.pos, unclosed.b.size());

    IMAPTokenizer none("   text\r\n");
    EXPECT_EQ(none.readResponseCode(), std::nullopt);
    // The spaces are skipped even though no code follows, so the cursor rests on the text.
    EXPECT_EQ(none.pos, 3u);
    EXPECT_EQ(none.peekByte(), 't');

    IMAPTokenizer spaces("    \r\n");
    EXPECT_TRUE(spaces.isAtLineEnd());
    EXPECT_EQ(spaces.peekByte(), '\r');
    EXPECT_EQ(spaces.restOfLine(), "");

    IMAPTokenizer tab(" \tx");
    EXPECT_FALSE(tab.isAtLineEnd());  // only 0x20 is a space
    EXPECT_EQ(tab.peekByte(), '\t');
    IMAPTokenizer empty("");
    EXPECT_TRUE(empty.isAtLineEnd());
    EXPECT_EQ(empty.peekByte(), std::nullopt);
}

TEST(IMAPValue, AnswersQueries) {
    EXPECT_EQ(atom("42").intValue(), 42);
    EXPECT_EQ(atom("+42").intValue(), 42);
    EXPECT_EQ(atom("-9223372036854775808").intValue(), INT64_MIN);
    // One above the largest 64-bit value gives no result; it does not wrap round.
    EXPECT_EQ(atom("9223372036854775808").intValue(), std::nullopt);
    EXPECT_EQ(atom("4x").intValue(), std::nullopt);
    EXPECT_EQ(atom("").intValue(), std::nullopt);
    EXPECT_EQ(str("42").intValue(), std::nullopt);  // only atoms are numbers

    EXPECT_EQ(str("Gr\xC3\xBC\xC3\x9F" "e").stringValue(), "Grüße");
    EXPECT_EQ(str("Gr\xFC\xDF" "e \x80").stringValue(), "Grüße €");  // not UTF-8: Windows-1252
    // bytes() returns the string as received, while stringValue() decodes it.
    EXPECT_EQ(str("\xFC").bytes(), "\xFC");
    EXPECT_EQ(atom("x").bytes(), "x");
    EXPECT_EQ(IMAPValue::nil().stringValue(), std::nullopt);
    EXPECT_EQ(list({}).bytes(), std::nullopt);
    EXPECT_TRUE(IMAPValue::nil().isNil());
    EXPECT_FALSE(str("").isNil());

    EXPECT_EQ(list({atom("a"), str("b c"), IMAPValue::nil(), list({})}).description(), "(a \"b c\" NIL ())");
    EXPECT_NE(atom("x"), str("x"));

    EXPECT_EQ(IMAPValue::readUInt32("4294967295"), 4294967295u);
    EXPECT_EQ(IMAPValue::readUInt32("+7"), 7u);
    EXPECT_EQ(IMAPValue::readUInt32("4294967296"), std::nullopt);
    EXPECT_EQ(IMAPValue::readUInt32("-1"), std::nullopt);
    EXPECT_EQ(IMAPValue::uppercased("fetch"), "FETCH");
    // The result can be shorter than the input: the two-byte dotless i becomes a one-byte I, so
    // offsets into one don't fit the other.
    EXPECT_EQ(IMAPValue::uppercased("\xC4\xB1nbox"), "INBOX");  // dotless i, as any Unicode upper-casing
}
