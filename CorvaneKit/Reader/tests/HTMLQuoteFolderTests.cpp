/*
 * Checks how the trailing quote of an HTML reply is found and wrapped in a block that opens on
 * demand. Most tests go through locateQuote, which returns a start and an exclusive end offset;
 * fold then wraps that same range, and QuoteFolder::expanded opens the result. The tag list and
 * text reader beneath them are tested directly, and a last test bounds the bytes scanned on
 * hostile input.
 */
#include "Reader/HTMLQuoteFolder.h"

#include <gtest/gtest.h>

#include <string>

#include "MIME/QuoteFolder.h"
#include "Trust/ScanWork.h"

using namespace corvane;
namespace Q = corvane::HTMLQuoteFolder;

namespace {

// The quoted stretch of a fold, or "" when nothing folds.
std::string folded(const std::string& html) {
    // An empty result can only mean that nothing folds, since a located range is not empty.
    const auto range = Q::locateQuote(html);
    return range ? html.substr(range->first, range->second - range->first) : std::string();
}

// It has 36 letters, well over the 12 a quote needs, so a case that uses it and does not fold
// fails for another reason.
const std::string kOld = "Are you free for lunch on Thursday next week?";

}  // namespace

TEST(HTMLQuoteFolder, FoldsRepliesAsCommonClientsQuoteThem) {
    struct Case {
        const char* client;
        std::string html;
        std::string quote;  // the folded stretch
    };
    // The attribution sits inside the container here, so the fold starts at the container and
    // needs no search backwards.
    const std::string gmailQuote =
        "<div class=\"gmail_quote gmail_quote_container\"><div dir=\"ltr\" class=\"gmail_attr\">On Tue, 15 Dec 2026 "
        "at 18:26, Ann &lt;ann@example.com&gt; wrote:<br></div><blockquote class=\"gmail_quote\" style=\"margin:0 0 0 "
        ".8ex;border-left:1px #ccc solid;padding-left:1ex\">" +
        kOld + "</blockquote></div>";
    // No element encloses both the header and the old message, so the quote starts at the bordered
    // header and runs on past its end tag.
    const std::string outlookQuote =
        "<div style=\"border:none;border-top:solid #E1E1E1 1.0pt;padding:3.0pt 0cm 0cm 0cm\"><p class=\"MsoNormal\">"
        "<b>From:</b> Ann Example<br><b>Sent:</b> Tuesday<br><b>Subject:</b> Lunch</p></div><p>" +
        kOld + "</p>";
    // The same layout with German labels: the header must be recognised by Von and Gesendet too.
    const std::string germanQuote =
        "<div style=\"border:none;border-top:solid #E1E1E1 1.0pt\"><p><b>Von:</b> Ann<br><b>Gesendet:</b> Dienstag"
        "</p></div><p>" + kOld + "</p>";
    // Attributions, rules and empty marker elements before the quote belong to the fold. End tags
    // of elements opened before the quote stay outside: in the Apple Mail case the last </div> is
    // left out, and in the Outlook case </div></body></html> is.
    const Case cases[] = {
        {"Gmail", "<div dir=\"ltr\">Thursday works.</div><br>" + gmailQuote, gmailQuote},
        {"Thunderbird",
         "<p>Sure, see you then.</p><div class=\"moz-cite-prefix\">On 15.12.26 18:26, Ann wrote:<br></div>"
         "<blockquote type=\"cite\" cite=\"mid:1@example.com\">" + kOld + "</blockquote>",
         "<div class=\"moz-cite-prefix\">On 15.12.26 18:26, Ann wrote:<br></div><blockquote type=\"cite\" "
         "cite=\"mid:1@example.com\">" + kOld + "</blockquote>"},
        {"Apple Mail (div attribution)",
         "<div>Yes!</div><div><br><div>On 15 Dec 2026, at 18:26, Ann &lt;ann@example.com&gt; wrote:</div>"
         "<br><blockquote type=\"cite\"><div>" + kOld + "</div></blockquote></div>",
         "<div>On 15 Dec 2026, at 18:26, Ann &lt;ann@example.com&gt; wrote:</div><br><blockquote type=\"cite\"><div>" +
             kOld + "</div></blockquote>"},
        {"bare attribution after a line break",
         "Yes!<br>On Tue, Ann wrote:<br><blockquote type=\"cite\">" + kOld + "</blockquote>",
         "On Tue, Ann wrote:<br><blockquote type=\"cite\">" + kOld + "</blockquote>"},
        {"French", "<p>Oui.</p><p>Le mar. 15 déc. 2026, Ann a écrit :</p><blockquote type=\"cite\">" + kOld +
             "</blockquote>",
         "<p>Le mar. 15 déc. 2026, Ann a écrit :</p><blockquote type=\"cite\">" + kOld + "</blockquote>"},
        {"Yahoo", "<div>Fine by me.</div><div class=\"yahoo_quoted\"><div>" + kOld + "</div></div>",
         "<div class=\"yahoo_quoted\"><div>" + kOld + "</div></div>"},
        {"Outlook", "<html><body><div class=\"WordSection1\"><p>Works for me.</p>" + outlookQuote +
             "</div></body></html>",
         outlookQuote},
        {"Outlook, German", "<div class=\"WordSection1\"><p>Passt.</p>" + germanQuote + "</div>", germanQuote},
        {"Outlook with a rule before the header",
         "<div><p>Works for me.</p><div><hr></div><div id=\"divRplyFwdMsg\"><b>From:</b> Ann</div><div>" + kOld +
             "</div></div>",
         "<div><hr></div><div id=\"divRplyFwdMsg\"><b>From:</b> Ann</div><div>" + kOld + "</div>"},
        {"forwarded by Outlook on the web",
         "<div>FYI, see below.</div><div id=\"appendonsend\"></div><hr><div><b>From:</b> Ann</div><div>" + kOld +
             "</div>",
         "<div id=\"appendonsend\"></div><hr><div><b>From:</b> Ann</div><div>" + kOld + "</div>"},
    };
    for (const Case& c : cases) EXPECT_EQ(folded(c.html), c.quote) << c.client;
}

