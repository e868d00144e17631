/*
 * Compares the HTML strings from MessageHTML and HTMLText with exact expected text, so a changed
 * entity, attribute or space fails a test. MessageHTML::body takes a ParsedMessage and goes one of
 * two ways: plain text is escaped, linked and, on request, folded at the quote, while HTML is
 * sanitised and, when embedded, reduced to the content of its body element. removeTags and linkify
 * are also called directly, linkify with text that is already escaped. The other tests cover the
 * initials and value behaviour of Entry and the detection of content that loads from the network.
 */
#include "MIME/HTMLText.h"
#include "MIME/MessageHTML.h"
#include "MIME/ParsedMessage.h"

#include <gtest/gtest.h>

using corvane::MessageHTML;
using corvane::ParsedMessage;
namespace HTMLText = corvane::HTMLText;

namespace {

// Leaves htmlBody unset, which sends MessageHTML::body down its plain-text route.
ParsedMessage plainMessage(std::string text) {
    ParsedMessage m;
    m.textBody = std::move(text);
    return m;
}

// Ends at the close of the summary, with the details element still open, so an expectation has to
// append the quoted div and the closing tag itself.
const std::string kQuoteBar =
    "<details class=\"zq-quote\"><summary class=\"zq-quote-bar\" title=\"Show or hide the quoted text (Q)\">"
    "<span class=\"zq-quote-dots\" aria-hidden=\"true\">•••</span>"
    "<span class=\"zq-quote-show\">Show quoted text</span>"
    "<span class=\"zq-quote-hide\">Hide quoted text</span></summary>";

}  // namespace

TEST(MessageHTMLBody, PlainTextIsEscapedAndLinked) {
    const auto m = plainMessage("See <b>this</b> at https://example.com/a?x=1&y=2.\nOK");
    // The ampersand appears as &amp; in both the href and the link text, and the full stop after
    // the address stays outside the link.
    EXPECT_EQ(
        MessageHTML::body(m, false),
        "<div class=\"zq-plain\">See &lt;b&gt;this&lt;/b&gt; at "
        "<a href=\"https://example.com/a?x=1&amp;y=2\">https://example.com/a?x=1&amp;y=2</a>.\nOK</div>");
    // A message without any body is the empty plain div.
    EXPECT_EQ(MessageHTML::body(ParsedMessage(), true), "<div class=\"zq-plain\"></div>");
}

TEST(MessageHTMLBody, FoldsTheQuotedPartOnRequest) {
    const auto reply = plainMessage("Thanks!\n\nOn Monday, Ann wrote:\n> Shall we meet at noon tomorrow?");
    // Folding drops the blank line between the reply and the attribution line: "Thanks!" ends its
    // div without a line break. The attribution line belongs to the quoted part.
    EXPECT_EQ(MessageHTML::body(reply, false, std::nullopt, true),
              "<div class=\"zq-plain\">Thanks!</div>" + kQuoteBar +
                  "<div class=\"zq-quote-body zq-plain\">On Monday, Ann wrote:\n&gt; Shall we meet at noon "
                  "tomorrow?</div></details>");
    EXPECT_EQ(MessageHTML::body(reply, false),
              "<div class=\"zq-plain\">Thanks!\n\nOn Monday, Ann wrote:\n&gt; "
              "Shall we meet at noon tomorrow?</div>");
    // With nothing quoted, asking for the fold must not produce an empty details element.
    const auto unquoted = plainMessage("Just text");
    EXPECT_EQ(MessageHTML::body(unquoted, false, std::nullopt, true),
              "<div class=\"zq-plain\">Just text</div>");
}

TEST(MessageHTMLBody, HtmlIsSanitisedAndReducedWhenEmbedded) {
    ParsedMessage m;
    m.htmlBody =
        "<html><head><title>T</title><style>p{}</style></head><BODY class=\"x\"><header>H</header>"
        "<p onclick=\"e()\">Hi</p><script>x()</script></body></html>";
    // Even a full document loses its title along with the script and the onclick, while the style
    // element survives and BODY comes out in lower case.
    EXPECT_EQ(
        MessageHTML::body(m, false),
        "<html><head><style>p{}</style></head><body class=\"x\"><header>H</header><p>Hi</p></body></html>");
    // Embedding removes the head with its style, and the body tags, but must not mistake the
    // header element for a head.
    EXPECT_EQ(MessageHTML::body(m, true), "<header>H</header><p>Hi</p>");

    // Given HTML stands in for the message's own, unsanitised, and is still reduced.
    const std::string shielded = "<body><p onclick=\"kept()\">Shown</p><title>x</title></body>";
    EXPECT_EQ(MessageHTML::body(m, true, shielded), "<p onclick=\"kept()\">Shown</p>");
    // Without embedding, the given HTML comes back byte for byte, title and onclick included.
    EXPECT_EQ(MessageHTML::body(m, false, shielded), shielded);
    // An empty given HTML does not count.
    EXPECT_EQ(MessageHTML::body(m, true, std::string()), "<header>H</header><p>Hi</p>");
}

