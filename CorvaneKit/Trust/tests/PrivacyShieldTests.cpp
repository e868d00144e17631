/*
 * Runs bodies through the privacy shield and compares both the HTML that comes out and the report.
 * PrivacyShield::rewrite works on HTML as given: it removes tracking images, cleans links and
 * fills the report. PrivacyShield::protect takes a whole message, sanitises its HTML and also
 * judges the sender. The rules behind them, such as trackerHit, dimension, clean and
 * isTrackingLink, are tested alone too, so a failure in a whole body can be traced to one of them.
 * Further tests hold the scanners to a direct scan, to saved outputs and to a bound on the bytes
 * they look at.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MIME/ParsedMessage.h"
#include "Trust/LinkInspector.h"
#include "Trust/LinkTextReader.h"
#include "Trust/PrivacyShield.h"
#include "Trust/ScanWork.h"
#include "Trust/tests/NewsletterHTML.h"

namespace corvane {
namespace {

using PrivacyShield::Attribute;
using Kind = TrackerHit::Kind;

// The search is case-sensitive, so a needle must be written as the body writes it.
bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST(PrivacyShieldNewsletters, ShopNewsletterLosesItsPixelAndCampaignParameters) {
    const auto result = PrivacyShield::rewrite(testing::kShopNewsletter);
    const PrivacyReport& report = result.report;
    // Hits name the registrable domain, not the full host, so northwind.us5.list-manage.com is
    // reported as list-manage.com.
    EXPECT_EQ(report.trackers, (std::vector<TrackerHit>{{Kind::pixel, "list-manage.com"}}));
    // One entry for each changed link, in document order. The third was wrapped: the q parameter
    // of the google.com address is decoded first, and only then does the utm_source inside it
    // become visible and go.
    EXPECT_EQ(report.cleanedLinks,
              (std::vector<CleanedLink>{
                  {{"utm_source", "utm_medium", "utm_campaign"}, std::nullopt, "northwind-outfitters.example"},
                  {{"utm_content", "fbclid"}, std::nullopt, "northwind-outfitters.example"},
                  {{"utm_source"}, "google.com", "northwind-outfitters.example"},
              }));
    // Both the lookbook button and the unsubscribe link lead to this host. Repeats are kept, since
    // the report counts links rather than hosts.
    EXPECT_EQ(report.trackedLinkHosts, (std::vector<std::string>{"list-manage.com", "list-manage.com"}));
    EXPECT_TRUE(report.mismatches.empty());
    EXPECT_EQ(report.lookalike, std::nullopt);

    const std::string& html = result.html;
    EXPECT_FALSE(contains(html, "track/open.php"));
    EXPECT_FALSE(contains(html, "utm_"));
    EXPECT_FALSE(contains(html, "fbclid"));
    // All three parameters were tracking ones, so the "?" goes with them. In the merino link
    // below, color=grey is the shop's own and stays.
    EXPECT_TRUE(contains(html, R"(<a href="https://www.northwind-outfitters.example/">)"));
    EXPECT_TRUE(contains(html, R"(href="https://www.northwind-outfitters.example/merino?color=grey">Shop merino)"));
    EXPECT_TRUE(contains(html, R"(<a href="https://blog.northwind-outfitters.example/care-guide">Read)"));
    // What the shield does not judge stays byte for byte: images, click-tracked and mail links.
    EXPECT_TRUE(contains(html, R"(<img src="https://cdn.northwind-outfitters.example/img/logo.png" width="180")"));
    EXPECT_TRUE(contains(html, R"(href="https://northwind.us5.list-manage.com/track/click?u=8f2a&amp;id=19bc&amp;e=5d1c")"));
    EXPECT_TRUE(contains(html, R"(<a href="mailto:help@northwind-outfitters.example?subject=Question">)"));
    // Only the pixel's tag is cut out; the line breaks around it and the end of the document are
    // left alone.
    EXPECT_TRUE(html.ends_with("\n</body></html>\n"));
}

TEST(PrivacyShieldNewsletters, SalesFollowUpShowsTheMismatchAndUnwrapsShimAndSafeLinks) {
    const auto result = PrivacyShield::rewrite(testing::kSalesFollowUp);
    const PrivacyReport& report = result.report;
    // Both images count as pixels because of how they are drawn, one by display: none and one by
    // its zero size, although their hosts are known trackers too. The pixel rule therefore decides
    // first. The first address has no scheme and still yields its host.
    EXPECT_EQ(report.trackers, (std::vector<TrackerHit>{{Kind::pixel, "yesware.com"}, {Kind::pixel, "mailtrack.io"}}));
    // Each entry names the wrapper that was removed and the site really reached. Parameters are
    // stripped after unwrapping: gclid sat inside the wrapped address, while plan=team beside it
    // stays.
    EXPECT_EQ(report.cleanedLinks, (std::vector<CleanedLink>{
                                       {{"utm_campaign"}, "facebook.com", "contoso-analytics.example"},
                                       {{"gclid"}, "outlook.com", "contoso-analytics.example"},
                                   }));
    EXPECT_TRUE(report.trackedLinkHosts.empty());
    // Only the portal link is a mismatch. The case study's text names contoso-analytics.example
    // and its href pointed at l.facebook.com, so the text has to be compared with the unwrapped
    // destination.
    EXPECT_EQ(report.mismatches, (std::vector<LinkMismatch>{{"paypal.com", "example.net"}}));
    EXPECT_TRUE(report.hasWarnings());

    const std::string& html = result.html;
    EXPECT_TRUE(contains(html, R"(<a HREF="https://www.contoso-analytics.example/case">)"));
    // The value's own quotes stay as written.
    EXPECT_TRUE(contains(html, R"(<a href='https://docs.contoso-analytics.example/pricing?plan=team'>pricing)"));
    // In capitals because the body writes that tag so; a lower-case needle would pass without
    // proving anything.
    EXPECT_FALSE(contains(html, "<IMG"));
    EXPECT_FALSE(contains(html, "mailtrack"));
}

TEST(PrivacyShieldNewsletters, WritersDigestKeepsEmbeddedAndVisibleImages) {
    const auto result = PrivacyShield::rewrite(testing::kWritersDigest);
    const PrivacyReport& report = result.report;
    // Only the image with zero opacity goes. The cid: and data: images are one pixel in size but
    // load nothing remote, the spacer has a width and no height, and the banner is half visible.
    EXPECT_EQ(report.trackers, (std::vector<TrackerHit>{{Kind::pixel, "writers-digest.example"}}));
    // Parameter names match in any case but are reported as the link spells them.
    EXPECT_EQ(report.cleanedLinks,
              (std::vector<CleanedLink>{{{"ref_", "UTM_Source"}, std::nullopt, "example.org"}}));
    // The "click." host is tracked though its domain is the newsletter's own.
    EXPECT_EQ(report.trackedLinkHosts, (std::vector<std::string>{"writers-digest.example"}));
    // Two links pair the same text host with the same destination. They are told apart by
    // registrable domain: shop.example.co.uk reduces to example.co.uk and other.example.com to
    // example.com.
    EXPECT_EQ(report.mismatches, (std::vector<LinkMismatch>{{"example.co.uk", "example.com"}}));  // once
    const std::string& html = result.html;
    EXPECT_TRUE(contains(html, R"(<img src="cid:header@digest" width="1" height="1">)"));
    EXPECT_TRUE(contains(html, R"(<img src="data:image/gif)"));
    EXPECT_TRUE(contains(html, "spacer.png"));
    EXPECT_TRUE(contains(html, "banner.jpg"));
    EXPECT_FALSE(contains(html, "t.gif"));
    EXPECT_TRUE(contains(html, R"(href="https://news.example.org/story?id=5")"));
}

std::vector<Attribute> imageAttributes(const std::string& tag) { return Attribute::parse(tag); }

TEST(PrivacyShieldImages, PixelsAndKnownTrackers) {
    struct Case {
        std::string tag;
        std::optional<TrackerHit> expected;
    };
    // One side of 1 is not enough without the other, but a single 0 hides the image. Without a
    // telling size or style, the host or the path decides, as for "open.gif" or "/IMP", in any
    // case. Embedded images are never hits. An address with no host is reported as "unknown" by
    // the pixel rule and as an empty name by the tracker rule.
    const std::vector<Case> cases = {
        {R"(<img src="https://a.example.com/x.png" width="1" height="1">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" width="1">)", std::nullopt},
        {R"(<img src="https://a.example.com/x.png" width="0">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" height=" 0 ">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" width="1px" height="2px">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" width="4.0" height="4.0">)", std::nullopt},
        {R"(<img src="https://a.example.com/x.png" width="10" style="DISPLAY: None">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" style="width:1px; height:1px">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" style="opacity:0.5">)", std::nullopt},
        {R"(<img src="https://a.example.com/x.png" style="opacity:0">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" style="opacity:0;border:0">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="https://a.example.com/x.png" style="max-height:0;overflow:hidden">)", TrackerHit{Kind::pixel, "example.com"}},
        {R"(<img src="//cdn.example.net/path/open.gif">)", TrackerHit{Kind::knownTracker, "example.net"}},
        {R"(<img src="https://img.mailtrack.io/logo.png">)", TrackerHit{Kind::knownTracker, "mailtrack.io"}},
        {R"(<img src="https://yamm-track.appspot.com/img.png">)", TrackerHit{Kind::knownTracker, "appspot.com"}},
        {R"(<img src="https://a.example.com/IMP?x=1">)", TrackerHit{Kind::knownTracker, "example.com"}},
        {R"(<img src="cid:logo@x" width="1" height="1">)", std::nullopt},
        {R"(<img src="data:image/png;base64,AAAA" width="0">)", std::nullopt},
        {R"(<img src="http:///pixel" width="0">)", TrackerHit{Kind::pixel, "unknown"}},
        {R"(<img src="http:///pixel">)", TrackerHit{Kind::knownTracker, ""}},
        {R"(<img width="0">)", std::nullopt},
        {R"(<img src=" &#104;ttps://a.example.com/x.png " width="1" height="1">)", TrackerHit{Kind::pixel, "example.com"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivacyShield::trackerHit(imageAttributes(c.tag)), c.expected) << c.tag;

    // An absent attribute gives no value rather than 0, because 0 would make every image without a
    // height a pixel.
    EXPECT_EQ(PrivacyShield::dimension("height", imageAttributes(R"(<img width="1">)")), std::nullopt);
}

// Sizes as a browser reads them: white space skipped, the leading digits and their fraction, the
// rest ignored; no leading digit, or a percentage, and the browser draws the image at its own size.
TEST(PrivacyShieldImages, SizesAreReadAsABrowserReadsThem) {
    struct Case {
        std::string value;
        std::optional<std::int64_t> width;
    };
    // The fraction is dropped, not rounded: "3.99" is 3 and "0.5" is 0. Entities are decoded
    // before the digits are read, so "&#49;" is 1. A sign or a leading point gives no size, and a
    // "%" after the number voids it even though digits came first.
    const std::vector<Case> cases = {
        {"1", 1},     {" 1px ", 1},     {"1.0", 1},   {"1.5", 1},      {"1 px", 1},   {"1e0", 1},
        {"\n\t2", 2}, {"3.99", 3},      {"0.5", 0},   {"1,5", 1},      {"&#49;", 1},  {"12abc", 12},
        {"+3px", std::nullopt},         {"-1", std::nullopt},          {"px", std::nullopt},
        {".5", std::nullopt},           {"100%", std::nullopt},        {"1.5%", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrivacyShield::dimension("width", imageAttributes("<img width=\"" + c.value + "\">")), c.width)
            << c.value;
}

// Every image a browser draws at a pixel or not at all goes, through the sanitiser and the shield
// as a message takes them: sizes in any form a browser reads, the hidden attribute, a hidden
// element around it (by its style, its attribute or a style sheet's rule), and a sheet's address
// whose elements show nothing of it. What a browser does draw stays.
TEST(PrivacyShieldImages, ImagesABrowserDrawsAtAPixelOrNotAtAllGo) {
    const std::string p = "https://px.example/p.gif";
    // Size attributes for elements that are not an img: on the video below they make a tiny box,
    // while on the div in the second table they have no such effect of their own.
    const std::string pixelSized = R"( width="1" height="1")";
    // Each body loads the one address p, so the checks can ask for exactly one hit. The sheet rows
    // need more than a look at the img: a class among several, an id, a sheet inside comment
    // marks, two rules that together make one tiny box, or a size in the element's own style
    // joined to an address from the sheet.
    const std::vector<std::string> pixels = {
        "<img src=\"" + p + "\" hidden>",
        "<img src=\"" + p + "\" width=\"1.0\" height=\"1.0\">",
        "<img src=\"" + p + "\" width=\"1.5\" height=\"1.5\">",
        "<img src=\"" + p + "\" width=\"1 px\" height=\"1 px\">",
        "<img src=\"" + p + "\" width=\"1e0\" height=\"1e0\">",
        "<div style=\"display:none\"><img src=\"" + p + "\"></div>",
        "<div style=\"display: none\"><table><tr><td><p><img src=\"" + p + "\"></td></tr></table></div>",
        "<div hidden><span><b><img src=\"" + p + "\"></b></span></div>",
        "<div style=\"visibility:hidden\"><span><img src=\"" + p + "\"></span></div>",
        "<div style=\"opacity:0\"><img src=\"" + p + "\"></div>",
        "<table style=\"display:none\"><tr><td><img src=\"" + p + "\"></td></tr></table>",
        "<style>.h{display:none}</style><div class=\"a h\"><img src=\"" + p + "\"></div>",
        "<style><!--\n.h { display: none }\n--></style><div class=\"h\"><img src=\"" + p + "\"></div>",
        "<style>#h{visibility:hidden}</style><div id=\"h\"><img src=\"" + p + "\"></div>",
        "<style>.s{width:1px;height:1px}</style><img class=\"s\" src=\"" + p + "\">",
        "<style>.t{background:url(" + p + ")} .t{width:1px;height:1px}</style><div class=\"t\"></div>",
        "<style>.t{background:url(" + p + ")}</style><div class=\"t\" style=\"width:1px;height:1px\"></div>",
        "<style>.t{background:url(" + p + ")}</style><div hidden><div class=\"t\">x</div></div>",
        "<style>.c::before{content:url(" + p + ")}</style><p class=\"c\" hidden>x</p>",
        "<ul style=\"display:none\"><li style=\"list-style-image:url(" + p + ")\">x</li></ul>",
        "<div style=\"display:none\"><td background=\"" + p + "\">x</td></div>",
        "<div style=\"display:none\"><video poster=\"" + p + "\"" + pixelSized + "></video></div>",
        "<b style=\"display:none\"><div></b><img src=\"" + p + "\"></div>",
    };
    // Gives a message nothing but an HTML body, with no sender and no trusted domains, so that the
    // report can hold only what the body caused.
    const auto protectedBody = [](const std::string& html) {
        ParsedMessage message;
        message.htmlBody = html;
        return PrivacyShield::protect(message, {});
    };
    for (const auto& html : pixels) {
        const auto shielded = protectedBody(html);
        ASSERT_TRUE(shielded);
        // The host must be gone from the whole output, not just from the img, since in some rows
        // it stands in a sheet or a style.
        EXPECT_FALSE(contains(shielded->html, "px.example")) << html << "\n-> " << shielded->html;
        EXPECT_EQ(shielded->report.trackers, (std::vector<TrackerHit>{{Kind::pixel, "px.example"}})) << html;
    }

    const std::string shown = "https://cdn.example/a.png";
    // The counterparts that must stay. Several depend on how a browser nests tags: a new p or li
    // closes the open one, the end of a div closes the span inside it, and an img directly in a
    // table is placed before the table, outside the hidden part. In others, a media rule can show
    // the box again, a selector does not match, or one element using the address is drawn at full
    // size.
    const std::vector<std::string> drawn = {
        "<img src=\"" + shown + "\" width=\"1\">",
        "<img src=\"" + shown + "\" width=\"4.5\" height=\"4.5\">",
        "<img src=\"" + shown + "\" width=\"+1\" height=\"+1\">",
        "<span style=\"display:none\"></span><img src=\"" + shown + "\">",
        "<div style=\"display:none\"><span></div><img src=\"" + shown + "\">",
        "<p style=\"display:none\">preview<p><img src=\"" + shown + "\">",
        "<ul><li hidden>a<li><img src=\"" + shown + "\"></ul>",
        "<table style=\"display:none\"><img src=\"" + shown + "\"><tr><td>x</td></tr></table>",
        "<div style=\"visibility:hidden\"><img style=\"visibility:visible\" src=\"" + shown + "\"></div>",
        "<b style=\"display:none\">x</b><div><img src=\"" + shown + "\"></div>",
        "<style>.m{display:none}@media (max-width:600px){.m{display:block!important}}</style>"
        "<div class=\"m\"><img src=\"" + shown + "\"></div>",
        "<b style=\"display:none\"><div>x</b>y</div><img src=\"" + shown + "\">",
        "<style>.m{display:none}@media (max-width:600px){td[class=\"m\"]{display:block!important}}</style>"
        "<table><tr><td class=\"m\"><img src=\"" + shown + "\"></td></tr></table>",
        "<style>[class=m]{display:none}</style><div class=\"m n\"><img src=\"" + shown + "\"></div>",
        "<style>.h .x{display:none}</style><div class=\"x\"><img src=\"" + shown + "\"></div>",
        "<style>.t{background:url(" + shown + ")}</style><div class=\"t\"" + pixelSized +
            " style=\"width:1px;height:1px\"></div><div class=\"t\">x</div>",
        "<style>.c::before{content:url(" + shown + ")}</style><p class=\"c\" style=\"width:1px;height:1px\">x</p>",
        "<style>.u{background:url(" + shown + ")}</style><p>x</p>",
    };
    for (const auto& html : drawn) {
        const auto shielded = protectedBody(html);
        ASSERT_TRUE(shielded);
        EXPECT_TRUE(contains(shielded->html, shown)) << html << "\n-> " << shielded->html;
        // Keeping the address is not enough: an image that stays must not be reported as blocked
        // either.
        EXPECT_TRUE(shielded->report.trackers.empty()) << html;
    }
}

// Image addresses in the forms a browser still loads: read as the browser reads them, from every
// attribute and style that loads an image. Tags that are only an image go; other tags keep their
// content and lose the tracking address.
TEST(PrivacyShieldImages, FormsABrowserStillLoadsAreFound) {
    struct Case {
        std::string html;
        std::string shielded;
        std::vector<TrackerHit> trackers;
    };
    const TrackerHit mailtrack{Kind::knownTracker, "mailtrack.io"};
    const TrackerHit sendgrid{Kind::knownTracker, "sendgrid.net"};
    // The literals use the delimiter h because style values such as url(...) followed by a quote
    // would end a plain raw string too early. Where a url() is replaced, only that token becomes
    // none, so the other layers and declarations survive. The same address twice in one style
    // gives two replacements but one hit.
    const std::vector<Case> cases = {
        // URLs as a browser parses them.
        {R"h(<p><img src="https:\\mailtrack.io\p.png"></p>)h", "<p></p>", {mailtrack}},
        {R"h(<img src="https:mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="https:/\mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="https:///mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="\\mailtrack.io\p.gif">)h", "", {mailtrack}},
        {R"h(<img src="/\mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="h&#10;ttps://mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="h&#10ttps://mailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="ht&Tab;tps&colon;//mailtrack.io/p.gif">)h", "", {mailtrack}},
        {"<img src=\"\x01 https://mailtrack.io/p.gif\x1f\">", "", {mailtrack}},
        {R"h(<img src="https://img.example.com\open.gif">)h", "", {TrackerHit{Kind::knownTracker, "example.com"}}},
        {R"h(<img src="https://%6Dailtrack.io/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="https://ｍａｉｌｔｒａｃｋ。ｉｏ/p.gif">)h", "", {mailtrack}},
        {R"h(<img src="https://MailTrack.IO./p.gif">)h", "", {mailtrack}},
        {R"h(<img src="https://mailtrack.io\@cdn.example.com/p.gif">)h", "", {mailtrack}},  // "\" ends the host
        {R"h(<img src="https:\\cdn.example.com\x.png" width="1" height="1">)h", "", {TrackerHit{Kind::pixel, "example.com"}}},
        // Every attribute that loads an image.
        {R"h(<img srcset="https://cdn.example.com/a.png 1x, https://mailtrack.io/p.gif 2x">)h", "", {mailtrack}},
        {R"h(<img src="cid:logo" srcset="https://cdn.example.com/a.png" width="1" height="1">)h", "",
         {TrackerHit{Kind::pixel, "example.com"}}},
        {R"h(<picture><source srcset="https://t.sendgrid.net/wf/open?u=1 1x"><img src="https://cdn.example.com/a.png"></picture>)h",
         R"h(<picture><img src="https://cdn.example.com/a.png"></picture>)h", {sendgrid}},
        {R"h(<div style="color:red;background:url(https://mailtrack.io/p.gif) no-repeat">x</div>)h",
         R"h(<div style="color:red;background:none no-repeat">x</div>)h", {mailtrack}},
        {R"h(<td style='background-image:URL( "https://mailtrack.io/p.gif" ),url(https://cdn.example.com/a.png)'>x</td>)h",
         R"h(<td style="background-image:none,url(https://cdn.example.com/a.png)">x</td>)h", {mailtrack}},
        {R"h(<p style="background:url(https://mailtrack.io/p.gif),url(https://mailtrack.io/p.gif)">x</p>)h",
         R"h(<p style="background:none,none">x</p>)h", {mailtrack}},
        {R"h(<p style="background:u\72l(https://mailtrack.io/p.gif)">x</p>)h", R"h(<p style="background:none">x</p>)h", {mailtrack}},
        {R"h(<p style="background:url&#40;https://mailtrack.io/p.gif)">x</p>)h", R"h(<p style="background:none">x</p>)h", {mailtrack}},
        {R"h(<p style="width:1px;height:1px;background:url(https://cdn.example.com/s.png)">x</p>)h",
         R"h(<p style="width:1px;height:1px;background:none">x</p>)h", {TrackerHit{Kind::pixel, "example.com"}}},
        {R"h(<a href="https://shop.example/" style="background:url(https://mailtrack.io/p.gif)">shop</a>)h",
         R"h(<a href="https://shop.example/" style="background:none">shop</a>)h", {mailtrack}},
        {"<style>.x{color:red}\n.y{background:URL('https://t.sendgrid.net/wf/open?u=1')}</style><p class=y>x</p>",
         "<style>.x{color:red}\n.y{background:none}</style><p class=y>x</p>", {sendgrid}},
        {R"h(<table background="https://mailtrack.io/p.gif"><tr><td>x</td></tr></table>)h",
         R"h(<table background=""><tr><td>x</td></tr></table>)h", {mailtrack}},
        {R"h(<TD BACKGROUND=https://mailtrack.io/p.gif width=200>x</TD>)h", R"h(<TD BACKGROUND="" width=200>x</TD>)h", {mailtrack}},
        {R"h(<body background="https:\\mailtrack.io\p.gif">x</body>)h", R"h(<body background="">x</body>)h", {mailtrack}},
        {R"h(<form><input type="image" src="https://mailtrack.io/p.gif" alt="Go"></form>)h", "<form></form>", {mailtrack}},
        {R"h(<input type=" IMAGE " src="https://cdn.example.com/b.png" width="0">)h", "", {TrackerHit{Kind::pixel, "example.com"}}},
        {R"h(<video poster="https://mailtrack.io/p.gif" src="v.mp4"></video>)h", R"h(<video poster="" src="v.mp4"></video>)h",
         {mailtrack}},
        // Media sources and tracks load as the page does, in the player's box (an audio element
        // without controls has none).
        {R"h(<video src="https://mailtrack.io/p.gif"></video>)h", R"h(<video src=""></video>)h", {mailtrack}},
        {R"h(<audio src="https://cdn.example.com/a.mp3"></audio><audio controls src="https://cdn.example.com/b.mp3"></audio>)h",
         R"h(<audio src=""></audio><audio controls src="https://cdn.example.com/b.mp3"></audio>)h",
         {TrackerHit{Kind::pixel, "example.com"}}},
        {R"h(<video width="1" height="1"><source src="https://cdn.example.com/v.mp4"><track src="https://cdn.example.com/t.vtt"></video>)h",
         R"h(<video width="1" height="1"></video>)h",
         {TrackerHit{Kind::pixel, "example.com"}, TrackerHit{Kind::pixel, "example.com"}}},
        // A picture's sources show in its img: a pixel img goes, and with it what they load.
        {R"h(<picture><source srcset="http://t.example/p.gif"><img width="1" height="1"></picture>)h",
         R"h(<picture><source srcset="http://t.example/p.gif"></picture>)h", {TrackerHit{Kind::pixel, "t.example"}}},
        {R"h(<picture><source srcset="http://t.example/a.png"><img width="300"></picture><img width="1" height="1">)h",
         R"h(<picture><source srcset="http://t.example/a.png"><img width="300"></picture><img width="1" height="1">)h", {}},
        // A style sheet's rule that draws its image at a pixel, and the strings of image-set().
        {"<style>p{color:red}\n.t { width: 1px; height: 1px; background: url(https://cdn.example.com/s.png) }</style>",
         "<style>p{color:red}\n.t { width: 1px; height: 1px; background: none }</style>", {TrackerHit{Kind::pixel, "example.com"}}},
        {"<style>@media screen{.t{display:none;background:url(https://cdn.example.com/s.png)}.u{background:url(https://cdn.example.com/u.png)}}</style>",
         "<style>@media screen{.t{display:none;background:none}.u{background:url(https://cdn.example.com/u.png)}}</style>",
         {TrackerHit{Kind::pixel, "example.com"}}},
        {R"h(<p style="background:image-set('https://mailtrack.io/p.gif' 1x, url(https://cdn.example.com/a.png) 2x)">x</p>)h",
         R"h(<p style="background:image-set(none 1x, url(https://cdn.example.com/a.png) 2x)">x</p>)h", {mailtrack}},
        {R"h(<img lowsrc="https://mailtrack.io/p.gif" src="https://cdn.example.com/a.png">)h", "", {mailtrack}},
        // What loads nothing, or nothing that tracks, stays as it is.
        {R"h(<img src="https://cdn.example.com/a.png" srcset="https://cdn.example.com/a2.png 2x">)h",
         R"h(<img src="https://cdn.example.com/a.png" srcset="https://cdn.example.com/a2.png 2x">)h", {}},
        {R"h(<img src="https://cdn.example.com\@mailtrack.io/p.gif">)h",
         R"h(<img src="https://cdn.example.com\@mailtrack.io/p.gif">)h", {}},
        {R"h(<img src="mailtrack.io/p.gif"><img src="ftp:\\mailtrack.io\p.gif"><img src="https:\\">)h",
         R"h(<img src="mailtrack.io/p.gif"><img src="ftp:\\mailtrack.io\p.gif"><img src="https:\\">)h", {}},
        {R"h(<input type="text" src="https://mailtrack.io/p.gif">)h", R"h(<input type="text" src="https://mailtrack.io/p.gif">)h", {}},
        {R"h(<td background="bg/mailtrack.io.png" style="background:url(https://cdn.example.com/bg.png)">x</td>)h",
         R"h(<td background="bg/mailtrack.io.png" style="background:url(https://cdn.example.com/bg.png)">x</td>)h", {}},
        {R"h(<p style="background-color:red;content:'url(https://mailtrack.io/p.gif)'">x</p>)h",
         R"h(<p style="background-color:red;content:'url(https://mailtrack.io/p.gif)'">x</p>)h", {}},
        {"<style>/* url(https://mailtrack.io/p.gif) */ p{background:#url(https://mailtrack.io/p.gif)}</style>",
         "<style>/* url(https://mailtrack.io/p.gif) */ p{background:#url(https://mailtrack.io/p.gif)}</style>", {}},
        {R"h(<div title="<td background='https://mailtrack.io/p.gif'>">x</div>)h",
         R"h(<div title="<td background='https://mailtrack.io/p.gif'>">x</div>)h", {}},
    };
    // Here rewrite gets the body as written, so its output can be compared byte for byte,
    // including the untouched spelling of tags and attributes around a change.
    for (const auto& c : cases) {
        const auto result = PrivacyShield::rewrite(c.html);
        EXPECT_EQ(result.html, c.shielded) << c.html;
        EXPECT_EQ(result.report.trackers, c.trackers) << c.html;
    }

    // The same hits after the sanitiser, which writes the tags back in its own form.
    for (const auto& c : cases) {
        ParsedMessage message;
        message.htmlBody = c.html;
        const auto protectedBody = PrivacyShield::protect(message, {});
        ASSERT_TRUE(protectedBody);
        // Only the hits are compared, as the HTML itself may now be spelled differently. The
        // sanitiser must neither hide a tracking address from the shield nor make a harmless one
        // look like a hit.
        EXPECT_EQ(protectedBody->report.trackers, c.trackers) << c.html;
    }
}