TEST(HTMLQuoteFolder, LeavesAloneWhatIsNotATrailingQuote) {
    const std::string gmail = "<div class=\"gmail_quote\">On Tue, Ann wrote:<blockquote>" + kOld + "</blockquote></div>";
    // Each string misses one condition for a fold. "Short one" has 8 letters, and the bordered div
    // lacks a header label with its colon, so the border alone is not enough.
    const std::string cases[] = {
        "<div>Thanks!</div>" + gmail + "<div>Sent from my phone, with more text</div>",  // text after the quote
        gmail,                                                                              // nothing before it
        "<div>Thanks!</div><blockquote type=\"cite\">Short one</blockquote>",               // under 12 letters
        "<div>Thanks!</div><blockquote type=\"quote\">" + kOld + "</blockquote>",           // not a cite
        "<div>Thanks!</div><div class=\"gmail_quote2\">" + kOld + "</div>",                 // class word only begins so
        "<div>Thanks!</div><div style=\"border:none;border-top:solid 1pt\"><p>From Ann</p></div><p>" + kOld + "</p>",
        "no tags at all",
        "",
    };
    // Both functions are asked because they must agree: no range means no folded HTML.
    for (const std::string& html : cases) {
        EXPECT_EQ(Q::locateQuote(html), std::nullopt) << html;
        EXPECT_EQ(Q::fold(html), std::nullopt) << html;
    }
}

TEST(HTMLQuoteFolder, AttributionStaysVisibleWhenTextStandsBetween) {
    // The new text between attribution and blockquote would be hidden if the fold reached back to
    // "On Tue", so it starts at the blockquote.
    const std::string html = "<p>Yes.</p><div>On Tue, Ann wrote:</div><div>and more new text here</div>"
                             "<blockquote type=\"cite\">" + kOld + "</blockquote>";
    EXPECT_EQ(folded(html), "<blockquote type=\"cite\">" + kOld + "</blockquote>");
}

TEST(HTMLQuoteFolder, EndsAtTheMatchingEndTagOrTheEndOfTheText) {
    // The first </blockquote> closes the inner quote, so nesting must be counted; stopping there
    // would leave the second copy of the old text as a reply and prevent the fold. The newline
    // after the quote holds no readable text and stays outside.
    const std::string nested = "<blockquote type=\"cite\">" + kOld + "<blockquote>older</blockquote>" + kOld +
                               "</blockquote>";
    EXPECT_EQ(folded("<p>New.</p>" + nested + "\n"), nested);
    const std::string unclosed = "<blockquote type=\"cite\">" + kOld + "<p>never closed";
    EXPECT_EQ(folded("<p>New.</p>" + unclosed), unclosed);
}

