#include <gtest/gtest.h>

#include "Codes/NormalizedLink.h"
#include "Codes/SignInLink.h"

namespace corvane {
namespace {

TEST(NormalizedLink, KeysTheSameLinkAlike) {
    struct Case {
        const char* link;
        const char* key;
    };
    const Case cases[] = {
        {"HTTPS://Example.COM/Path?Q=1#frag", "https://example.com/Path?Q=1"},
        {"https://example.com", "https://example.com/"},
        {"https://example.com?x=1", "https://example.com/?x=1"},
        {"  https://user@Host.example:8443/a  \n", "https://user@host.example:8443/a"},
        {"not a url at all ", "not a url at all "},  // does not parse: unchanged, white space kept
        {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizedLinkComponents(c.link), c.key) << c.link;
}

TEST(SignInLinkHostsByDomain, ListsLinksWhoseTextNamesAnotherDomain) {
    const std::string html =
        "<a href=\"https://evil.example.net/login#x\">www.mybank.com</a>"
        "<a href=\"https://secure.mybank.com/login\">mybank.com</a>"     // subdomain of the named site
        "<a href=\"https://mybank.com/help\">Read our help pages</a>"  // names no host
        "<a href='HTTPS://Other.example.org'>https://shop.example.com/cart</a>";
    const auto table = SignInLink::hostsByDomain(html);
    ASSERT_EQ(table.size(), 2u);
    ASSERT_TRUE(table.contains("https://evil.example.net/login"));
    EXPECT_EQ(table.at("https://evil.example.net/login").shownDomain, "mybank.com");
    EXPECT_EQ(table.at("https://evil.example.net/login").actualDomain, "example.net");
    ASSERT_TRUE(table.contains("https://other.example.org/"));
    EXPECT_EQ(table.at("https://other.example.org/").shownDomain, "example.com");
}

TEST(SignInLinkHostsByDomain, ExaminesOnlyTheFirst200Anchors) {
    std::string html;
    for (int i = 0; i < 200; ++i) html += "<a href=\"https://ok.example.com/\">ok.example.com</a>";
    html += "<a href=\"https://evil.example.net/\">bank.example.com</a>";
    EXPECT_TRUE(SignInLink::hostsByDomain(html).empty());
    EXPECT_EQ(SignInLink::candidates(html).size(), 200u);
}

}  // namespace
}  // namespace corvane
