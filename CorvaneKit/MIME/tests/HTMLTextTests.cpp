#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MIME/HTMLText.h"
#include "Support/Text.h"

using namespace corvane;

namespace {

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

TEST(HTMLTextTest, ToPlainTextKeepsTheLineStructure) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        // Tags at the very start add no line breaks; paragraphs leave one empty line.
        {"<p>Hello</p><p>World</p>", "Hello\n\nWorld"},
        {"one<br>two", "one\ntwo"},
        {"one<br/>two", "one\ntwo"},
        {"one<BR />two", "one\ntwo"},
        {"<ul><li>One</li><li>Two</li></ul>", "\u2022 One\n\u2022 Two"},
        {"<div>a</div><div>b</div><h1>T</h1>x<hr>y", "a\nb\nT\nx\ny"},
        {"<table><tr><td>a</td><td>b</td></tr></table>after", "ab\n\nafter"},
        // Source white space collapses; encoded no-break spaces stay.
        {"a  \t\r\n  \n b", "a b"},
        {"a&nbsp;&nbsp;b", "a  b"},
        // Every run of blank lines leaves one empty line; blank lines at both ends go.
        {"<br><br>a<br><br><br> \t <br><br>b<br><br>", "a\n\nb"},
        {"<p>  spaced  </p>", "spaced"},
        // Entities are decoded after the tags are gone, so encoded markup stays visible.
        {"&lt;b&gt;bold&lt;/b&gt; &amp; more", "<b>bold</b> & more"},
        {"<html><head><title>T</title><style>p{color:red}</style></head>"
         "<body><script>alert(1)</script>Body<SCRIPT type=x>more()</SCRIPT></body></html>",
         "Body"},
        // An unclosed "<" swallows the rest as a tag.
        {"text <unclosed and more", "text"},
        // "<" combined with a following mark is a character of its own (here NOT LESS-THAN).
        {"a <\u0338 b", "a <\u0338 b"},
        {"", ""},
    };
    for (const auto& [html, expected] : cases) EXPECT_EQ(HTMLText::toPlainText(html), expected) << html;
}

TEST(HTMLTextTest, StripTagsLeavesEntitiesAndWritesBreaks) {
    EXPECT_EQ(HTMLText::stripTags("<b>&lt;x&gt;</b>"), "&lt;x&gt;");
    EXPECT_EQ(HTMLText::stripTags("  lead<p>para</p>"), "lead\n\npara\n\n");
    EXPECT_EQ(HTMLText::stripTags("a<br>  b"), "a\nb");  // no space after a line break
    EXPECT_EQ(HTMLText::stripTags("a<li>b"), "a\n\u2022 b");
    EXPECT_EQ(HTMLText::stripTags("<a\thref=x>link</a>"), "link");
    EXPECT_EQ(HTMLText::stripTags("x</p\n>y"), "x\n\ny");
}

TEST(HTMLTextTest, RemoveElementsMatchesStartsAsPrefixes) {
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"a<STYLE type=x>p{}</style>b<style>q{}</StYlE>c", "style", "abc"},
        // "head" matches the start of a header element and runs to the next closing head tag.
        {"<header>x</header><head>y</head>z", "head", "z"},
        // Without a closing tag nothing more is removed.
        {"a<style>p{}</style>b<style>never closed", "style", "ab<style>never closed"},
        {"<style>p{}</style >kept", "style", "<style>p{}</style >kept"},
        // A removal that joins text into a new start tag is searched again.
        {"<<style></style>style>x</style>y", "style", "y"},
        {"<s<style></style>tyle>x</style>y", "style", "y"},
        {"nothing here", "script", "nothing here"},
    };
    for (const auto& [html, name, expected] : cases)
        EXPECT_EQ(HTMLText::removeElements(html, name), expected) << html;
}

TEST(HTMLTextTest, DecodeEntities) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"&amp; &lt; &gt; &quot; &apos;", "& < > \" '"},
        {"&#65;&#x41;&#X41;&#000000065;&#x+41;", "AAAAA"},
        {"&AMP; &Copy; &EURO;", "& \u00A9 \u20AC"},
        {"&mdash;&ndash;&hellip;&rsquo;&lsquo;&rdquo;&ldquo;&reg;&trade;&bull;&middot;&nbsp;",
         "\u2014\u2013\u2026\u2019\u2018\u201D\u201C\u00AE\u2122\u2022\u00B7\u00A0"},
        {"a&zwnj;b&zwj;c", "abc"},
        {"&#128512;", "\U0001F600"},
        // Not decoded: unknown names, empty numbers, surrogates, out-of-range, lone "&".
        {"&unknown; &#; &#x; &#xD800; &#1114112; &#xZZ; a & b &",
         "&unknown; &#; &#x; &#xD800; &#1114112; &#xZZ; a & b &"},
        // At most ten characters between "&" and ";".
        {"&#0000000065;", "&#0000000065;"},
        // Replacements are not decoded again.
        {"&amp;lt; &amp;#65;", "&lt; &#65;"},
        {"&&amp;", "&&"},
        {"no ampersand", "no ampersand"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(HTMLText::decodeEntities(input), expected) << input;
}

