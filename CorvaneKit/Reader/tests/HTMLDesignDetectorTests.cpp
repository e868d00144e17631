#include "Reader/HTMLDesignDetector.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
namespace D = corvane::HTMLDesignDetector;

namespace {

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A newsletter as marketing tools write it: a centred fixed-width table, coloured cells, a hero
// picture and a responsive style sheet.
const std::string kNewsletter = R"(<!DOCTYPE html><html><head><style type="text/css">
body { margin:0; } @media only screen and (max-width:600px) { .col { width:100% !important; } }
</style></head><body bgcolor="#F4F4F4">
<table width="100%" cellpadding="0"><tr><td align="center">
<table width="600" style="background-color:#ffffff"><tr><td bgcolor="#1A73E8" style="padding:24px;color:#fff">
<img src="https://news.example/hero.png" width="600" alt="Spring sale"></td></tr>
<tr><td style="padding:16px">Our spring collection is here.</td></tr></table>
</td></tr></table></body></html>)";

// A personal reply from a webmail client: divs, a link, a signature, a quoted blockquote.
const std::string kPersonal = R"(<div dir="ltr">Hi Ann,<div><br></div><div>Thursday works for me. See
<a href="https://maps.example/x">the map</a>.</div><div><br></div><div>Bob</div></div><br>
<div class="gmail_quote"><div dir="ltr" class="gmail_attr">On Tue, Ann wrote:<br></div>
<blockquote class="gmail_quote" style="margin:0px 0px 0px 0.8ex;border-left:1px solid rgb(204,204,204);padding-left:1ex">
Are you free on Thursday?</blockquote></div>)";

// A shop's receipt: one full-width table and grey rows set by style.
const std::string kReceipt = R"(<table role="presentation" width="100%" cellspacing="0"><tr>
<td style="background-color:#f6f6f6;padding:12px"><b>Order 1042</b></td></tr><tr><td style="padding:12px">
1 x Desk lamp &mdash; 39.00</td></tr><tr><td style="background-color:#F6F6F6;padding:12px">Total 39.00</td></tr>
</table>)";

// A personal mail from a desktop client, with a signature table and a small logo.
const std::string kSignedPersonal = R"(<div style="font-family:Calibri,sans-serif">Hi Ann,<br><br>
the contract is attached.<br><br>Kind regards</div><table cellpadding="0"><tr><td>
<img src="cid:logo" width="120" height="40"></td><td style="font-size:9pt;color:#555">Bob Example<br>
Example Ltd</td></tr></table>)";

}  // namespace

TEST(HTMLDesignDetector, ReceiptIsDesignedAndSignedMailIsSimple) {
    EXPECT_EQ(D::classify(kReceipt), HTMLDesign::designed);  // sized table 2 + coloured rows 4
    EXPECT_EQ(D::score(D::signals(kReceipt)), 6);
    EXPECT_EQ(D::classify(kSignedPersonal), HTMLDesign::simple);
    EXPECT_EQ(D::score(D::signals(kSignedPersonal)), 0);
}

TEST(HTMLDesignDetector, NewsletterIsDesignedAndPersonalMailIsSimple) {
    EXPECT_EQ(D::classify(kNewsletter), HTMLDesign::designed);
    const D::Signals news = D::signals(kNewsletter);
    EXPECT_EQ(news.tables, 2);
    EXPECT_EQ(news.sizedTables, 2);
    EXPECT_EQ(news.bgcolors, 2);  // the grey body and the blue cell; the white style is neutral
    EXPECT_EQ(news.mediaQueries, 1);
    EXPECT_EQ(news.largeImages, 1);

    EXPECT_EQ(D::classify(kPersonal), HTMLDesign::simple);
    EXPECT_EQ(D::score(D::signals(kPersonal)), 0);
    EXPECT_EQ(D::classify(""), HTMLDesign::simple);
    EXPECT_EQ(D::signals("just text, no tags"), D::Signals{});
}

