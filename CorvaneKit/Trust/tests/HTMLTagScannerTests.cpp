#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Trust/HTMLTagScanner.h"

namespace corvane {
namespace {

using PrivacyShield::Attribute;
using PrivacyShield::ByteRange;

TEST(HTMLTagScanning, TagNameMatchesWholeNamesInAnyCase) {
    struct Case {
        std::string bytes;
        std::size_t position;
        std::string name;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"<a href=x>", 1, "a", true},
        {"<abbr title=x>", 1, "a", false},
        {"<image src=x>", 1, "img", false},
        {"<IMG src=x>", 1, "img", true},
        {"<A\thref=x>", 1, "a", true},
        {"<a/>", 1, "a", true},
        {"<a>", 1, "a", true},
        {"<img", 1, "img", false},  // no delimiter after the name
        {"<a", 5, "a", false},      // position past the end
        {" x", 0, "", true},        // an empty name tests the delimiter only
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrivacyShield::tagNameMatches(c.bytes, c.position, c.name), c.expected) << c.bytes;
}

TEST(HTMLTagScanning, TagEndSkipsQuotedValuesAndNeedsAClosingBracket) {
    const std::string doubleQuoted = R"(<a title="1 > 0" href=x>)";
    EXPECT_EQ(PrivacyShield::tagEnd(doubleQuoted, 1), doubleQuoted.size() - 1);
    const std::string singleQuoted = "<a title='1 > \"0' href=x>rest";
    EXPECT_EQ(PrivacyShield::tagEnd(singleQuoted, 1), singleQuoted.find("x>") + 1);
    EXPECT_EQ(PrivacyShield::tagEnd("<a href=x", 1), std::nullopt);
    EXPECT_EQ(PrivacyShield::tagEnd("<a title=\"open > never closed", 1), std::nullopt);
}

TEST(HTMLTagScanning, AttributesKeepOrderDuplicatesAndRawValues) {
    const std::string tag = R"(<IMG SRC="a.png" src='b.png' Alt=plain&amp;text hidden data-X = "Ünï">)";
    const std::vector<Attribute> attributes = Attribute::parse(tag);
    ASSERT_EQ(attributes.size(), 5u);
    EXPECT_EQ(attributes[0].name, "src");
    EXPECT_EQ(attributes[0].value, "a.png");
    EXPECT_EQ(tag.substr(attributes[0].valueRange.lower, attributes[0].valueRange.size()), "a.png");
    EXPECT_EQ(attributes[1].name, "src");
    EXPECT_EQ(attributes[1].value, "b.png");
    EXPECT_EQ(attributes[2].name, "alt");
    EXPECT_EQ(attributes[2].value, "plain&amp;text");  // entities stay as written
    EXPECT_EQ(attributes[3].name, "hidden");
    EXPECT_EQ(attributes[3].value, "");
    EXPECT_TRUE(attributes[3].valueRange.empty());
    EXPECT_EQ(attributes[4].name, "data-x");
    EXPECT_EQ(attributes[4].value, "Ünï");
    EXPECT_EQ(PrivacyShield::firstAttribute(attributes, "src")->value, "a.png");

    // An unterminated quote runs to the end of the tag; a bare name at the end has an empty
    // range where scanning stopped.
    const std::string open = R"(<a href="http://x.example/ title=y>)";
    const auto unterminated = Attribute::parse(open);
    ASSERT_EQ(unterminated.size(), 1u);
    EXPECT_EQ(unterminated[0].value, "http://x.example/ title=y");
    EXPECT_EQ(unterminated[0].valueRange, (ByteRange{9, open.size() - 1}));
    const auto bare = Attribute::parse("<input checked>");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].valueRange, (ByteRange{14, 14}));

    // A stray ">" inside bytes handed in whole (not cut by tagEnd) names nothing and ends nothing.
    const auto stray = Attribute::parse("<a x > y=1>");
    ASSERT_EQ(stray.size(), 2u);
    EXPECT_EQ(stray[0].name, "x");
    EXPECT_EQ(stray[1].name, "y");
    EXPECT_EQ(stray[1].value, "1");

    EXPECT_TRUE(Attribute::parse("<br>").empty());
    EXPECT_TRUE(Attribute::parse("<a/>").size() == 0);
    // Invalid UTF-8 in a value is repaired.
    EXPECT_EQ(Attribute::parse("<a title=\"\xff\">")[0].value, "\xEF\xBF\xBD");
}

TEST(HTMLTagScanning, LinkTextStopsAtTheEndTagSkipsTagsAndIsCapped) {
    const std::string html = "<a href=x>Visit <span>paypal.com</span> &amp; more</A>after";
    EXPECT_EQ(PrivacyShield::tags(html, 10), "Visit paypal.com & more");
    EXPECT_EQ(PrivacyShield::tags("<a>one</a\ttwo", 3), "one");
    EXPECT_EQ(PrivacyShield::tags("<a>one</a", 3), "one");            // "</a" ends the input
    EXPECT_EQ(PrivacyShield::tags("<a>one</abbr>two</a>", 3), "onetwo");  // other end tags skipped
    EXPECT_EQ(PrivacyShield::tags("<a>one<b", 3), "one");              // unclosed tag: the rest is tag

    const std::string longText = "<a>" + std::string(1000, 'x') + "</a>";
    EXPECT_EQ(PrivacyShield::tags(longText, 3), std::string(400, 'x'));
    // No more than 4096 bytes are looked at, tags included.
    std::string farText = "<a>";
    for (int k = 0; k < 600; ++k) farText += "<b></b>";
    farText += "late</a>";
    EXPECT_EQ(PrivacyShield::tags(farText, 3), "");
}

TEST(HTMLTagScanning, HostNamedInText) {
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"PayPal.com", "paypal.com"},
        {"  https://Secure.PayPal.com/login?x=1 ", "secure.paypal.com"},
        {"www.example.co.uk:8080/path", "www.example.co.uk"},
        {"Click here", std::nullopt},           // ordinary words
        {"see example.com now", std::nullopt},  // a space without a scheme
        {"mailto user@example.com", std::nullopt},
        {"user@example.com", std::nullopt},
        {"example.c0m", std::nullopt},  // the last label holds a digit
        {"example.c", std::nullopt},    // the last label is one letter
        {"localhost", std::nullopt},
        {"bücher.de", "bücher.de"},
        {"a..example.com.", "a..example.com."},  // returned as cut, empty labels and all
        {"ex_ample.com", std::nullopt},
        {"", std::nullopt},
        {std::string(290, 'a') + ".com", "" + std::string(290, 'a') + ".com"},
        {std::string(300, 'a') + ".com", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivacyShield::host(c.text), c.expected) << c.text;
}

TEST(HTMLTagScanning, HostListMatching) {
    const std::vector<std::string_view> entries = {"tracker.example", "mailtrack"};
    EXPECT_TRUE(PrivacyShield::hostMatches("tracker.example", entries));
    EXPECT_TRUE(PrivacyShield::hostMatches("open.tracker.example", entries));
    EXPECT_FALSE(PrivacyShield::hostMatches("mytracker.example", entries));
    EXPECT_TRUE(PrivacyShield::hostMatches("img.mailtrack.io", entries));  // an entry without a dot
    EXPECT_TRUE(PrivacyShield::hostMatches("xmailtrackx.net", entries));
    EXPECT_FALSE(PrivacyShield::hostMatches("example.com", entries));
}

}  // namespace
}  // namespace corvane
