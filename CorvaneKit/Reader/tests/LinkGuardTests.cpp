/*
 * Checks how links are normalised into keys and which anchors are reported because their text
 * names one site while their address leads to another. mismatches returns a map from the key of an
 * address to the named and the actual site, so lookups have to use the same normal form that key
 * produces.
 */
#include <gtest/gtest.h>

#include <string>

#include "Reader/LinkGuard.h"

namespace corvane {
namespace {

TEST(LinkGuard, KeysIgnoreCaseOfSchemeAndHostFragmentAndEmptyPath) {
    EXPECT_EQ(LinkGuard::key("HTTPS://Example.COM/Path?Q=1#top"), LinkGuard::key("https://example.com/Path?Q=1"));
    EXPECT_EQ(LinkGuard::key("https://example.com"), "https://example.com/");
    EXPECT_EQ(LinkGuard::key("  https://example.com/a  "), "https://example.com/a");
    // The path keeps its case: another path is another page.
    EXPECT_NE(LinkGuard::key("https://example.com/A"), LinkGuard::key("https://example.com/a"));
    // Not a URL: the text itself, white space included.
    EXPECT_EQ(LinkGuard::key(" not a <url> "), " not a <url> ");
}

TEST(LinkGuard, ReportsOnlyAnchorsWhoseTextNamesAnotherSite) {
    const std::string html =
        "<p><a href=\"https://evil.example.net/login\">www.mybank.com</a>"
        "<a href=\"https://login.mybank.com/x\">mybank.com</a>"                 // own subdomain
        "<a href=\"https://other.example.org/\">Click here to sign in</a>"      // names no host
        "<a href=\"https://click.list-manage.com/track?u=1\">shop.example</a>"  // click tracker
        "<a href=\"not a url\">paypal.com</a>"
        "<a href=\"HTTPS://Attacker.Example.co.uk/p#frag\">https://www.paypal.com/</a></p>";
    const auto found = LinkGuard::mismatches(html);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found.at("https://evil.example.net/login"), (LinkMismatch{"mybank.com", "example.net"}));
    EXPECT_EQ(found.at(LinkGuard::key("https://attacker.example.co.uk/p")), (LinkMismatch{"paypal.com", "example.co.uk"}));
}

TEST(LinkGuard, ExaminesOnlyTheFirst200Anchors) {
    std::string html;
    // These 200 anchors name their own site and use up the quota, so the mismatch added as number
    // 201 is not looked at and the map stays empty.
    for (int i = 0; i < 200; ++i) html += "<a href=\"https://example.org/" + std::to_string(i) + "\">example.org</a>";
    html += "<a href=\"https://evil.example.net/\">mybank.com</a>";
    EXPECT_TRUE(LinkGuard::mismatches(html).empty());
}

}  // namespace
}  // namespace corvane