TEST(HTMLDesignDetector, ScoresEachSignalAsWeighed) {
    struct Case {
        std::string html;
        int score;
    };
    const Case cases[] = {
        {"<style>@media screen {}</style>", 4},
        {"<table width=\"100%\"></table>", 2},
        {repeat("<table width=\"100%\"></table>", 2), 4},
        {"<table style=\"width: 80%\"></table>", 0},
        {"<table width=\"640px\"></table>", 2},
        {"<TABLE WIDTH=\"700\"></TABLE>", 2},
        {repeat("<table></table>", 3), 2},
        {"<td bgcolor=\"white\">", 0},
        {"<td bgcolor=\"#FFFFFF\">", 0},
        {"<td bgcolor=\"white !important\">", 0},
        {"<td bgcolor=\"#eeeeee\">", 2},
        {"<td background=\"x.png\">", 3},
        {"<td background=\"x.png\"><div style=\"background-image:url(y.png)\">", 6},
        // the shorthand with a colour and a picture is both a picture and a coloured background
        {"<div style=\"background: #336699 url(a.png)\">", 3 + 2 + 0},
        {"<img width=\"600\">", 2},
        {"<img width=\"150\" style=\"width:600px\">", 0},
        {"<img width=\"auto\" style=\"width:300px\">", 2},
        {repeat("<p style=\"margin:0\">", 12), 0},
        {repeat("<p style=\"margin:0\">", 13), 1},
        {repeat("<p style=\"margin:0\">", 31), 3},
        {"<style>" + std::string(400, 'a') + "</style>", 0},
        {"<style>" + std::string(401, 'a') + "</style>", 1},
        {"<style>" + std::string(1501, 'a') + "</style>", 3},
        {repeat("<font color=\"red\">x</font>", 20), 0},
        // an unterminated tag ends the scan: nothing after it counts
        {"<table width=\"100%\"", 0},
        {"<p title=\"x><table width=100%><table width=100%>", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(D::score(D::signals(c.html)), c.score) << c.html;
}

TEST(HTMLDesignDetector, StyleElementsAreReadAsOneBlock) {
    // Tags inside a style sheet are not counted; the end tag is found in any letter case.
    const D::Signals s = D::signals("<style>td{background:url(a.png)}<table width=900></STYLE><p>");
    EXPECT_EQ(s.tables, 0);
    EXPECT_EQ(s.backgroundImages, 1);
    EXPECT_EQ(s.styleBytes, static_cast<std::int64_t>(std::string("td{background:url(a.png)}<table width=900>").size()));
    // Without an end tag the content stops seven bytes before the end of the text.
    EXPECT_EQ(D::signals("<style>0123456789").styleBytes, 3);
    EXPECT_EQ(D::signals("<style>0123").styleBytes, 0);
}

TEST(HTMLDesignDetector, HelpersReadWidthsAndDeclarations) {
    EXPECT_EQ(D::cssValue("width", "Color:red; WIDTH : 90% ;"), "90%");
    EXPECT_EQ(D::cssValue("width", "max-width:600px"), std::nullopt);
    EXPECT_EQ(D::cssValue("color", "color"), std::nullopt);
    EXPECT_TRUE(D::isWide(" 90% ", 300));
    EXPECT_TRUE(D::isWide("+95%", 300));
    EXPECT_FALSE(D::isWide("%", 300));
    EXPECT_FALSE(D::isWide("8a9%", 300));
    EXPECT_TRUE(D::isWide("3x0x0", 300));
    EXPECT_FALSE(D::isWide("auto", 300));
    EXPECT_EQ(D::tagName("<Table-X1:y>", 1), "table-x1");
    EXPECT_EQ(D::tagName("< p>", 1), "");
}

TEST(HTMLDesignDetector, RawValuesRoundTrip) {
    EXPECT_EQ(HTMLDesign::fromRawValue("designed"), HTMLDesign::designed);
    EXPECT_EQ(HTMLDesign(HTMLDesign::simple).rawValue(), "simple");
    EXPECT_EQ(HTMLDesign::fromRawValue("Designed"), std::nullopt);
}
