/*
 * Feeds raw Authentication-Results values to the parser and compares the whole parsed header, or
 * its absence, with an expected one. Both tests walk a table of cases: the first holds values in
 * the shapes that several mail providers write plus RFC 8601 examples, the second holds malformed
 * and borderline values. Small builder functions make the expected side, so a row shows the raw
 * text next to the id, methods, results, reasons and properties that should come out of it. The
 * closing checks call the parser's two text helpers, token joining and comment removal, directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trust/AuthenticationResultsHeader.h"

using namespace corvane;

namespace {

// Builds one expected method result. Properties come before the reason because most rows have
// properties and no reason, so a row with only a reason must pass an empty map first, as the
// compauth row does with {} and "100". The map sorts by name, so the order in which a field writes
// its properties plays no part in the comparison, and a repeated name can hold one value only.
AuthResult result(std::string method, std::string word, std::map<std::string, std::string> properties = {},
                  std::optional<std::string> reason = std::nullopt) {
    // The struct takes the reason before the properties, the reverse of this function's
    // parameters.
    return AuthResult{std::move(method), std::move(word), std::move(reason), std::move(properties)};
}

// Returns an optional so that it has the same type as the parser's answer and can share a table
// column with std::nullopt. An empty id stands for a field that named no server, and an empty list
// for one that named its server but gave no usable result. Both are still parsed headers, unlike
// std::nullopt.
std::optional<AuthenticationResultsHeader> header(std::string id, std::vector<AuthResult> results) {
    return AuthenticationResultsHeader{std::move(id), std::move(results)};
}

// One table row, shared by both tests.
struct Case {
    const char* name;
    std::string value;
    // std::nullopt means the parser must find no header in the value at all.
    std::optional<AuthenticationResultsHeader> expected;
};

// Comments and folded lines must vanish, while property values keep their letter case, as
// "@Example.com" does. A reason goes into its own field and not among the properties. When the
// first segment is already a result, as in the Microsoft row, it is kept as one and the id stays
// empty. The last row expects the id alone: without its comments, "dkim / 1 = fail" splits into
// "dkim", "/" and "1=fail", so the segment doesn't open with a method=result pair.
TEST(AuthenticationResultsHeaderTest, ReadsFieldsAsProvidersWriteThem) {
    const std::vector<Case> cases = {
        {"Google",
         "mx.google.com;\r\n       dkim=pass header.i=@Example.com header.s=s1 header.b=AbC123;\r\n"
         "       spf=pass (google.com: domain of bounce@example.com designates 192.0.2.1 as permitted sender)"
         " smtp.mailfrom=bounce@example.com;\r\n       dmarc=pass (p=REJECT sp=REJECT dis=NONE) "
         "header.from=example.com",
         header("mx.google.com",
                {result("dkim", "pass",
                        {{"header.i", "@Example.com"}, {"header.s", "s1"}, {"header.b", "AbC123"}}),
                 result("spf", "pass", {{"smtp.mailfrom", "bounce@example.com"}}),
                 result("dmarc", "pass", {{"header.from", "example.com"}})})},
        {"Microsoft, no authserv-id",
         "spf=pass (sender IP is 192.0.2.10)\r\n smtp.mailfrom=example.com; dkim=pass (signature was "
         "verified)\r\n"
         " header.d=Example.com;dmarc=pass action=none\r\n header.from=example.com;compauth=pass reason=100",
         header("", {result("spf", "pass", {{"smtp.mailfrom", "example.com"}}),
                     result("dkim", "pass", {{"header.d", "Example.com"}}),
                     result("dmarc", "pass", {{"action", "none"}, {"header.from", "example.com"}}),
                     result("compauth", "pass", {}, "100")})},
        {"iCloud",
         "dkim-verifier.icloud.com;\n\tdkim=pass (2048-bit key) header.d=example.com header.i=@example.com "
         "header.b=xyz",
         header("dkim-verifier.icloud.com",
                {result("dkim", "pass",
                        {{"header.d", "example.com"}, {"header.i", "@example.com"}, {"header.b", "xyz"}})})},
        {"Fastmail with policy properties",
         "mx6.messagingengine.com;\n    dkim=pass (2048-bit rsa key sha256) header.d=example.com "
         "header.a=rsa-sha256 x-bits=2048;\n"
         "    dmarc=pass policy.published-domain-policy=none policy.applied-disposition=none "
         "(p=none,d=none,d.eval=none)"
         " header.from=example.com;\n    iprev=pass smtp.remote-ip=192.0.2.1 (mail.example.com);\n"
         "    spf=pass smtp.mailfrom=bounce@example.com smtp.helo=mail.example.com",
         header("mx6.messagingengine.com",
                {result("dkim", "pass",
                        {{"header.d", "example.com"}, {"header.a", "rsa-sha256"}, {"x-bits", "2048"}}),
                 result("dmarc", "pass",
                        {{"policy.published-domain-policy", "none"},
                         {"policy.applied-disposition", "none"},
                         {"header.from", "example.com"}}),
                 result("iprev", "pass", {{"smtp.remote-ip", "192.0.2.1"}}),
                 result("spf", "pass",
                        {{"smtp.mailfrom", "bounce@example.com"}, {"smtp.helo", "mail.example.com"}})})},
        {"Yahoo, comment glued to the result",
         "atlas123.mail.bf1.yahoo.com;\n dkim=pass header.i=@example.com header.s=s1;\n spf=pass "
         "smtp.mailfrom=example.com;\n"
         " dmarc=pass(p=REJECT) header.from=example.com;",
         header("atlas123.mail.bf1.yahoo.com",
                {result("dkim", "pass", {{"header.i", "@example.com"}, {"header.s", "s1"}}),
                 result("spf", "pass", {{"smtp.mailfrom", "example.com"}}),
                 result("dmarc", "pass", {{"header.from", "example.com"}})})},
        // RFC 8601 appendix B.
        {"B.2 nothing done", "example.org 1; none", header("example.org", {})},
        {"B.3 SPF", "example.com; spf=pass smtp.mailfrom=example.net",
         header("example.com", {result("spf", "pass", {{"smtp.mailfrom", "example.net"}})})},
        {"B.4 SMTP AUTH and SPF",
         "example.com;\n          auth=pass (cram-md5) smtp.auth=sender@example.net;\n          spf=pass "
         "smtp.mailfrom=example.net",
         header("example.com", {result("auth", "pass", {{"smtp.auth", "sender@example.net"}}),
                                result("spf", "pass", {{"smtp.mailfrom", "example.net"}})})},
        {"B.4 iprev", "example.com; iprev=pass\n          policy.iprev=192.0.2.200",
         header("example.com", {result("iprev", "pass", {{"policy.iprev", "192.0.2.200"}})})},
        {"B.6 two DKIM signatures with quoted reasons",
         "example.com;\n      dkim=pass reason=\"good signature\"\n        "
         "header.i=@mail-router.example.net;\n"
         "      dkim=fail reason=\"bad signature\"\n        header.i=@newyork.example.com",
         header("example.com",
                {result("dkim", "pass", {{"header.i", "@mail-router.example.net"}}, "good signature"),
                 result("dkim", "fail", {{"header.i", "@newyork.example.com"}}, "bad signature")})},
        {"RFC 8601 2.2, comments everywhere",
         "foo.example.net (foobar) 1 (baz);\n    dkim (Because I like it) / 1 (One yay) = (wait for it) "
         "fail\n"
         "      policy (A dot can go here) . (like that) expired\n      (this surprised me) = (as I wasn't "
         "expecting it) 1362471462",
         header("foo.example.net", {})},
    };
    // The row's name is printed on a mismatch, and EXPECT lets the remaining rows run.
    for (const auto& c : cases) EXPECT_EQ(AuthenticationResultsHeader::parse(c.value), c.expected) << c.name;
}

// A value with no content left gives std::nullopt, but once there is an id, a bad segment costs
// only itself: "x; dkim/1=pass; =pass; spf=" still yields the dkim result. The id and the result
// word are lowercased, so "spf=PASS" is read as "pass".
TEST(AuthenticationResultsHeaderTest, ToleratesOddAndHostileInput) {
    // Semicolons and parentheses inside quotes are plain text, so they neither split a segment nor
    // start a comment. A repeated property or reason takes the last value: smtp.helo ends as "two"
    // and the reason as "b". An unclosed comment or quote runs to the end of the field, which
    // hides any result written after it instead of reporting it.
    const std::vector<Case> cases = {
        {"empty", "", std::nullopt},
        {"blank", " \t \r\n ", std::nullopt},
        {"only comments", "(a comment) (another (nested))", std::nullopt},
        {"only semicolons", " ; ;; ", std::nullopt},
        {"version dropped", "MX.Example.COM 1; spf=PASS", header("mx.example.com", {result("spf", "pass")})},
        {"spaces around equals", "x; dkim = pass header.d =Example.com header.s= s1",
         header("x", {result("dkim", "pass", {{"header.d", "Example.com"}, {"header.s", "s1"}})})},
        {"quoted reason with ; and (", "x; dmarc=fail reason=\"policy; (strict\" header.from=a.example",
         header("x", {result("dmarc", "fail", {{"header.from", "a.example"}}, "policy; (strict")})},
        {"version suffix, empty method, empty result",
         "x; dkim/1=pass; =pass; spf=", header("x", {result("dkim", "pass")})},
        {"dangling equals joins the next token", "x; spf= smtp.mailfrom=a.example",
         header("x", {result("spf", "smtp.mailfrom=a.example")})},
        {"unclosed comment eats the rest", "x; dkim=pass (unclosed; spf=fail",
         header("x", {result("dkim", "pass")})},
        {"escaped parenthesis", "x; spf=pass smtp.mailfrom=a\\(b.example",
         header("x", {result("spf", "pass", {{"smtp.mailfrom", "a\\(b.example"}})})},
        {"repeated property and reason", "x; spf=pass reason=a smtp.helo=one reason=\"b\" smtp.helo=two",
         header("x", {result("spf", "pass", {{"smtp.helo", "two"}}, "b")})},
        {"an unbalanced quote holds the rest of the field", "x; spf=pass smtp.helo=\"a; dkim=fail header.d=b",
         header("x", {result("spf", "pass", {{"smtp.helo", "\"a; dkim=fail header.d=b"}})})},
        {"empty quotes", "x; spf=pass smtp.helo=\"\"",
         header("x", {result("spf", "pass", {{"smtp.helo", ""}})})},
    };
    for (const auto& c : cases) EXPECT_EQ(AuthenticationResultsHeader::parse(c.value), c.expected) << c.name;

    // An equals sign pulls in its neighbours whichever side the spaces are on. Without this
    // joining, "dkim = pass" would be three tokens and give no result.
    EXPECT_EQ(AuthenticationResultsHeader::tokens("a = b c= d e =f"),
              (std::vector<std::string>{"a=b", "c=d", "e=f"}));
    // Nesting is counted, so "(b (c) d)" goes as one comment and the spaces on both its sides
    // stay. A parenthesis in quotes, a closing one with no opening and an escaped one are all
    // kept, the last with its backslash.
    EXPECT_EQ(AuthenticationResultsHeader::removingComments("a (b (c) d) \"(e)\" f) g\\(h"),
              "a  \"(e)\" f) g\\(h");
}

}  // namespace