TEST(PrivacyShieldImages, AnImageTagIsAnImg) {
    // A browser builds an img from it, and loads it once remote images are allowed.
    ParsedMessage message;
    // The two tags cover both ways to be caught: the first by its size, the second by its host
    // with no size at all. The test has to go through protect, since rewrite alone leaves an image
    // tag as it is.
    message.htmlBody = R"h(<p>Hi</p><image src="https://cdn.example.com/o.gif" width=1 height=1>)h"
                       R"h(<IMAGE SRC="https://img.mailtrack.io/logo.png">)h";
    const auto shielded = PrivacyShield::protect(message, {});
    ASSERT_TRUE(shielded);
    EXPECT_EQ(shielded->html, "<p>Hi</p>");
    EXPECT_EQ(shielded->report.trackers,
              (std::vector<TrackerHit>{{Kind::pixel, "example.com"}, {Kind::knownTracker, "mailtrack.io"}}));
}

TEST(PrivacyShieldLinks, CleaningUnwrapsUpToThreeRedirectorsAndStripsParameters) {
    struct Case {
        std::string link;
        std::optional<std::pair<std::string, CleanedLink>> expected;
    };
    // The targets are nested, and each wrapping percent-encodes what it holds once more: ":" is
    // %3A in level1, %253A in level2 and %25253A in level3. One unwrap removes one such layer, so
    // level3 needs three to reach deepTarget.
    const std::string deepTarget = "https://final.example.org/x";
    const std::string level1 = "https://www.youtube.com/redirect?q=" + std::string("https%3A%2F%2Ffinal.example.org%2Fx");
    const std::string level2 = "https://slack-redir.net/link?url=https%3A%2F%2Fwww.youtube.com%2Fredirect%3Fq%3Dhttps%253A%252F%252Ffinal.example.org%252Fx";
    const std::string level3 = "https://www.google.com/url?q=https%3A%2F%2Fslack-redir.net%2Flink%3Furl%3Dhttps%253A%252F%252Fwww.youtube.com%252Fredirect%253Fq%253Dhttps%25253A%25252F%25252Ffinal.example.org%25252Fx";
    const auto encoded = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            // The cast matters: isalnum has undefined behaviour for a negative char. Escaping
            // everything but letters, digits, "." and "-" also escapes "%", which adds the extra
            // layer.
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') {
                out += c;
            } else {
                // Three characters of escape and the terminator; the cast below keeps the value
                // within two hex digits.
                char escape[4];
                std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
                out += escape;
            }
        }
        return out;
    };
    const std::string level4 = "https://www.google.com/url?q=" + encoded(level3);
    // No expected value means there is nothing to change. A result pairs the new link with its
    // record, which names the outermost redirector even after several unwraps. For level4 the
    // unwraps give level3, level2 and level1, and there they stop, so youtube.com is reported as
    // the destination although it is itself a redirector.
    const std::vector<Case> cases = {
        {"https://example.com/?utm_campaign=x", std::pair{std::string("https://example.com/"), CleanedLink{{"utm_campaign"}, std::nullopt, "example.com"}}},
        {" https://example.com/a?Utm_Source=x&keep=1&FBCLID=2#frag ", std::pair{std::string("https://example.com/a?keep=1#frag"), CleanedLink{{"Utm_Source", "FBCLID"}, std::nullopt, "example.com"}}},
        {"https://example.com/a?keep=1", std::nullopt},
        {"mailto:a@example.com?utm_source=x", std::nullopt},
        {"https://www.google.com/url?url=https%3A%2F%2Fa.example.com%2F%3Futm_source%3Dx%26fbclid%3Dy%26k%3D1",
         std::pair{std::string("https://a.example.com/?k=1"), CleanedLink{{"utm_source", "fbclid"}, "google.com", "example.com"}}},
        {level1, std::pair{deepTarget, CleanedLink{{}, "youtube.com", "example.org"}}},
        {level3, std::pair{deepTarget, CleanedLink{{}, "google.com", "example.org"}}},
        {level4, std::pair{level1, CleanedLink{{}, "google.com", "youtube.com"}}},  // three unwraps, no more
        {"https://www.google.com/search?q=https://a.example.com/", std::nullopt},  // not the redirect path
        {"https://www.google.com/url?q=ftp://a.example.com/", std::nullopt},
        {"https://www.google.com/url?q=not a url", std::nullopt},
        {"https://notgoogle.com/url?q=https://a.example.com/", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivacyShield::clean(c.link), c.expected) << c.link;
    // A single unwrap takes off one layer and names the redirector by its host.
    EXPECT_EQ(PrivacyShield::unwrapRedirect(level2), (std::pair{level1, std::string("slack-redir.net")}));

    // A cleaned href is escaped for its attribute.
    const auto rewritten = PrivacyShield::rewrite(
        R"(<a href="https://www.google.com/url?q=https%3A%2F%2Fa.example.com%2F%3Fk%3D1%26utm_source%3Dx%26j%3D2">x</a>)");
    // Decoding turned %26 into a bare "&", which has to be written as an entity again inside the
    // attribute. The middle parameter goes and its neighbours are joined by one separator.
    EXPECT_EQ(rewritten.html, R"(<a href="https://a.example.com/?k=1&amp;j=2">x</a>)");
}

TEST(PrivacyShieldLinks, ClickTrackersAndMismatches) {
    // A listed host is enough by itself. Otherwise both signs are needed: a telling host prefix
    // such as "links." and a click path. The two negative cases below each have just one of them.
    EXPECT_TRUE(PrivacyShield::isTrackingLink("x.hubspotlinks.com", "https://x.hubspotlinks.com/a"));
    EXPECT_TRUE(PrivacyShield::isTrackingLink("links.shop.example", "https://links.shop.example/ls/click?x"));
    EXPECT_FALSE(PrivacyShield::isTrackingLink("links.shop.example", "https://links.shop.example/about"));
    EXPECT_FALSE(PrivacyShield::isTrackingLink("shop.example", "https://shop.example/click"));
    // The listed hosts, their subdomains and look-alike endings, as hostMatches judges them.
    for (const std::string_view listed : PrivacyShield::clickTrackerHosts()) {
        // For each listed host this tries the host, a subdomain, a name that merely ends alike, a
        // longer name that begins alike and the host without its first letter. The expected value
        // is computed by hostMatches, so the test keeps holding when the list changes.
        for (const std::string& host : {std::string(listed), "x." + std::string(listed), "x" + std::string(listed),
                                        std::string(listed) + ".evil", std::string(listed.substr(1))}) {
            EXPECT_EQ(PrivacyShield::isTrackingLink(host, "https://" + host + "/"),
                      PrivacyShield::hostMatches(host, PrivacyShield::clickTrackerHosts()))
                << host;
        }
    }

    const auto report = PrivacyShield::rewrite(
        R"(<a href="https://click.example.net/c/1">paypal.com</a>)"             // tracked, but not a listed host
        R"(<a href="https://evil.example.org/">Click here</a>)"                 // words name no host
        R"(<a href="https://evil.example.org/">see paypal.com</a>)"             // a space without a scheme
        R"(<a href="https://evil.example.org/">me@paypal.com</a>)"
        R"(<a href="https://evil.example.org/">paypal.c0m</a>)"
        R"(<a href="https://x.sendgrid.net/ls/click?u=1">paypal.com</a>)"      // listed click tracker: no mismatch
        R"(<A href="https://evil.example.org/"><span>PayPal.com</span></A>)"
        R"(<a href="https://evil.example.org/">https://www.paypal.com/x</a>)"  // the same pair again
        R"(<abbr href="https://evil.example.org/">paypal.com</abbr>)")
                            .report;
    // A mismatch needs a link text that reads as a host. Tags inside the text are skipped and case
    // is ignored, so the nested PayPal.com counts, and the full URL after it repeats the same pair
    // and is dropped. The abbr is no link, although its name begins with "a".
    EXPECT_EQ(report.mismatches,
              (std::vector<LinkMismatch>{{"paypal.com", "example.net"}, {"paypal.com", "example.org"}}));
    // The example.net link is in both lists: a tracked host that is not on the list is still held
    // against its text, while the listed sendgrid.net is not.
    EXPECT_EQ(report.trackedLinkHosts, (std::vector<std::string>{"example.net", "sendgrid.net"}));
}

TEST(PrivacyShieldLinks, MalformedTagsAreCopiedAsTheyAre) {
    // Tags without an end, bare text and comments pass through as they are, and so does the image
    // tag, which rewrite by itself does not take for an img. The unclosed img would be a pixel by
    // its width if its tag ended.
    const std::vector<std::string> unchanged = {
        R"(<a href="https://x.example/?utm_source=1")",  // no closing ">"
        "<img src=\"https://x.example/p.gif\" width=\"0\"",
        "<image src=\"https://x.example/p.gif\" width=\"0\">",
        "<",
        "text <b>bold</b> <!-- <a href=\"x\"> -->",
        "<a href=\"https://x.example/\">no text end",
    };
    for (const auto& html : unchanged) EXPECT_EQ(PrivacyShield::rewrite(html).html, html) << html;
    // The first ">" stands inside a quoted value and must not end the tag, or the href after it
    // would never be cleaned.
    const auto quoted = PrivacyShield::rewrite(R"(<a title="a > b" href="https://x.example/?gclid=1">x</a>)");
    EXPECT_EQ(quoted.html, R"(<a title="a > b" href="https://x.example/">x</a>)");
    // Only valid UTF-8 is copied as it is: the stray byte becomes U+FFFD, three bytes long.
    EXPECT_EQ(PrivacyShield::rewrite("<p>\xff</p>").html, "<p>\xEF\xBF\xBD</p>");
}

TEST(PrivacyShieldProtect, MessagesWithAndWithoutHTML) {
    ParsedMessage plain;
    plain.textBody = "Hello";
    plain.from = {MailAddress(std::nullopt, "friend@example.org")};
    // With no HTML and no warning there is nothing to show, so there is no result. The next
    // message differs only in its sender and does get one, with empty HTML, to carry the warning.
    EXPECT_EQ(PrivacyShield::protect(plain, {}), std::nullopt);

    ParsedMessage lookalike = plain;
    lookalike.from = {MailAddress(std::nullopt, "service@paypa1.com")};
    const auto warned = PrivacyShield::protect(lookalike, {});
    ASSERT_TRUE(warned);
    EXPECT_EQ(warned->html, "");
    ASSERT_TRUE(warned->report.lookalike);
    EXPECT_EQ(warned->report.lookalike->reason, LookalikeWarning::Reason::imitatesDomain);
    EXPECT_TRUE(warned->report.trackers.empty());

    ParsedMessage html = lookalike;
    html.htmlBody = "<p onclick=\"steal()\">Hi</p><script>x()</script>"
                    "<img src=\"cid:logo\"><img src=\"https://t.example.com/o.gif\" width=\"1\" height=\"1\">";
    // The contentID matches the "cid:logo" in the body, so the image can be written into the HTML
    // from the attachment's bytes.
    MailAttachment logo;
    logo.id = "2";
    logo.mimeType = "image/png";
    logo.contentID = "logo";
    logo.data = "PNG";
    html.attachments = {logo};
    const auto shielded = PrivacyShield::protect(html, {});
    ASSERT_TRUE(shielded);
    EXPECT_FALSE(contains(shielded->html, "script"));
    EXPECT_FALSE(contains(shielded->html, "onclick"));
    EXPECT_TRUE(contains(shielded->html, "data:image/png;base64,"));
    // Only the remote one-pixel image counts; the embedded logo is no tracker.
    EXPECT_EQ(shielded->report.trackers.size(), 1u);
    EXPECT_TRUE(shielded->report.lookalike);

    // A trusted sender gets no warning; an empty HTML body still gives a result.
    ParsedMessage trusted = lookalike;
    // Empty but set, unlike in the plain message above: the presence of an HTML body decides, not
    // its length.
    trusted.htmlBody = "";
    const auto trustedResult = PrivacyShield::protect(trusted, {"paypa1.com"});
    ASSERT_TRUE(trustedResult);
    EXPECT_EQ(trustedResult->html, "");
    EXPECT_EQ(trustedResult->report.lookalike, std::nullopt);
}

TEST(PrivacyShieldLinks, LinkTextReaderAgreesWithTheDirectScan) {
    std::vector<std::string> documents = {testing::kShopNewsletter, testing::kSalesFollowUp, testing::kWritersDigest};
    std::string dense;
    // The divisors 7, 11 and 13 mix closed and open links, a ">" inside a quoted title and end
    // tags cut short, in ever new combinations. The round with k = 0 gets all three at once.
    for (int k = 0; k < 300; ++k)
        dense += "<a href=\"https://x" + std::to_string(k) + ".example/\">t" + std::to_string(k) +
                 (k % 7 == 0 ? "</a>" : "") + (k % 11 == 0 ? "<b title='>'>" : "") + (k % 13 == 0 ? "</a\t" : "");
    documents.push_back(dense);
    std::string longTexts;
    // Links that are never closed, 163 bytes each and 6,520 in all, so that a text starting early
    // runs on across many others instead of ending at its own link.
    for (int k = 0; k < 40; ++k) longTexts += "<a href=x>" + std::string(150, static_cast<char>('a' + k % 26)) + "<i>";
    documents.push_back(longTexts);
    for (const auto& html : documents) {
        // One reader serves the whole document and is asked at rising positions, so whatever it
        // carries from one call to the next is tested as well. The expected text comes from a scan
        // begun anew each time.
        PrivacyShield::LinkTextReader reader(html);
        // Tries the position after every ">", not just after link tags, so a ">" inside a quoted
        // value is a starting point too.
        for (std::size_t k = 1; k < html.size(); ++k)
            if (html[k - 1] == '>') {
                EXPECT_EQ(reader.text(k), PrivacyShield::tags(html, k)) << k;
            }
    }
}

std::string fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps line endings as saved. A file that cannot be opened reads as empty, which
    // is why the test checks that its input exists.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the reader shows for each saved output in tests/shielded (the shield, then the link marking)
// must stay byte for byte what was saved: the scanners' fast paths may change how, never what. Its
// body is read from tests/shielded, or else from the shield's fuzz corpus, which holds the shorter
// bodies already.
TEST(PrivacyShieldSavedOutputs, ShieldedAndMarkedBodiesMatchTheSavedOnes) {
    const std::filesystem::path trust =
        std::filesystem::path(CORVANE_FIXTURES_DIR) / ".." / ".." / "CorvaneKit" / "Trust";
    const std::filesystem::path folder = trust / "tests" / "shielded";
    const std::filesystem::path corpus = trust / "fuzz" / "shield-corpus";
    // Used for both the shield and the marking, so a domain trusted by one is trusted by the
    // other. The sender below is not among the trusted ones.
    const std::set<std::string> trusted = {"example.org"};
    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".expected") continue;
        // Names the file in every failure below, as the comparisons themselves show only bytes.
        SCOPED_TRACE(entry.path().filename().string());
        // The saved "name.expected" belongs to the body "name.html".
        const std::filesystem::path body = entry.path().stem().string() + ".html";
        const std::filesystem::path input =
            std::filesystem::exists(folder / body) ? folder / body : corpus / body;
        ASSERT_TRUE(std::filesystem::exists(input)) << input;
        ParsedMessage message;
        message.from = {MailAddress("Northwind Outfitters", "news@northwind-outfitters.example")};
        message.htmlBody = fileBytes(input);
        const auto shielded = PrivacyShield::protect(message, trusted);
        ASSERT_TRUE(shielded);
        // The marking runs on the shield's output, so titles name the cleaned destinations. The
        // other order would describe links that the shield then changes.
        const std::string shown = LinkInspector::markRiskyLinks(shielded->html, trusted);
        EXPECT_EQ(shown, fileBytes(entry.path()));
        ++compared;
    }
    // An empty or nearly empty folder would otherwise pass without comparing anything.
    EXPECT_GE(compared, 12u);
}

// The work the shield does on a crafted document of n repetitions, in bytes looked at.
std::size_t workFor(const std::string& unit, std::size_t n) {
    std::string html;
    html.reserve(unit.size() * n);
    for (std::size_t k = 0; k < n; ++k) html += unit;
    // Created after the document is built, so that the bytes read back are those of the rewrite.
    ScanWork::Counting counting;
    (void)PrivacyShield::rewrite(html);
    return counting.bytes();
}

TEST(PrivacyShieldLinear, CraftedDocumentsCostWorkInProportionToTheirSize) {
    // Each unit aims at a scan that could start over for every tag: an end that never comes, a
    // quote left open, elements that pile up, or a sheet whose rules have to be matched with many
    // elements. Repeated 40000 times, a scan to the end of the document from each one would make
    // the cost grow with the square of the size.
    const std::vector<std::string> units = {
        "<a ",                                     // tag starts that never end
        "<img src=\"",                             // unterminated quotes
        "<a href=x '>\" ",                         // quotes that keep every later scan open
        "<a href=\"https://a.example/\">x",        // links without end tags: each text would look 4 KB ahead
        "<a href=\"https://a.example/\"><b>",      // links whose text is all tags
        "<a href=\"https://e.example/\">a.example</a><a href=\"https://f.example/\">b.example</a>",
        "<td style=\"background:url(",                                  // style url()s that never end
        "<td style='background:url(https://mailtrack.io/p.gif)'>",      // every tag rewritten
        "<td background=\"https://cdn.example.com/a.png\" title=\"<td ",  // tags inside values
        "<style>p{background:url(https://mailtrack.io/p.gif)}",         // style text that never ends
        "<style></style><style>",
        "<img srcset=\"https://a.example/x.png 1x, ",
        "<picture><source srcset=\"https://t.sendgrid.net/wf/open 1x\"><img src=\"https:\\\\mailtrack.io\\p.png\">",
        "<picture><source srcset=\"https://cdn.example.com/a.png 1x\"><img width=300></picture></video>",  // open boxes
        "<video width=1 height=1><source src=\"https://cdn.example.com/v.mp4\"><track src=x>",
        "<style>.a{width:1px;height:1px;background:url(https://cdn.example.com/a.png)}{",  // rules in rules
        "<p style=\"background:image-set('https://cdn.example.com/a.png' 1x\">",
        "<div style=\"display:none\"><span><li><td>",          // elements that never close
        "<i><div><b></i>",                                      // end tags that close nothing
        "<table><div><tr><td><p>",
        "<style>.t{background:url(https://cdn.example.com/a.png)}</style><div class=t>",
        "<style>.t{url(https://cdn.example.com/a.png) ",        // addresses in one declaration without a name
    };
    for (const auto& unit : units) {
        // Two sizes are measured because one bound alone is not enough: a quadratic scan with a
        // small constant could stay below the limit per byte at this size, but its work would grow
        // about fourfold from 20000 to 40000 repeats.
        const std::size_t small = workFor(unit, 20000);
        const std::size_t large = workFor(unit, 40000);
        const double perByte = static_cast<double>(large) / static_cast<double>(unit.size() * 40000);
        // Allows several passes over each byte. For the three-byte unit the document has 120,000
        // bytes and may cost fewer than 1,440,000.
        EXPECT_LT(perByte, 12.0) << unit;
        EXPECT_LT(static_cast<double>(large) / static_cast<double>(small), 2.2) << unit;
    }
    // One tag whose value holds many tag starts: the starts inside it are no tags.
    const auto nestedWork = [](std::size_t n) {
        std::string html = "<b";
        for (std::size_t k = 0; k < n; ++k) html += "<td style=url(https://cdn.example.com/a.png) ";
        html += ">";
        ScanWork::Counting counting;
        (void)PrivacyShield::rewrite(html);
        return counting.bytes();
    };
    // Only the growth is bounded here: twice as many inner starts may cost at most 2.2 times the
    // work.
    EXPECT_LT(static_cast<double>(nestedWork(40000)) / static_cast<double>(nestedWork(20000)), 2.2);
    // Many distinct mismatches: each pair is checked against the earlier ones in constant time.
    std::string distinct;
    // Each link has its own pair of hosts, such as s7.example against e7.example. Comparing every
    // pair with all earlier ones would take about 200 million comparisons.
    for (int k = 0; k < 20000; ++k)
        distinct += "<a href=\"https://e" + std::to_string(k) + ".example/\">s" + std::to_string(k) + ".example</a>";
    // All pairs must be there: rewrite drops repeats but sets no limit, unlike the report's lines,
    // which stop after five.
    EXPECT_EQ(PrivacyShield::rewrite(distinct).report.mismatches.size(), 20000u);
}

}  // namespace
}  // namespace corvane