TEST(HTMLTextTest, SnippetSkipsQuotesAndStopsAtTheAttribution) {
    const std::string reply =
        "  Sounds good,\tsee you\u00A0then.  \r\n"
        "\n"
        "> earlier text\n"
        "On Tue, 1 Apr 2025, Ann wrote:\n"
        "> quoted\n"
        "never shown\n";
    EXPECT_EQ(HTMLText::snippet(reply, 180), "Sounds good, see you then.");

    const std::string exact(10, 'x');
    EXPECT_EQ(HTMLText::snippet(exact, 10), exact);
    EXPECT_EQ(HTMLText::snippet(exact + "y", 10), exact + "\u2026");
    // The limit counts characters, not bytes or scalars.
    EXPECT_EQ(HTMLText::snippet("e\u0301e\u0301e\u0301", 3), "e\u0301e\u0301e\u0301");
    EXPECT_EQ(HTMLText::snippet("e\u0301e\u0301e\u0301e\u0301", 3), "e\u0301e\u0301e\u0301\u2026");
    // Lines are kept until the total crosses the limit; the crossing line is kept.
    EXPECT_EQ(HTMLText::snippet("abc\ndef\nghi", 4), "abc \u2026");
    // The attribution test is case-sensitive.
    EXPECT_EQ(HTMLText::snippet("on Monday I wrote:\nmore", 180), "on Monday I wrote: more");
    EXPECT_EQ(HTMLText::snippet("", 180), "");
}

TEST(HTMLTextTest, Escape) {
    EXPECT_EQ(HTMLText::escape("<a href=\"x\">'&'</a> \u00E9"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt; \u00E9");
    // In a double-quoted attribute value the apostrophe needs nothing.
    EXPECT_EQ(HTMLText::escapeAttributeValue("<a href=\"x\">'&'</a> \u00E9"),
              "&lt;a href=&quot;x&quot;&gt;'&amp;'&lt;/a&gt; \u00E9");
}

TEST(HTMLTextTest, HasRemoteContent) {
    const std::pair<std::string_view, bool> cases[] = {
        {"<img src = \"//cdn.example.com/a.png\">", true},
        {"<IMG SRC='HTTPS://example.com/a.png'>", true},
        {"<img src=http://example.com/a.png>", true},
        {"<td background=\"http://example.com/bg.gif\">", true},
        {"<video poster='https://example.com/p.jpg'>", true},
        {"<div style=\"background: url( 'https://example.com/x.png' )\">", true},
        {"<style>@import 'theme.css';</style>", true},
        {"<img srcset=\"data:image/png;base64,AA 1x, https://example.com/b.png 2x\">", true},
        {"<img src=\"data:image/png;base64,AAAA\"><img src=\"cid:logo\">", false},
        {"<a href=\"https://example.com/\">a link</a>", false},
        {"plain text mentioning http://example.com", false},
    };
    for (const auto& [html, expected] : cases) EXPECT_EQ(HTMLText::hasRemoteContent(html), expected) << html;
}

// Hostile inputs of several megabytes; bench_mime_hostile measures the time they take.
TEST(HTMLTextTest, HostileInputsGiveTheirExpectedText) {
    const std::size_t big = 4 * 1024 * 1024;
    const std::pair<std::string, std::function<void(const std::string&)>> cases[] = {
        {repeat("<style></style>", big / 15),
         [](const std::string& s) { EXPECT_EQ(HTMLText::toPlainText(s), ""); }},
        {repeat("<style>", big / 7), [](const std::string& s) { HTMLText::toPlainText(s); }},
        {repeat("<<style></style>style></style>", big / 30),
         [](const std::string& s) { EXPECT_EQ(HTMLText::removeElements(s, "style"), ""); }},
        {repeat("</style", big / 7) + "<style",
         [](const std::string& s) { HTMLText::removeElements(s, "style"); }},
        {repeat("<div><p><li>", big / 12), [](const std::string& s) { HTMLText::toPlainText(s); }},
        {"<" + repeat("a", big), [](const std::string& s) { EXPECT_EQ(HTMLText::stripTags(s), ""); }},
        {repeat("&", big), [](const std::string& s) { EXPECT_EQ(HTMLText::decodeEntities(s), s); }},
        {repeat("&#x4", big / 4), [](const std::string& s) { EXPECT_EQ(HTMLText::decodeEntities(s), s); }},
        {repeat("word ", big / 5),
         [](const std::string& s) { EXPECT_EQ(text::characterCount(HTMLText::snippet(s, 180)), 181u); }},
        {repeat("> quoted\n", big / 9),
         [](const std::string& s) { EXPECT_EQ(HTMLText::snippet(s, 180), ""); }},
        {repeat("src=", big / 4), [](const std::string& s) { EXPECT_FALSE(HTMLText::hasRemoteContent(s)); }},
    };
    for (const auto& [input, run] : cases) {
        SCOPED_TRACE(input.substr(0, 40));
        run(input);
    }
}

}  // namespace
