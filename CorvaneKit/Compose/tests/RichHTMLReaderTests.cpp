/*
 * Feeds HTML to RichHTMLReader and checks the document that comes out, mostly as a summary string.
 * The cases cover ordinary markup, quoted originals written by RichHTMLWriter and read back,
 * damaged quote wrappers, and outside HTML that has to be sanitised before it is read. The last
 * tests call the reader's helpers directly: the wrapper search, the tag sets and the CSS lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "Compose/RichCompose.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/tests/RichDocumentSummary.h"

namespace corvane {
namespace {

// Takes the full path through document(), sanitiser included, so an expected string shows the
// joint result of both steps. An empty string means that the document has no blocks, which differs
// from "[div]", one empty paragraph.
std::string read(const std::string& html) { return testing::summary(RichHTMLReader::document(html)); }

// White space collapses to one space and is trimmed at the edges of a block, but non-breaking
// spaces each survive and the content of pre is kept as it stands. A space before an inline tag
// also stays, as the right-to-left case shows. Each newline in pre starts a new code paragraph,
// and bold inside pre is dropped.
TEST(RichHTMLReader, ReadsParagraphsAndStyles) {
    const struct {
        // Styles must be tracked by nesting: the inner closing tag in "<b><b>x</b>y</b>" may not
        // end the outer bold, and a stray closing tag may not disturb what follows. Unclosed tags
        // hold to the end of the input, which for script means that the rest is swallowed.
        const char* html;
        // Out-of-range or unusable values shrink to something the model can hold: h5 becomes h3, a
        // width of "12px" is dropped while a height of "7" is kept, and a span without a font size
        // inherits 1.3em from its parent. A content ID loses its angle brackets and is lowercased.
        // An image that is not a cid: reference is left out.
        const char* expected;
    } cases[] = {
        {"<div><br></div>", "[div]"},
        {"a&nbsp;&nbsp;b", "[div] \"a  b\""},
        {"a \n  b", "[div] \"a b\""},
        {"<div>  lead trail  </div>", "[div] \"lead trail\""},
        {"<b>x</b>y", "[div] \"x\":b \"y\""},
        {"</b>x", "[div] \"x\""},
        {"<b><b>x</b>y</b>", "[div] \"xy\":b"},
        {"<strong><em><ins><del><kbd>x", "[div] \"x\":biusc"},
        {"<p>a</p><p>b</p>", "[div] \"a\" / [div] \"b\""},
        {"<p></p>", ""},
        {"a<br>b", "[div] \"a\" / [div] \"b\""},
        {"<br><br>", "[div] / [div]"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", "[div] \"ab\""},
        {"<h5>x</h5>", "[h3] \"x\""},
        {"<ul><li><h2>x</h2></li></ul>", "[h2 ul0] \"x\""},
        {"<ul><li>a<ul><li>b</li></ul></li></ul>", "[div ul0] \"a\" / [div ul1] \"b\""},
        {"<ol><li>a</li></ol><li>b</li>", "[div ol0] \"a\" / [div] \"b\""},
        {"<blockquote><blockquote>a</blockquote>b</blockquote>", "[div >2] \"a\" / [div >1] \"b\""},
        {"<span style=\"font-size: 18px\">x</span>", "[div] \"x\":+L"},
        {"<font size=\"1\">a</font><font size=\"3\">b</font><font size=\"5\">c</font><font "
         "size=\"7\">d</font>",
         "[div] \"a\":-S \"b\" \"c\":+L \"d\":++H"},
        {"<font size=\"+1\">x</font>", "[div] \"x\":-S"},
        {"<font style=\"font-size:2em\" size=\"big\">x</font>", "[div] \"x\":++H"},
        {"<span style=\"font-size:1.3em\"><span style=\"color:red\">x</span></span>", "[div] \"x\":+L"},
        {"<a href=\"javascript:alert(1)\">x</a>", "[div] \"x\""},
        {"<a href=\"example.com\">x</a>", "[div] \"x\":@https://example.com"},
        {"<a href=\"https://a.example\"><img src=\"cid:i\"></a>", "[div] img(i,,,):@https://a.example"},
        {"<img src=\"CID:Abc\">", "[div] img(abc,,,)"},
        {"<img src=\"cid:&lt;part1&gt;\" width=\"12px\" height=\"7\" alt=\"a &amp; b\">",
         "[div] img(part1,,7,a & b)"},
        {"<img src=\"https://tracker.example/p.gif\">x", "[div] \"x\""},
        {"<style>p{}</style>x", "[div] \"x\""},
        {"a<script>b", "[div] \"a\""},
        {"<!-- a -->b", "[div] \"b\""},
        {"<!DOCTYPE html>b", "[div] \"b\""},
        {"1 < 2", "[div] \"1 < 2\""},
        // The sanitiser, which reads like a browser, keeps "<2" as text (the bare reader alone
        // would take "<2 b>" for a tag).
        {"1 <2 b> 3", "[div] \"1 <2 b> 3\""},
        {"<pre>a\n\nb</pre>", "[code] \"a\" / [code] / [code] \"b\""},
        {"<pre><b>x</b></pre>", "[code] \"x\""},
        {"<blockquote><pre>  x  y</pre></blockquote>", "[code >1] \"  x  y\""},
        {"<div dir=\"rtl\">\u0645\u0631\u062D\u0628\u0627 <i>\u05E9\u05DC\u05D5\u05DD</i></div>",
         "[div] \"\u0645\u0631\u062D\u0628\u0627 \" \"\u05E9\u05DC\u05D5\u05DD\":i"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.html), c.expected) << c.html;
}

// The header mixes a real newline with a literal "<br>", so the two must come back distinct after
// escaping. The forward's HTML holds div elements of its own, so its end is not simply the next
// closing div. The text field is not part of the written HTML and has to be derived again, "x y"
// from the reply's markup.
TEST(RichHTMLReader, QuotedOriginalsComeBack) {
    const QuotedOriginal reply{QuotedOriginal::Kind::reply,
                               "On Tue, Ann O'Neil <ann@example.com> wrote:\n<br>", "<p>x <b>y</b></p>",
                               "x y"};
    const QuotedOriginal forward{QuotedOriginal::Kind::forward,
                                 "---------- Forwarded message ----------\nFrom: Ann",
                                 "<div>body</div><div><br></div>", "body"};
    for (const QuotedOriginal& quote : {reply, forward}) {
        RichDocument document{{RichBlock(RichParagraph::fromText("me")), RichBlock(quote)}};
        // Follows the whole route of a message body: write the blocks, wrap them as a full HTML
        // document, strip that wrapper, then read.
        const RichDocument back = RichHTMLReader::document(
            RichCompose::stripDocumentWrapper(RichCompose::htmlDocument(RichHTMLWriter::html(document))));
        ASSERT_EQ(back.blocks.size(), 2u);
        EXPECT_EQ(*back.blocks[0].paragraph(), RichParagraph::fromText("me"));
        EXPECT_EQ(*back.blocks[1].quoted(), quote);
    }
}

TEST(RichHTMLReader, DamagedWrappersReadAsOrdinaryHTML) {
    // No header div; a reply without blockquote; a forward without its original div.
    EXPECT_EQ(read("<div class=\"corvane-quote\"><blockquote>x</blockquote></div>"), "[div >1] \"x\"");
    // The header text turns into an ordinary paragraph, so a wrapper that cannot be recognised as
    // a quote loses none of its words.
    EXPECT_EQ(
        read("<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">On x:</div><p>y</p></div>"),
        "[div] \"On x:\" / [div] \"y\"");
    EXPECT_EQ(read("<div class=\"corvane-quote corvane-forward\"><div "
                   "class=\"corvane-quote-header\">F</div>x</div>"),
              "[div] \"F\" / [div] \"x\"");
    // Text after the quote's end belongs to the quote, not to the paragraphs.
    EXPECT_EQ(
        read("a<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">On x:</div><blockquote>q"
             "</blockquote></div><div>after</div>"),
        "[div] \"a\" / {reply|On x:}");
}

// The contents of svg and iframe go together with their tags, so neither "b" nor "c" appears.
TEST(RichHTMLReader, SanitisesOutsideHTMLFirst) {
    // Event handlers and scripting never reach the document, not even as text.
    EXPECT_EQ(read("<div onclick=\"x()\">a</div><svg><text>b</text></svg><iframe>c</iframe>"), "[div] \"a\"");
    // A quoted original keeps its HTML as a string, and summary prints only its header. The stored
    // HTML is therefore checked directly.
    const auto found = RichHTMLReader::document(
        "<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">On x:</div><blockquote><p "
        "onmouseover=\"steal()\">q</p><script>alert(1)</script></blockquote></div>");
    ASSERT_TRUE(found.quotedOriginal().has_value());
    EXPECT_EQ(found.quotedOriginal()->html.find("steal"), std::string::npos);
    EXPECT_EQ(found.quotedOriginal()->html.find("script"), std::string::npos);
}

TEST(RichHTMLReader, WrapperSearchIsLiteral) {
    const auto found = RichHTMLReader::quotedOriginal(
        "x<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">A &amp; B<br>C</div>"
        "<blockquote type=\"cite\">\n<p>q</p>\n</blockquote></div>");
    ASSERT_TRUE(found.has_value());
    // The wrapper begins after the single "x", so its offset is 1 and everything before it is left
    // for the paragraphs.
    EXPECT_EQ(found->start, 1u);
    EXPECT_EQ(found->quoted.header, "A & B\nC");
    // The header is decoded to plain text, but the quoted HTML is kept exactly, including the
    // newlines next to the blockquote tags. Only the derived text is trimmed.
    EXPECT_EQ(found->quoted.html, "\n<p>q</p>\n");
    EXPECT_EQ(found->quoted.text, "q");
    EXPECT_FALSE(RichHTMLReader::quotedOriginal("<DIV class=\"corvane-quote\">").has_value());
}

TEST(RichHTMLReader, TagSets) {
    // Counting the matches keeps the list compact: one name that is no longer a block tag lowers
    // the total below 24.
    int blocks = 0;
    for (const char* name : {"div",     "p",          "li",     "h1",     "h2",  "h3",    "h4", "h5",
                             "h6",      "blockquote", "ul",     "ol",     "pre", "table", "tr", "section",
                             "article", "header",     "footer", "center", "hr",  "dl",    "dt", "dd"})
        blocks += RichHTMLReader::isBlockTag(name) ? 1 : 0;
    EXPECT_EQ(blocks, 24);
    // These are near misses. td is not a block, which is why the two table cells above read as one
    // paragraph "ab", and h7 lies just past the real headings.
    for (const char* name : {"span", "h7", "td", "head", "br", "img", "bodyx"})
        EXPECT_FALSE(RichHTMLReader::isBlockTag(name)) << name;
    for (const char* name : {"style", "script", "title", "head"})
        EXPECT_TRUE(RichHTMLReader::isSkippedTag(name));
    // "header" begins with "head", so the whole name must be compared or the content of a header
    // element would be skipped.
    EXPECT_FALSE(RichHTMLReader::isSkippedTag("header"));
}

TEST(RichHTMLReader, CSSValues) {
    EXPECT_EQ(RichHTMLReader::cssValue("color: red; FONT-SIZE : 12px ;", "font-size"), "12px");
    // A declaration with an empty value is passed over and the search goes on to the next one of
    // that name.
    EXPECT_EQ(RichHTMLReader::cssValue("font-size:;font-size: 2em", "font-size"), "2em");
    EXPECT_EQ(RichHTMLReader::cssValue("font-size", "font-size"), std::nullopt);
    // Only the first colon separates name from value, so values that contain colons stay whole.
    EXPECT_EQ(RichHTMLReader::cssValue("a:b:c", "a"), "b:c");
}

}  // namespace
}  // namespace corvane
