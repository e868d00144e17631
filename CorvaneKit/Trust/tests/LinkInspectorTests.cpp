/*
 * Drives the link inspector from both ends: single targets go through inspect, whole bodies
 * through markRiskyLinks. A target becomes a host, a shortened destination and perhaps a warning;
 * marking writes that result into the anchor as a title and a data-zq-link attribute. Tables of
 * cases carry the larger tests, and the failing case is named in the message. The cost test counts
 * bytes looked at rather than time, so the machine's speed does not affect it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Trust/LinkInspector.h"
#include "Trust/ScanWork.h"

namespace corvane {
namespace {

using Reason = LinkWarning::Reason;
// With no known domains, no target in the tables is let off as the user's own.
const std::set<std::string> kNone;

TEST(LinkInspector, InspectsHostsDestinationsAndWarnings) {
    struct Case {
        std::string target;
        std::optional<std::string> host;
        std::string destination;
        std::optional<Reason> reason;
        std::optional<std::string> imitates;
    };
    // An empty host means that inspect gives no result at all, as for mailto, ftp, relative and
    // space-holding targets. Otherwise the destination is the host and path without port, query or
    // fragment, and a bare "/" is dropped. A path is cut at 40 characters: "/" and 39 letters stay
    // whole, while one letter more is replaced by an ellipsis.
    const std::vector<Case> cases = {
        {" https://www.paypal.com@evil.example/x ", "evil.example", "evil.example/x", Reason::hiddenUserInfo, "www.paypal.com"},
        {"https://good%20user:pw@evil.example/", "evil.example", "evil.example", Reason::hiddenUserInfo, "good user"},
        {"https://shop.example#@evil.example/", "shop.example", "shop.example", std::nullopt, std::nullopt},
        {"http://192.168.10.1:8080/admin", "192.168.10.1", "192.168.10.1/admin", Reason::ipAddress, std::nullopt},
        {"http://[2001:db8::1]/", "[2001:db8::1]", "[2001:db8::1]", Reason::ipAddress, std::nullopt},
        {"HTTPS://WWW.Example.COM./", "www.example.com", "www.example.com", std::nullopt, std::nullopt},
        {"https://a.example/" + std::string(40, 'p'), "a.example", "a.example/" + std::string(39, 'p') + "\u2026",
         std::nullopt, std::nullopt},
        {"https://a.example/" + std::string(39, 'p'), "a.example", "a.example/" + std::string(39, 'p'), std::nullopt,
         std::nullopt},
        {"https://a.example/p?q=1#f", "a.example", "a.example/p", std::nullopt, std::nullopt},
        {"https://paypa1.com/login", "paypa1.com", "paypa1.com/login", Reason::imitatesDomain, "paypal.com"},
        {"https://paypal-billing.example.net/", "paypal-billing.example.net", "paypal-billing.example.net",
         Reason::brandInUnrelatedDomain, "paypal.com"},
        {"https://xn--bcher-kva.example/", "xn--bcher-kva.example", "xn--bcher-kva.example",
         Reason::internationalCharacters, std::nullopt},
        {"https://b\xC3\xBC" "cher.example/", "b\xC3\xBC" "cher.example", "b\xC3\xBC" "cher.example",
         Reason::internationalCharacters, std::nullopt},
        {"mailto:someone@example.com", std::nullopt, "", std::nullopt, std::nullopt},
        {"ftp://files.example.com/a", std::nullopt, "", std::nullopt, std::nullopt},
        {"/relative/path", std::nullopt, "", std::nullopt, std::nullopt},
        {"https://a.example/with space", std::nullopt, "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto inspection = LinkInspector::inspect(c.target, kNone);
        // A result on one side only ends the test here, so the line below has only to skip the
        // cases where both sides are empty.
        ASSERT_EQ(inspection.has_value(), c.host.has_value()) << c.target;
        if (!inspection) continue;
        EXPECT_EQ(inspection->host, *c.host) << c.target;
        EXPECT_EQ(inspection->destination, c.destination) << c.target;
        EXPECT_EQ(inspection->warning.has_value(), c.reason.has_value()) << c.target;
        // The line above has already reported a warning that is present on one side only;
        // dereferencing the empty side would be undefined behaviour.
        if (!inspection->warning || !c.reason) continue;
        EXPECT_EQ(inspection->warning->reason, *c.reason) << c.target;
        EXPECT_EQ(inspection->warning->imitates, c.imitates) << c.target;
        EXPECT_EQ(inspection->warning->host, *c.host) << c.target;
    }
    // A known domain is the user's own: no warning.
    EXPECT_EQ(LinkInspector::inspect("https://paypa1.com/", {"paypa1.com"})->warning, std::nullopt);
}

TEST(LinkInspector, WarningTextsAndSeverity) {
    struct Case {
        LinkWarning warning;
        std::string message;
        bool severe;
    };
    // Only the brand-in-unrelated-domain row is not severe. A host in "xn--" form is quoted in its
    // decoded form as well, while a host already written in Unicode is named once.
    const std::vector<Case> cases = {
        {{Reason::imitatesDomain, "paypa1.com", "paypal.com"}, "paypa1.com looks like paypal.com, but it isn't.", true},
        {{Reason::imitatesDomain, "paypa1.com", std::nullopt}, "paypa1.com looks like a domain you know, but it isn't.", true},
        {{Reason::brandInUnrelatedDomain, "paypal-billing.example.net", "paypal.com"},
         "paypal-billing.example.net contains \u201Cpaypal.com\u201D but doesn't belong to it.", false},
        {{Reason::hiddenUserInfo, "evil.example", "www.paypal.com"},
         "The link starts with \u201Cwww.paypal.com\u201D, but it really opens evil.example.", true},
        {{Reason::ipAddress, "10.0.0.1", std::nullopt},
         "This link opens a bare IP address (10.0.0.1) instead of a named site.", true},
        {{Reason::internationalCharacters, "b\xC3\xBC" "cher.example", std::nullopt},
         "b\xC3\xBC" "cher.example uses international letters that can imitate other letters.", true},
        {{Reason::internationalCharacters, "xn--bcher-kva.example", std::nullopt},
         "xn--bcher-kva.example is written with international letters (it displays as \u201C"
         "b\xC3\xBC" "cher.example\u201D), which can imitate other letters.",
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.warning.message(), c.message);
        EXPECT_EQ(c.warning.isSevere(), c.severe) << c.message;
    }
    // Raw names are matched in their exact case, so a capital first letter gives no reason.
    EXPECT_EQ(LinkWarning::reasonFromRawValue("hiddenUserInfo"), Reason::hiddenUserInfo);
    EXPECT_EQ(LinkWarning::reasonFromRawValue("HiddenUserInfo"), std::nullopt);
    EXPECT_EQ(LinkWarning::rawValue(Reason::ipAddress), "ipAddress");

    // Index 3 is the hiddenUserInfo row. The expected text takes its message from the same row, so
    // what is checked here is the layout: the destination first, then a second line with the
    // warning sign and the message.
    const LinkInspection inspection{"evil.example", "evil.example/x", cases[3].warning};
    EXPECT_EQ(inspection.tooltip(), "Opens evil.example/x\n\u26A0\uFE0E " + cases[3].message);
    // The bytes are U+0661 and U+0662, so the first label has two digits, as in 12.0.0.1. The
    // three hosts below fail for one label too few, a label of four digits and an empty label.
    EXPECT_TRUE(LinkInspector::isIPAddressHost("\xD9\xA1\xD9\xA2.0.0.1"));  // Arabic-Indic digits count
    EXPECT_FALSE(LinkInspector::isIPAddressHost("1.2.3"));
    EXPECT_FALSE(LinkInspector::isIPAddressHost("1.2.3.4567"));
    EXPECT_FALSE(LinkInspector::isIPAddressHost("1..3.4"));
}

TEST(LinkInspector, MarksAnchorsWithTitlesAndWarnings) {
    struct Case {
        std::string html;
        std::string expected;
    };
    // Marking replaces an old title and drops every old data-zq-link, so a mark in the output is
    // the inspector's own. New values are escaped for their attribute, which turns an apostrophe
    // into a numeric entity. An anchor stays as written when its href is not in double quotes, its
    // tag never closes, its target gives no inspection, or a tab or newline follows the "a". The
    // last row is marked although its warning is not severe.
    const std::vector<Case> cases = {
        {R"(<p><a href="https://shop.example/deals" title="Great deals">Deals</a></p>)",
         R"(<p><a href="https://shop.example/deals" title="Opens shop.example/deals">Deals</a></p>)"},
        {R"(<a class="btn" href="https://paypa1.com/login">Log in</a>)",
         "<a class=\"btn\" href=\"https://paypa1.com/login\" title=\"Opens paypa1.com/login\n\u26A0\uFE0E "
         "paypa1.com looks like paypal.com, but it isn&#39;t.\" data-zq-link=\"warn\">Log in</a>"},
        {R"(<a href="https://shop.example/" data-zq-link="warn" data-zq-link="x">x</a>)",
         R"(<a href="https://shop.example/" title="Opens shop.example">x</a>)"},
        {R"(<a href="https://shop.example/"/>)", R"(<a href="https://shop.example/" title="Opens shop.example" />)"},
        {R"(<a HREF="https://Shop.example/A">x</a>)",  // found in the lower-cased text
         R"(<a HREF="https://Shop.example/A" title="Opens shop.example/a">x</a>)"},
        {R"(<A  href="https://a.example/&amp;x"   >x</A>)", R"(<A  href="https://a.example/&amp;x" title="Opens a.example/&amp;x">x</A>)"},
        {R"(<a href="mailto:me@example.com" title="Mail me">x</a>)", R"(<a href="mailto:me@example.com" title="Mail me">x</a>)"},
        {R"(<a href='https://paypa1.com/'>x</a>)", R"(<a href='https://paypa1.com/'>x</a>)"},
        {R"(<a href=https://paypa1.com/>x</a>)", R"(<a href=https://paypa1.com/>x</a>)"},
        {"<a\thref=\"https://paypa1.com/\">x</a><a\nhref=\"https://paypa1.com/\">y</a>",
         "<a\thref=\"https://paypa1.com/\">x</a><a\nhref=\"https://paypa1.com/\">y</a>"},
        {R"(<a href="https://x.example/" unclosed)", R"(<a href="https://x.example/" unclosed)"},
        // A title that does not follow white space, or is single-quoted, is not an attribute to remove.
        {R"(<a href="https://x.example/" data-title="keep" title='old'>x</a>)",
         R"(<a href="https://x.example/" data-title="keep" title='old' title="Opens x.example">x</a>)"},
        {R"(<a href="https://paypal-billing.example.net/">x</a>)",
         "<a href=\"https://paypal-billing.example.net/\" title=\"Opens paypal-billing.example.net\n\u26A0\uFE0E "
         "paypal-billing.example.net contains \u201Cpaypal.com\u201D but doesn&#39;t belong to it.\" "
         "data-zq-link=\"warn\">x</a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkInspector::markRiskyLinks(c.html, kNone), c.expected) << c.html;

    // Bytes that are not UTF-8 come back repaired, with or without anchors to mark.
    EXPECT_EQ(LinkInspector::markRiskyLinks("<p>\xff</p>", kNone), "<p>\xEF\xBF\xBD</p>");
    // A relative href gets no title, yet the text around it is still repaired.
    EXPECT_EQ(LinkInspector::markRiskyLinks("<a href=\"x\">\xff</a>", kNone), "<a href=\"x\">\xEF\xBF\xBD</a>");
}

TEST(LinkInspector, RemovingAttributeLooksAtTheTextAsItStandsAfterEachRemoval) {
    // The name is found in either case, and each removal takes the white space before the
    // attribute with it, so no gap is left.
    EXPECT_EQ(LinkInspector::removingAttribute("title", R"( href="x" TITLE="a" title="b")"), R"( href="x")");
    // The first title opens the text with no white space before it, so it is not taken for an
    // attribute and stays.
    EXPECT_EQ(LinkInspector::removingAttribute("title", R"(title="first" title="b")"), R"(title="first")");
    // After " title="a"" goes, the next title follows the space that preceded it.
    EXPECT_EQ(LinkInspector::removingAttribute("title", R"(x  title="a"title="b")"), R"(x)");
    // Without a closing quote there is no end to remove up to, so the text is left alone.
    EXPECT_EQ(LinkInspector::removingAttribute("title", R"(x title="unclosed)"), R"(x title="unclosed)");
}

TEST(LinkInspector, TheTargetCacheCapChangesNoOutput) {
    std::string html;
    std::string oneByOne;
    // The second round repeats the 700 targets of the first in the same order, so the long body
    // asks for each target again after 699 others. The expected text comes from calls that see one
    // anchor at a time.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 700; ++k) {
            const std::string anchor = "<a href=\"https://h" + std::to_string(k) + ".example/\">" + std::to_string(k) + "</a>";
            html += anchor;
            oneByOne += LinkInspector::markRiskyLinks(anchor, kNone);
        }
    }
    // An answer taken from the cache and one worked out afresh must mark an anchor alike, however
    // many distinct targets the body holds.
    EXPECT_EQ(LinkInspector::markRiskyLinks(html, kNone), oneByOne);
}

std::size_t markingWork(const std::string& unit, std::size_t n) {
    std::string html = "<a ";
    for (std::size_t k = 0; k < n; ++k) html += unit;
    // Created after the body is built and before the call, so that the bytes read back are those
    // of the marking.
    ScanWork::Counting counting;
    (void)LinkInspector::markRiskyLinks(html, kNone);
    return counting.bytes();
}

TEST(LinkInspector, MarkingCostsWorkInProportionToTheBody) {
    const std::vector<std::string> units = {
        "<a ",                                                       // anchors that never close
        "<a href=\"https://x.example/\" title=\"\" data-zq-link=\"\"",  // one huge tag of attributes to remove
        "<a href=\"https://x.example/\">x</a>",
        "<a title=\"",
    };
    // Twice the input may cost at most 2.2 times the work: linear marking gives about 2, while
    // rescanning the rest of the body for each anchor would give about 4. The other bound limits
    // the cost itself: for the three-byte unit, 40000 repeats are 120,000 bytes and may cost fewer
    // than 960,000 looked at.
    for (const auto& unit : units) {
        const std::size_t small = markingWork(unit, 20000);
        const std::size_t large = markingWork(unit, 40000);
        EXPECT_LT(static_cast<double>(large) / static_cast<double>(unit.size() * 40000), 8.0) << unit;
        EXPECT_LT(static_cast<double>(large) / static_cast<double>(small), 2.2) << unit;
    }
}

}  // namespace
}  // namespace corvane
