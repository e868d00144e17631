/*
 * Checks how a mail address is built, written into a header and read back, mostly through tables
 * of inputs and expected results. The two-argument constructor trims, while default construction
 * and JSON decoding leave fields as given, and some tests depend on that difference. Splitting,
 * comment removal and group detection are tested alone as well as through the list parser, which
 * at the end also reads megabytes of unbalanced input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/MailAddress.h"

namespace corvane {
namespace {

MailAddress named(std::string_view name, std::string_view email) { return MailAddress(name, email); }
MailAddress bare(std::string_view email) { return MailAddress(std::nullopt, email); }

TEST(MailAddress, ConstructorTrimsAndDropsEmptyNames) {
    // A name with nothing left after trimming becomes nullopt, not an empty string, so a nameless
    // address has one form when compared.
    MailAddress a(std::string_view(" \t\n"), "  a@example.com\r\n");
    EXPECT_EQ(a.name, std::nullopt);
    EXPECT_EQ(a.email, "a@example.com");
    EXPECT_EQ(MailAddress(std::string_view("\u00A0Ann\u2028"), "a@x").name, "Ann");
    EXPECT_NE(bare("a@x"), MailAddress());
}

TEST(MailAddress, HeaderForm) {
    const std::pair<MailAddress, std::string> cases[] = {
        {bare("a@example.com"), "a@example.com"},
        {named("John Doe 2", "j@example.com"), "John Doe 2 <j@example.com>"},
        {named("J. R. Doe", "j@example.com"), "\"J. R. Doe\" <j@example.com>"},
        {named("Doe, John", "j@example.com"), "\"Doe, John\" <j@example.com>"},
        {named("Who?", "w@example.com"), "Who? <w@example.com>"},
        {named("a\\b\"c", "x@example.com"), "\"a\\\\b\\\"c\" <x@example.com>"},
        {named("Jos\u00E9", "j@example.com"), "=?UTF-8?B?Sm9zw6k=?= <j@example.com>"},
    };
    // The name's characters decide its form. The period in "J. R. Doe" and the comma in "Doe,
    // John" force quotes, the question mark does not, and a backslash or quote inside is escaped.
    // A non-ASCII letter turns the name into a base64 encoded word.
    for (const auto& [address, form] : cases) EXPECT_EQ(address.rfc5322(), form);
    EXPECT_EQ(named("J. Doe", "j@x").displayString(), "J. Doe <j@x>");
    EXPECT_EQ(bare("j@x").displayString(), "j@x");
}

TEST(MailAddress, ShownNameIsTheNameUnlessItIsAbsentOrBlank) {
    // Decoded records keep their names as stored, so the blank ones are built by hand here.
    const auto stored = [](std::optional<std::string> name) {
        // Filling the fields one by one bypasses the trimming constructor, which would turn ""
        // into nullopt and " Ann " into "Ann".
        MailAddress address;
        address.name = std::move(name);
        address.email = "ann@example.test";
        return address;
    };
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "ann@example.test"},
        {"", "ann@example.test"},
        {" \t\r\n", "ann@example.test"},
        {"Ann Lee", "Ann Lee"},
        {" Ann ", " Ann "},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(stored(name).shownName(), shown) << name.value_or("none");
}

TEST(MailAddress, HeaderFormParsesBackToTheSameValue) {
    // The long name has 80 + 1 + 2 = 83 bytes, too many for a single encoded word, which RFC 2047
    // limits to 75 characters.
    for (const auto& address : {named("a\\b\"c", "x@example.com"), named("Doe, John (Sales)", "j@x.org"),
                                named("Zo\u00EB \u00C5berg \U0001F469\u200D\U0001F4BB", "z@x.org"),
                                named(std::string(80, 'n') + " \u00E9", "n@x.org"), bare("b@x.org")}) {
        auto parsed = MailAddress::parseList(address.rfc5322() + ", other@x.org");
        ASSERT_EQ(parsed.size(), 2u) << address.rfc5322();
        EXPECT_EQ(parsed[0], address);
    }
}

TEST(MailAddress, Domain) {
    // The domain starts after the last at sign and is lower-cased, beyond ASCII too.
    EXPECT_EQ(bare("a@b@Example.COM").domain(), "example.com");
    EXPECT_EQ(bare("nobody").domain(), "");
    EXPECT_EQ(bare("a@B\u00DCCHER.de").domain(), "b\u00FCcher.de");
}

TEST(MailAddress, LooksValid) {
    const std::pair<std::string, bool> cases[] = {
        {"a@example.com", true},
        {"a@@example.com", true},
        {"@a@example.com", true},
        {"\u00E4@b\u00FCcher.de", true},
        {"a\u00A0b@example.com", true},  // only U+0020 counts as a space here
        {"a@example", false},
        {"a b@example.com", false},
        {"a\t@example.com", false},
        {"a@example.com\n", false},
        {"<a@example.com>", false},
        {"a@b.c@d.e", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(MailAddress::looksValid(address), valid) << address;
}

TEST(MailAddress, SplitList) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(MailAddress::splitList("a,,b"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(MailAddress::splitList("a, b;c"), (Pieces{"a", " b", "c"}));
    // The colon opens a group, so the semicolon closes it instead of splitting, and the text
    // behind it stays in the same piece up to the comma.
    EXPECT_EQ(MailAddress::splitList("G: a; b, c"), (Pieces{"G: a; b", " c"}));
    // The backslash keeps the inner quote from ending the string, so the comma after it is still
    // shielded.
    EXPECT_EQ(MailAddress::splitList("\"x\\\", y\" <a>, (c, d) b"), (Pieces{"\"x\\\", y\" <a>", " (c, d) b"}));
    EXPECT_EQ(MailAddress::splitList("<a,b>, c"), (Pieces{"<a,b>", " c"}));
    EXPECT_EQ(MailAddress::splitList(""), (Pieces{""}));
    // A comma carrying a combining mark is another character, not a separator.
    EXPECT_EQ(MailAddress::splitList("a,\u0301b"), (Pieces{"a,\u0301b"}));
}

TEST(MailAddress, ParseList) {
    using List = std::vector<MailAddress>;
    // The name comes from the text before the brackets or, without any, from a comment. Of two
    // bracketed parts the last is the address and the first stays in the name. A group yields its
    // members without the group's name.
    const std::pair<std::string, List> cases[] = {
        // RFC 5322 Appendix A.1.2 and A.1.3.
        {"Mary Smith <mary@x.test>, jdoe@example.org, Who? <one@y.test>",
         {named("Mary Smith", "mary@x.test"), bare("jdoe@example.org"), named("Who?", "one@y.test")}},
        {"<boss@nil.test>, \"Giant; \\\"Big\\\" Box\" <sysservices@example.net>",
         {bare("boss@nil.test"), named("Giant; \"Big\" Box", "sysservices@example.net")}},
        {"A Group:Ed Jones <c@a.test>,joe@where.test,John <jdoe@one.test>;",
         {named("Ed Jones", "c@a.test"), bare("joe@where.test"), named("John", "jdoe@one.test")}},
        {"Undisclosed recipients:;", {}},
        {"a@x.test; b@x.test", {bare("a@x.test"), bare("b@x.test")}},
        {"x@y.test (Comment, with comma), z@y.test", {named("Comment, with comma", "x@y.test"), bare("z@y.test")}},
        {"john(the boss)@y.test", {named("the boss", "john@y.test")}},
        {"(Only Comment) <c@y.test>", {named("Only Comment", "c@y.test")}},
        {"Name <a@x.test> trailing text", {named("Name", "a@x.test")}},
        {"<first@x.test> Second <second@x.test>", {named("<first@x.test> Second", "second@x.test")}},
        {"=?UTF-8?Q?Andr=C3=A9?= <andre@x.test>", {named("Andr\u00E9", "andre@x.test")}},
        {"\"=?ISO-8859-1?Q?J=F6rg?=\" <j@x.test>", {named("J\u00F6rg", "j@x.test")}},
        {"Empty <  \n >, <>, ok@x.test", {bare("ok@x.test")}},
        {"", {}},
        {" , ,\t, ", {}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(MailAddress::parseList(value), expected) << value;
}

TEST(MailAddress, ParseRejectsUnsafeAddressesAndCleansNames) {
    // A line break or tab in a name is softened to a space, but a line break in the address or a
    // stray angle bracket gives nullopt.
    EXPECT_EQ(MailAddress::parse("\"A\nB\" <a@x.test>"), named("A B", "a@x.test"));
    EXPECT_EQ(MailAddress::parse("(A\tB) a@x.test"), named("A B", "a@x.test"));
    EXPECT_EQ(MailAddress::parse("<a\n@x.test>"), std::nullopt);
    EXPECT_EQ(MailAddress::parse("a<b@x.test"), std::nullopt);
    EXPECT_EQ(MailAddress::parse("b@x.test>"), std::nullopt);
    EXPECT_EQ(MailAddress::parse("  "), std::nullopt);
    // No at sign is required here; callers check plausibility themselves.
    EXPECT_EQ(MailAddress::parse("undisclosed"), bare("undisclosed"));
}

TEST(MailAddress, RemovingCommentsAndGroupColon) {
    // Nested comments go as a whole and the spaces on both sides remain, hence two in a row.
    EXPECT_EQ(MailAddress::removingComments("a (b (c)) \"(d)\" e", false), "a  \"(d)\" e");
    EXPECT_EQ(MailAddress::removingComments(" (b (c)) ", true), "b (c)");
    EXPECT_EQ(MailAddress::removingComments("a ) b", false), "a ) b");
    EXPECT_EQ(MailAddress::groupColonIndex("Team: a"), 4u);
    // The colons at 2 (quoted) and 8 (in a comment) are passed over; the one at 13 counts.
    EXPECT_EQ(MailAddress::groupColonIndex("\"a:b\" (c:d) x: y"), 13u);
    EXPECT_EQ(MailAddress::groupColonIndex("Name <a:b>"), std::nullopt);
    EXPECT_EQ(MailAddress::groupColonIndex("\"open: quote"), std::nullopt);
}

TEST(MailAddress, JsonForm) {
    EXPECT_EQ(encodeJson(bare("a@x.test")).value(), R"({"email":"a@x.test"})");
    EXPECT_EQ(encodeJson(named("Ann", "a@x.test")).value(), R"({"email":"a@x.test","name":"Ann"})");
    // Decoding does not trim, so a stored record reads back exactly as written.
    auto stored = decodeJson<MailAddress>(R"({"name":"","email":" a@x.test "})");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, std::string());  // present and empty, not trimmed away
    EXPECT_EQ(stored->email, " a@x.test ");
    EXPECT_FALSE(decodeJson<MailAddress>(R"({"name":"Ann"})"));
}

TEST(MailAddress, HostileListsAreReadWithoutFailing) {
    // Unbalanced quotes, comments and brackets over megabytes of input (bench_mime_hostile
    // measures the time).
    for (const std::string unit : {"\"", "(", "<", ">,", ")", "a@b;", "\\\"", "\u00E9(\u0301"}) {
        std::string value;
        while (value.size() < 2'000'000) value += unit;
        std::size_t bytes = 0;
        // The results together must fit in the input, which would fail if the parser copied the
        // same text into several addresses.
        for (const auto& address : MailAddress::parseList(value))
            bytes += address.email.size() + address.name.value_or("").size();
        EXPECT_LE(bytes, value.size()) << unit;
    }
}

}  // namespace
}  // namespace corvane