TEST(HTMLQuoteFolder, FirstQualifyingMarkerWins) {
    const std::string early = "<blockquote type=\"cite\">" + kOld + "</blockquote>";
    const std::string late = "<blockquote type=\"cite\">Earlier still: " + kOld + "</blockquote>";
    // The early quote is tested first but has "Answer two." after it, so it does not qualify and
    // the search goes on.
    const std::string html = "<p>Answer one.</p>" + early + "<p>Answer two.</p>" + late;
    EXPECT_EQ(folded(html), late);
}

TEST(HTMLQuoteFolder, FoldWrapsTheQuoteAndExpandsIt) {
    const std::string html = "<p>New.</p><blockquote type=\"cite\">" + kOld + "</blockquote><br>";
    const auto result = Q::fold(html);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "<p>New.</p>" + std::string(QuoteFolder::opening) + std::string(QuoteFolder::bar) +
                           std::string(QuoteFolder::bodyStart) + "<blockquote type=\"cite\">" + kOld + "</blockquote>" +
                           std::string(QuoteFolder::closing) + "<br>");
    EXPECT_TRUE(QuoteFolder::hasFoldedQuote(*result));
    const std::string opened = QuoteFolder::expanded(*result);
    EXPECT_NE(opened.find("<details class=\"zq-quote\" open>"), std::string::npos);
    // Opening an already open fold must change nothing, so callers may expand twice.
    EXPECT_EQ(QuoteFolder::expanded(opened), opened);
}

TEST(HTMLQuoteFolder, TagListAndText) {
    // Offsets are bytes and the end is exclusive: <P class=x> covers 0 to 11, and </p> 17 to 21
    // after "a" and <br/>. Names are lower-cased, the attribute text keeps its leading space, and
    // "<3" is not a tag.
    const auto list = Q::tags("<P class=x>a<br/></p><style>p>b{}</style><3 <x-y:z>");
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], (Q::Tag{"p", false, 0, 11, " class=x"}));
    EXPECT_EQ(list[2], (Q::Tag{"p", true, 17, 21, ""}));
    EXPECT_EQ(list[3].name, "style");
    EXPECT_EQ(list[4], (Q::Tag{"style", true, 33, 41, ""}));  // the style sheet was jumped over
    EXPECT_EQ(list[5].name, "x-y:z");

    // The end offset of 100 lies past the text and is cut to its length. Non-breaking spaces
    // become plain ones, and the newline, style sheet and space before "end" collapse into one
    // space.
    EXPECT_EQ(Q::text("<p>Tom&nbsp;&amp;&#160;Jerry</p>\n<style>x{}</style> end", 0, 100), "Tom & Jerry end");
    // The fourth argument caps the length of the result; a start after the end, as below, gives an
    // empty text.
    EXPECT_EQ(Q::text("abcdefghij", 0, 10, 4), "abcd");
    EXPECT_EQ(Q::text("abc", 2, 1), "");
}

TEST(HTMLQuoteFolder, ManyMarkersStayLinear) {
    // Thousands of quote containers that never close, cite blockquotes and reply markers each
    // followed by text, Outlook-style borders without a header: every marker is tested, none may
    // rescan the message.
    std::string hostile;
    for (int i = 0; i < 5000; ++i) hostile += "<div class=\"gmail_quote\">";  // nothing readable before them
    // From here on each marker has readable text before it, so it cannot be dismissed for lack of
    // a reply and the later checks must run.
    hostile += "<p>Hi</p>";
    for (int i = 0; i < 5000; ++i) hostile += "<blockquote type=\"cite\">On x</blockquote>text after";
    for (int i = 0; i < 3000; ++i) hostile += "<div><div id=\"appendonsend\"></div>quoted history</div>text after";
    for (int i = 0; i < 2000; ++i)
        hostile += "<div style=\"border:none;border-top:solid\"><p>nothing here</p></div>";
    ScanWork::Counting work;
    EXPECT_EQ(Q::locateQuote(hostile), std::nullopt);
    // The input is about 700,000 bytes, so the limit is about 28 million. If each of the 15,000
    // markers read the whole message, the count would pass 10 billion.
    EXPECT_LT(work.bytes(), 40 * hostile.size());
}