TEST(MessageHTMLRemoveTags, RemovesOnlyWholeTagNames) {
    // The name matches in any case but must end where the tag's name ends, so "head" does not hit
    // "<header>". The closing tag stays, because "/head" counts as a different name.
    EXPECT_EQ(MessageHTML::removeTags("<HEAD lang=x><header>a</header></head>", "head"),
              "<header>a</header></head>");
    EXPECT_EQ(MessageHTML::removeTags("<body>a</BODY>b</body >", "/body"), "<body>ab");
    // A slash or a line break also ends the name. The last "<body" has no ">" and is kept.
    EXPECT_EQ(MessageHTML::removeTags("<body/><body\n>x<body", "body"), "x<body");
    EXPECT_EQ(MessageHTML::removeTags("a<body class=x", "body"),
              "a<body class=x");  // unterminated: left as is
    EXPECT_EQ(MessageHTML::removeTags("<bodyx><body>", "body"), "<bodyx>");
}

TEST(MessageHTMLLinkify, FindsWebAddresses) {
    struct Case {
        const char* escaped;
        const char* expected;
    };
    // Entities decide where an address stops: &lt;, &gt; and &quot; end it, but &amp; is part of
    // it. Trailing punctuation such as ")." or "?!?" is left outside the link. The last case ends
    // at the bytes E2 80 83, a Unicode space, while the two bytes of "é" remain in the address.
    const Case cases[] = {
        {"(see http://a.example/x).", "(see <a href=\"http://a.example/x\">http://a.example/x</a>)."},
        {"HTTPS://A.EXAMPLE/Path", "<a href=\"HTTPS://A.EXAMPLE/Path\">HTTPS://A.EXAMPLE/Path</a>"},
        {"the http protocol, https:/x and httpd", "the http protocol, https:/x and httpd"},
        {"&lt;https://a.example/&gt; next",
         "&lt;<a href=\"https://a.example/\">https://a.example/</a>&gt; next"},
        {"&quot;http://q.example&quot;", "&quot;<a href=\"http://q.example\">http://q.example</a>&quot;"},
        {"http://a.example/?a&amp;b\thttp://b",
         "<a href=\"http://a.example/?a&amp;b\">http://a.example/?a&amp;b</a>"
         "\t<a href=\"http://b\">http://b</a>"},
        {"go http://x.example/?!?", "go <a href=\"http://x.example/\">http://x.example/</a>?!?"},
        {"http://", "<a href=\"http://\">http://</a>"},
        {"http://a.example/caf\xC3\xA9\xE2\x80\x83more",
         "<a href=\"http://a.example/caf\xC3\xA9\">"
         "http://a.example/caf\xC3\xA9</a>\xE2\x80\x83more"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageHTML::linkify(c.escaped), c.expected) << c.escaped;
}

TEST(MessageHTMLEntry, InitialsAndValueSemantics) {
    struct Case {
        const char* name;
        const char* initials;
    };
    // Initials come from the first two words that start with a letter, so "Ann B. Lee" gives "AB",
    // not "AL", and "42 Widgets" gives "W". An email address yields one letter, although its local
    // part has a dot.
    const Case cases[] = {
        {"ann lee", "AL"},
        {"Ann", "A"},
        {"ann.lee@example.com", "A"},
        {"42 Widgets", "W"},
        {"  émile  zola ", "ÉZ"},
        {"123 -- 456", ""},
        {"", ""},
        {"john_smith", "JS"},
        {"Ann B. Lee", "AB"},
        {"Анна Ли", "АЛ"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageHTML::Entry::initialsFor(c.name), c.initials) << c.name;

    MessageHTML::Entry a;
    a.sender = "Ann";
    a.initials = "A";
    MessageHTML::Entry b = a;
    EXPECT_EQ(std::hash<MessageHTML::Entry>{}(a), std::hash<MessageHTML::Entry>{}(b));
    // One differing field is enough to make entries unequal. The hashes are not compared here,
    // since unequal values may share one.
    b.ring = 0xFF0000;
    EXPECT_NE(a, b);
}

TEST(HTMLTextRemoteContent, DetectsNetworkLoads) {
    struct Case {
        const char* html;
        bool remote;
    };
    // An @import counts even with a relative name, and in a srcset a later candidate is enough.
    // Embedded data:, cid: parts and the target of a plain link load nothing by themselves.
    const Case cases[] = {
        {"<img src = \"//cdn.example/p.gif\">", true},
        {"<IMG SRC='https://x.example/a.png'>", true},
        {"<img src=http://x>", true},
        {"<video poster=\"https://x/p.jpg\">", true},
        {"<div style=\"background: url( 'https://x/bg.png')\">", true},
        {"<style>@import 'x.css';</style>", true},
        {"<img srcset=\"a.png 1x,https://x/b.png 2x\">", true},
        {"<img src=\"data:image/png;base64,AAAA\"><img src=\"cid:a@b\">", false},
        {"<a href=\"https://example.com\">link</a>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HTMLText::hasRemoteContent(c.html), c.remote) << c.html;
    EXPECT_EQ(HTMLText::escape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}
