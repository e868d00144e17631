/*
 * Compares the HTML that RichHTMLWriter produces with exact strings, so attribute order and
 * spacing count as well as structure. Small helpers build paragraphs, and html() puts them into
 * one document and writes it. Much of the checking concerns neighbours: lists, quote levels and
 * code blocks are opened, shared and closed according to the paragraph that came before. The later
 * tests cover quoted originals, preparing a received body for quoting, and turning typed text into
 * link targets.
 */
#include <gtest/gtest.h>

#include <string>

#include "Compose/RichDocument.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichLink.h"

namespace corvane {
namespace {

// The same opening tag is expected for a paragraph's quote levels and for the body of a reply, so
// a change to its style in the writer needs a change only here.
const std::string kQuoteOpen =
    "<blockquote type=\"cite\" style=\"margin: 0 0 0 0.8ex; border-left: 2px solid #c8c8c8; padding-left: "
    "1ex\">";

RichParagraph text(std::string value) { return RichParagraph::fromText(value); }

// The level counts from 0 for the outermost list. It is stored unchecked, which lets the tests
// pass values such as -3 and 50 and see what the writer makes of them.
RichParagraph item(std::string value, RichListKind kind, std::int64_t level = 0) {
    RichParagraph paragraph = RichParagraph::fromText(value);
    paragraph.list = kind;
    paragraph.listLevel = level;
    return paragraph;
}

// Takes the paragraph by value and returns it, so it can wrap the result of any other helper.
RichParagraph quoted(RichParagraph paragraph, std::int64_t level) {
    paragraph.quoteLevel = level;
    return paragraph;
}

// Makes one line of code. A code block of several lines is several such paragraphs in a row, which
// the writer gathers into one pre element.
RichParagraph code(std::string value, std::int64_t quoteLevel = 0) {
    RichParagraph paragraph = RichParagraph::fromText(value);
    paragraph.style = RichParagraphStyle::codeBlock();
    paragraph.quoteLevel = quoteLevel;
    return paragraph;
}

// Each paragraph becomes a block of its own in the given order. The writer sees them together, as
// it must to share list, quote and pre elements between neighbours.
std::string html(std::initializer_list<RichParagraph> paragraphs) {
    RichDocument document;
    for (const RichParagraph& paragraph : paragraphs) document.blocks.emplace_back(paragraph);
    return RichHTMLWriter::html(document);
}

RichParagraph runs(std::vector<RichRun> list) {
    return RichParagraph(std::move(list), RichParagraphStyle::body());
}

// Spaces that a browser would collapse or drop are written as &nbsp;, namely the second of two and
// those at either end of the paragraph. The space in "a " before a bold run is not at the end and
// stays plain. A trailing newline needs two br elements, because a single br at the end of a block
// shows no extra line. "\r\n" counts as one character other than "\n", so the newline rule leaves
// it alone.
TEST(RichHTMLWriter, ParagraphTexts) {
    // After the text come bold, italic, underline, strikethrough, code, link and size. With all of
    // them set, the expected string fixes the nesting from the outside in: a, b, i, u, s, span,
    // code.
    RichRun allStyles =
        RichRun::textRun("x", true, true, true, true, true, "example.com", RichTextSize::large);
    const struct {
        RichParagraph paragraph;
        // A refused link target leaves the text without an anchor. An image width or height that
        // is zero or negative is left out, as an unset one is, while an empty alt is still
        // written.
        std::string expected;
    } cases[] = {
        {RichParagraph(), "<div><br></div>"},
        {text("Hello"), "<div>Hello</div>"},
        {text("a  b"), "<div>a &nbsp;b</div>"},
        {text(" a"), "<div>&nbsp;a</div>"},
        {text("a "), "<div>a&nbsp;</div>"},
        {text("a\tb"), "<div>a&nbsp;&nbsp;&nbsp;&nbsp;b</div>"},
        {text("a\nb"), "<div>a<br>b</div>"},
        {text("a\n"), "<div>a<br><br></div>"},
        {text("a\r\nb"), "<div>a\r\nb</div>"},
        {text("<>&\"'"), "<div>&lt;&gt;&amp;&quot;'</div>"},
        // A combining mark makes its base a different character, which no rule names.
        {text("a \u0301b"), "<div>a \u0301b</div>"},
        {text("a\u2028b"), "<div>a<br>b</div>"},
        {runs({RichRun::textRun("w", true, true)}), "<div><b><i>w</i></b></div>"},
        {runs({RichRun::textRun("w", false, false, false, false, true, {}, RichTextSize::large)}),
         "<div><span style=\"font-size: 1.3em\"><code>w</code></span></div>"},
        {runs({RichRun::textRun("w", false, false, true, true)}), "<div><u><s>w</s></u></div>"},
        {runs({allStyles}),
         "<div><a href=\"https://example.com\"><b><i><u><s><span style=\"font-size: "
         "1.3em\"><code>x</code></span>"
         "</s></u></i></b></a></div>"},
        {runs({RichRun::textRun("a "), RichRun::textRun("b", true)}), "<div>a <b>b</b></div>"},
        {runs({RichRun::textRun("x", false, false, false, false, false, "javascript:alert(1)")}),
         "<div>x</div>"},
        {runs({RichRun::imageRun(RichImage{"img1", 320, std::nullopt, ""})}),
         "<div><img src=\"cid:img1\" width=\"320\" alt=\"\" style=\"max-width: 100%; height: auto\"></div>"},
        {runs({RichRun::imageRun(RichImage{"a\"b", 0, -5, "x<y>&'"})}),
         "<div><img src=\"cid:a&quot;b\" alt=\"x&lt;y&gt;&amp;'\" style=\"max-width: 100%; height: "
         "auto\"></div>"},
    };
    for (const auto& c : cases) EXPECT_EQ(html({c.paragraph}), c.expected) << c.expected;

    RichRun linkedImage = RichRun::imageRun(RichImage{"i", std::nullopt, 7, ""});
    // The ampersand and quotes belong to the target and must be escaped in the attribute, or the
    // quote would end it early.
    linkedImage.link = "https://a.example/?a=1&b=\"2\"";
    EXPECT_EQ(html({runs({linkedImage})}),
              "<div><a href=\"https://a.example/?a=1&amp;b=&quot;2&quot;\"><img src=\"cid:i\" height=\"7\" "
              "alt=\"\" "
              "style=\"max-width: 100%; height: auto\"></a></div>");
}

// Levels are clamped to 1 through 3, so 5 is written as h3 and 0 as h1. In a list the list markup
// wins, and the heading style is not written.
TEST(RichHTMLWriter, HeadingLevelsAndListItems) {
    RichParagraph h5 = text("x");
    h5.style = RichParagraphStyle::heading(5);
    RichParagraph h0 = text("x");
    h0.style = RichParagraphStyle::heading(0);
    RichParagraph listedHeading = item("x", RichListKind::bullet);
    listedHeading.style = RichParagraphStyle::heading(2);
    EXPECT_EQ(html({h5}), "<h3>x</h3>");
    EXPECT_EQ(html({h0}), "<h1>x</h1>");
    EXPECT_EQ(html({listedHeading}), "<ul><li>x</li></ul>");
}

// A nested list is placed beside the li elements of its parent list, not inside one. An item at
// level n needs n + 1 open lists, so level 2 opens three even without earlier items. A change of
// kind at the same level closes the list and opens another.
TEST(RichHTMLWriter, NestedListsShareAndSwitchElements) {
    using K = RichListKind;
    EXPECT_EQ(html({item("a", K::bullet), item("b", K::bullet)}), "<ul><li>a</li><li>b</li></ul>");
    EXPECT_EQ(html({item("a", K::bullet), item("b", K::bullet, 1), item("c", K::bullet)}),
              "<ul><li>a</li><ul><li>b</li></ul><li>c</li></ul>");
    EXPECT_EQ(html({item("a", K::bullet), item("b", K::numbered)}), "<ul><li>a</li></ul><ol><li>b</li></ol>");
    EXPECT_EQ(html({item("a", K::numbered), item("b", K::numbered, 1)}),
              "<ol><li>a</li><ol><li>b</li></ol></ol>");
    EXPECT_EQ(html({item("a", K::numbered, 2)}), "<ol><ol><ol><li>a</li></ol></ol></ol>");
    // The outer levels keep the kind already open; unusual levels are clamped.
    EXPECT_EQ(html({item("a", K::numbered), item("b", K::bullet, 1)}),
              "<ol><li>a</li><ul><li>b</li></ul></ol>");
    EXPECT_EQ(html({item("a", K::bullet, -3)}), "<ul><li>a</li></ul>");
    // Level 50 is clamped to 8, which gives nine nested lists, just as -3 above is raised to 0.
    EXPECT_EQ(html({item("a", K::bullet, 50)}),
              "<ul><ul><ul><ul><ul><ul><ul><ul><ul><li>a</li></ul></ul></ul></ul></ul></ul></ul></ul></ul>");
}

// Walks through the transitions in one document: both bullet lists close before the numbered one
// opens, that one closes before the quote, and the quote closes before the code. The two code
// lines then share one pre, joined by a newline.
TEST(RichHTMLWriter, MixedDocument) {
    RichParagraph agenda = text("Agenda");
    agenda.style = RichParagraphStyle::heading(1);
    EXPECT_EQ(html({agenda, item("one", RichListKind::bullet), item("two", RichListKind::bullet, 1),
                    item("three", RichListKind::numbered), quoted(text("cited"), 1), code("a<b"), code("c")}),
              "<h1>Agenda</h1><ul><li>one</li><ul><li>two</li></ul></ul><ol><li>three</li></ol>" +
                  kQuoteOpen + "<div>cited</div></blockquote><pre>a&lt;b\nc</pre>");
}

// Neighbouring code paragraphs share a pre only at the same quote level. A quote ending between
// them splits the pre, and so does an ordinary paragraph.
TEST(RichHTMLWriter, CodeBlocksAndQuotes) {
    EXPECT_EQ(html({code("a", 1), code("b", 1)}), kQuoteOpen + "<pre>a\nb</pre></blockquote>");
    EXPECT_EQ(html({code("a", 1), code("b")}), kQuoteOpen + "<pre>a</pre></blockquote><pre>b</pre>");
    EXPECT_EQ(html({code("a"), text("x"), code("b")}), "<pre>a</pre><div>x</div><pre>b</pre>");
    EXPECT_EQ(html({code("it's")}), "<pre>it&#39;s</pre>");
    RichParagraph withImage(
        {RichRun::textRun("a"), RichRun::imageRun(RichImage{"i", {}, {}, ""}), RichRun::textRun("b")},
        RichParagraphStyle::codeBlock());
    // Code blocks hold text only, so the image disappears and the texts on both sides of it join.
    EXPECT_EQ(html({withImage}), "<pre>ab</pre>");
    RichParagraph listedCode = item("x", RichListKind::bullet);
    listedCode.style = RichParagraphStyle::codeBlock();
    EXPECT_EQ(html({listedCode}), "<ul><li>x</li></ul>");
    // Going from level 2 to level 1 closes just the inner blockquote, and the second paragraph
    // continues in the outer one.
    EXPECT_EQ(html({quoted(text("a"), 2), quoted(text("b"), 1)}),
              kQuoteOpen + kQuoteOpen + "<div>a</div></blockquote><div>b</div></blockquote>");
}

// The quote's html goes in as it is, whereas the header is escaped and its newlines become br. The
// text field does not appear in the output. Replies and forwards use different body wrappers, and
// the reader tells them apart by these.
TEST(RichHTMLWriter, QuotedOriginals) {
    const QuotedOriginal reply{QuotedOriginal::Kind::reply, "On a date, someone wrote:", "<p>x</p>", "x"};
    EXPECT_EQ(
        RichHTMLWriter::quotedOriginalHTML(reply),
        "<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">On a date, someone wrote:</div>" +
            kQuoteOpen + "<p>x</p></blockquote></div>");
    const QuotedOriginal forward{QuotedOriginal::Kind::forward, "Ann's\nline <2>", "<p>x</p>", "x"};
    EXPECT_EQ(
        RichHTMLWriter::quotedOriginalHTML(forward),
        "<div class=\"corvane-quote corvane-forward\"><div class=\"corvane-quote-header\">Ann&#39;s<br>line "
        "&lt;2&gt;</div><br><div class=\"corvane-original\"><p>x</p></div></div>");
    // A quote after list items closes the lists first.
    RichDocument document{{RichBlock(item("a", RichListKind::bullet, 1)), RichBlock(reply)}};
    // 40 characters are just enough: the two lists with their item take 28, and the start of the
    // div's class attribute takes 12.
    EXPECT_EQ(RichHTMLWriter::html(document).substr(0, 40), "<ul><ul><li>a</li></ul></ul><div class=\"");
}

// HTML is preferred, and the plain text is used only when the HTML is missing or blank, so "y"
// never shows in the first case. Only the body's content is kept, without title, style, scripts or
// event handlers.
TEST(RichHTMLWriter, QuotableBodies) {
    EXPECT_EQ(
        RichHTMLWriter::quotableHTML(
            "<html><head><title>T</title><style>p{color:red}</style></head><body><p>x</p></body></html>\n",
            "y"),
        "<p>x</p>");
    EXPECT_EQ(RichHTMLWriter::quotableHTML("<p onclick=\"steal()\">x</p><script>alert(1)</script>", ""),
              "<p>x</p>");
    EXPECT_EQ(RichHTMLWriter::quotableHTML(" \n ", "a\n\nb"), "<div>a</div><div><br></div><div>b</div>");
    // In the plain text fallback "\r\n" does end a line, unlike in a paragraph's text above, and
    // the line end at the close adds an empty div.
    EXPECT_EQ(RichHTMLWriter::quotableHTML(std::nullopt, "a  <b>\r\n"),
              "<div>a &nbsp;&lt;b&gt;</div><div><br></div>");
    EXPECT_EQ(RichHTMLWriter::quotableHTML(std::nullopt, ""), "<div><br></div>");
}

TEST(RichLink, Targets) {
    const struct {
        const char* typed;
        std::optional<std::string> target;
    } cases[] = {
        {"HTTPS://Example.COM/Path", "HTTPS://Example.COM/Path"},
        {"example.com", "https://example.com"},
        {"example.com/a/b?c", "https://example.com/a/b?c"},
        {"ann@example.com", "mailto:ann@example.com"},
        {"tel:+1 555", std::nullopt},
        {"tel:+1555", "tel:+1555"},
        {"  mailto:a@b.c \n", "mailto:a@b.c"},
        {"example.com:8080/x", "https://example.com:8080/x"},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://example.com", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"localhost", std::nullopt},
        {".example.com", std::nullopt},
        {"example.com.", std::nullopt},
        {"http://", std::nullopt},
        {"", std::nullopt},
        {"a@b.c/d", "https://a@b.c/d"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichLink::normalized(c.typed), c.target) << c.typed;
}

}  // namespace
}  // namespace corvane
