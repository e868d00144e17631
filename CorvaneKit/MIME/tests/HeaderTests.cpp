#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "MIME/HeaderParameters.h"
#include "MIME/MessageHeaders.h"

using namespace corvane;

namespace {

using Field = MessageHeaders::Field;

std::vector<Field> fieldsOf(std::string_view block) { return MessageHeaders::parse(block).fields; }

TEST(MessageHeadersTest, UnfoldsAndTrimsFields) {
    EXPECT_TRUE(fieldsOf("").empty());
    EXPECT_TRUE(fieldsOf("\r\n\r\n\n").empty());
    EXPECT_EQ(fieldsOf("A: 1\n\nB: 2"), (std::vector<Field>{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(fieldsOf(" lost\r\nA: 1\r\n"), (std::vector<Field>{{"A", "1"}}));
    EXPECT_EQ(fieldsOf("X-Test:   spaced  value  \r\n:value\r\nno colon here\r\n"),
              (std::vector<Field>{{"X-Test", "spaced  value"}}));
    // Unfolding removes only the line break.
    EXPECT_EQ(fieldsOf("Subject: Hello\r\n\tworld\r\n"), (std::vector<Field>{{"Subject", "Hello\tworld"}}));
    EXPECT_EQ(fieldsOf("Subject: a\r\n  b\r\n"), (std::vector<Field>{{"Subject", "a  b"}}));
    EXPECT_EQ(fieldsOf("Subject: a\n\n b"), (std::vector<Field>{{"Subject", "a b"}}));
    // Name and value trimmed of Unicode white space, case kept.
    EXPECT_EQ(fieldsOf("X-Name \xC2\xA0: \tv\xC2\xA0"), (std::vector<Field>{{"X-Name", "v"}}));
}

TEST(MessageHeadersTest, LineEnds) {
    // The parser hands blocks over without their last LF, so they may end in a CR.
    EXPECT_EQ(fieldsOf("A: 1\r\nB: 2\r"), (std::vector<Field>{{"A", "1"}, {"B", "2"}}));
    // CR CR LF loses both CRs; a lone CR inside a line is kept and breaks nothing.
    EXPECT_EQ(fieldsOf("A: 1\r\r\nB: 2"), (std::vector<Field>{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(fieldsOf("A: 1\r2\r\nB: x"), (std::vector<Field>{{"A", "1\r2"}, {"B", "x"}}));
    // The ending empty line may be passed too.
    EXPECT_EQ(fieldsOf("A: 1\r\n\r\n"), (std::vector<Field>{{"A", "1"}}));
}

TEST(MessageHeadersTest, ReadsABlockThatIsNotUTF8AsWindows1252) {
    const auto headers = MessageHeaders::parse("X-A: \xC3\xA9\r\nSubject: caf\xE9 \x80\r\n");
    EXPECT_EQ(headers.first("Subject"), "caf\xC3\xA9 \xE2\x82\xAC");
    // The whole block, so a field that alone would be valid UTF-8 is read byte by byte too.
    EXPECT_EQ(headers.first("X-A"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(MessageHeaders::parse("Subject: caf\xC3\xA9").first("subject"), "caf\xC3\xA9");
}

TEST(MessageHeadersTest, LooksUpNamesWithoutRegardToCase) {
    const auto headers = MessageHeaders::parse(
        "Received: one\r\nSubject: =?utf-8?q?Caf=C3=A9?=\r\nreceived: two\r\nX-Stra\xC3\x9F"
        "e: folded\r\nX-\xE2\x84\xAA" "ey: kelvin\r\n");
    EXPECT_EQ(headers.first("RECEIVED"), "one");
    EXPECT_EQ(headers.all("received"), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(headers.all("Missing").empty());
    EXPECT_EQ(headers.first("Missing"), std::nullopt);
    EXPECT_EQ(headers.first(" Subject"), std::nullopt);  // the asked name is not trimmed
    EXPECT_EQ(headers.first("x-strasse"), "folded");     // full Unicode case folding
    EXPECT_EQ(headers.first("x-key"), "kelvin");         // the Kelvin sign folds to a shorter "k"
    EXPECT_EQ(headers.decoded("subject"), "Caf\xC3\xA9");
    EXPECT_EQ(headers.first("subject"), "=?utf-8?q?Caf=C3=A9?=");
    EXPECT_EQ(headers.decoded("missing"), std::nullopt);
}

TEST(MessageHeadersTest, FieldParseEqualityAndHashing) {
    EXPECT_EQ(Field::parse("Name : value : more"), (Field{"Name", "value : more"}));
    EXPECT_EQ(Field::parse("no colon"), (Field{"", ""}));
    const auto a = MessageHeaders::parse("A: 1\r\nB: 2");
    const auto b = MessageHeaders::parse("A:1\nB:   2\n");
    const auto c = MessageHeaders::parse("a: 1\r\nB: 2");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(std::hash<MessageHeaders>{}(a), std::hash<MessageHeaders>{}(b));
    std::unordered_set<MessageHeaders> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

// The time these take is measured by bench_mime_hostile.
TEST(MessageHeadersTest, LargeBlocksParseWhole) {
    std::string block;
    for (int i = 0; i < 2000; ++i) block += "X-Field-" + std::to_string(i) + ": value\r\n\tcontinued\r\n";
    const auto headers = MessageHeaders::parse(block);
    ASSERT_EQ(headers.fields.size(), 2000u);
    EXPECT_EQ(headers.first("x-field-1999"), "value\tcontinued");

    const std::string longLine = "Subject: " + std::string(10 * 1024 * 1024, 'x');
    EXPECT_EQ(MessageHeaders::parse(longLine).fields.at(0).value.size(), 10u * 1024 * 1024);
    std::string manyFolds = "Subject: a";
    for (int i = 0; i < 200'000; ++i) manyFolds += "\r\n b";
    EXPECT_EQ(MessageHeaders::parse(manyFolds).fields.at(0).value.size(), 1u + 200'000 * 2);
}

TEST(HeaderParametersTest, SplitsValueAndParameters) {
    const auto html = HeaderParameters::parse("Text/HTML; Charset=UTF-8");
    EXPECT_EQ(html.value, "text/html");
    EXPECT_EQ(html.params, (std::map<std::string, std::string, std::less<>>{{"charset", "UTF-8"}}));
    EXPECT_EQ(HeaderParameters::parse("text/html; charset=\"UTF-8\""), html);
    EXPECT_EQ(html.param("CHARSET"), "UTF-8");
    EXPECT_EQ(html.param("name"), std::nullopt);

    const std::pair<std::string, std::map<std::string, std::string, std::less<>>> cases[] = {
        {"attachment; filename=\"a;b.txt\"", {{"filename", "a;b.txt"}}},
        {R"(attachment; filename="say \"hi\" \\o/.txt")", {{"filename", R"(say "hi" \o/.txt)"}}},
        {"x; q=\"", {{"q", "\""}}},
        {"x; q=\"\"", {{"q", ""}}},
        {"x; lonely; a = 1 ; A=2;", {{"a", "2"}}},  // later duplicates win, no "=" is ignored
        {R"(x; a="x\";y"; b=1)", {{"a", "x\";y"}, {"b", "1"}}},
        {R"(x; a=b\;c=d)", {{"a", "b\\"}, {"c", "d"}}},  // backslash is ordinary outside quotes
        {"x; a=\"unterminated; b=1", {{"a", "\"unterminated; b=1"}}},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(HeaderParameters::parse(input).params, expected) << input;

    EXPECT_EQ(HeaderParameters::parse("").value, "");
    EXPECT_EQ(HeaderParameters::parse(" ; a=1").value, "");
    EXPECT_EQ(HeaderParameters::parse("\r\n INLINE \t").value, "inline");
}

TEST(HeaderParametersTest, JoinsAndDecodesRFC2231Parameters) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"attachment; filename*=UTF-8''%E2%82%AC%20rates.pdf", "filename", "\xE2\x82\xAC rates.pdf"},
        {"attachment; filename*=iso-8859-1'en'%A3", "filename", "\xC2\xA3"},
        {"attachment; filename*1=b.txt; filename*0=a", "filename", "ab.txt"},
        {"attachment; filename*0*=UTF-8''%C3%A9t%C3%A9; filename*1*=%20d; filename*2=.pdf", "filename",
         "\xC3\xA9t\xC3\xA9 d.pdf"},
        {"attachment; filename=old.txt; filename*=UTF-8''new.txt", "filename", "new.txt"},
        {"attachment; filename*=UTF-8''new.txt; filename=old.txt", "filename", "new.txt"},
        {"x; name*=%41%4", "name", "A%4"},
        {"x; name*=%4", "name", "%4"},
        {"x; name*=%zz%2f", "name", "%zz/"},
        // RFC 2231 examples.
        {"message/external-body; access-type=URL; URL*0=\"ftp://\"; "
         "URL*1=\"cs.utk.edu/pub/moore/bulk-mailer/bulk-mailer.tar\"",
         "url", "ftp://cs.utk.edu/pub/moore/bulk-mailer/bulk-mailer.tar"},
        {"application/x-stuff; title*=us-ascii'en-us'This%20is%20%2A%2A%2Afun%2A%2A%2A", "title",
         "This is ***fun***"},
        {"application/x-stuff; title*0*=us-ascii'en'This%20is%20even%20more%20; "
         "title*1*=%2A%2A%2Afun%2A%2A%2A%20; title*2=\"isn't it!\"",
         "title", "This is even more ***fun*** isn't it!"},
        // Only the first piece carries charset and language; apostrophes later are text.
        {"x; t*0*=utf-8''a; t*1*=b'c'd", "t", "ab'c'd"},
        {"x; t*=a'b%41", "t", "a'bA"},
        {"x; t*=''%E9", "t", "\xC3\xA9"},  // empty charset: UTF-8, then Windows-1252
        {"x; t*=windows-1251''%C0", "t", "\xD0\x90"},
        // Equal indexes keep arrival order; signs and bad indexes.
        {"x; t*0=a; t*0=b", "t", "ab"},
        {"x; t*+1=b; t*-1=a", "t", "ab"},
        {"x; t*x=b; t*1=c; t*0=a", "t", "bac"},
        {"x; t*2=c; t*0=a", "t", "ac"},  // a gap is no error
        {"x; T*0*=%41; t*1=b", "t", "Ab"},
        // ISO-2022-JP sections each closing with "ESC ( B" before the next "ESC $ B".
        {"attachment; filename*0*=ISO-2022-JP''%1B%24BF%7CK%5C%1B%28B; filename*1*=%1B%24B8l%24G%249%1B%28B; "
         "filename*2=.txt",
         "filename", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99.txt"},
    };
    for (const auto& [input, name, expected] : cases) {
        EXPECT_EQ(HeaderParameters::parse(input).param(name), expected) << input;
    }
    // Other parameters are untouched and there is no "name*" key.
    const auto parsed = HeaderParameters::parse("x; a*=v; b=w");
    EXPECT_EQ(parsed.params, (std::map<std::string, std::string, std::less<>>{{"a", "v"}, {"b", "w"}}));
}

// The time this takes is measured by bench_mime_hostile.
TEST(HeaderParametersTest, ManyParametersAreAllKept) {
    std::string value = "x";
    for (int i = 0; i < 100'000; ++i) value += "; p" + std::to_string(i) + "*0*=%41";
    const auto parsed = HeaderParameters::parse(value);
    EXPECT_EQ(parsed.params.size(), 100'000u);
    EXPECT_EQ(parsed.param("p99999"), "A");
}

TEST(HeaderParametersTest, EqualityAndHashing) {
    const auto a = HeaderParameters::parse("text/plain; charset=utf-8; format=flowed");
    const auto b = HeaderParameters::parse("TEXT/PLAIN;FORMAT=flowed;CHARSET=utf-8");
    const auto c = HeaderParameters::parse("text/plain; charset=UTF-8; format=flowed");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(std::hash<HeaderParameters>{}(a), std::hash<HeaderParameters>{}(b));
}

}  // namespace
