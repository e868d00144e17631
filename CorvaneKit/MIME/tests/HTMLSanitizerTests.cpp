/*
 * Holds sanitize() to exact output for active, broken and ordinary markup, and holds
 * isDangerousURL() and isDangerousCSS() to their verdicts. Tables of input and expected output run
 * through expectAll(); the URL and CSS tests also ask the judging function directly and then put
 * the same value into markup, so that the two can't drift apart. Further tests check properties
 * instead of exact text: valid UTF-8, output that a second pass leaves alone, and bounded growth.
 * The last test fixes the rule list that blocks remote loads.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "MIME/HTMLSanitizer.h"
#include "MIME/RemoteContentRules.h"
#include "MIME/tests/HostileHTML.h"
#include "Support/Text.h"

using namespace corvane;

namespace {

struct Case {
    std::string_view input;
    std::string_view expected;
};

// A failure is reported at this line whichever table it came from, so the printed input is what
// identifies the case. EXPECT lets the remaining cases run.
void expectAll(std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(HTMLSanitizer::sanitize(c.input), c.expected) << c.input;
}

// For elements such as script, svg and iframe the content goes with the tags, and without an end
// tag everything up to the end of the input goes. In the noscript case the content ends at the
// first "</noscript>", although that stands inside a quoted title, as in a browser with scripting
// on. The img after it is therefore real markup and must lose its onerror; the leftover quote and
// ">" are text.
TEST(HTMLSanitizerTest, RemovesActiveElements) {
    expectAll({
        {"a<script>alert(1)</script>b<ScRiPt type=x>x()</SCRIPT >c", "abc"},
        {"a</script>b", "ab"},
        {"a<script>alert(1)", "a"},
        {"a<!-- comment -->b<!-- never closed <b>bold</b>", "ab"},
        {"a<svg/>b<svg><circle/></svg>c<math><mi>x</mi></math>d", "abcd"},
        {"a<plaintext>b<script>", "a"},
        {"<iframe src=x></iframe><object data=x></object><textarea><b></textarea>ok<embed src=x>gone", "ok"},
        {"<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>", "<img src=\"x\">\">"},
        {"<!DOCTYPE html><?xml version=\"1.0\"?><![CDATA[x]]>text", "text"},
        {"<base href=\"https://evil.example/\"><link rel=stylesheet href=x><meta http-equiv=refresh "
         "content=0>x",
         "x"},
        {"<title>T</title>body", "body"},
    });
}

// Tags are written anew rather than copied: names in lower case, values in double quotes,
// attributes of end tags dropped. A slash also separates attributes, so "src/onerror=alert(1)" is
// an src without a value followed by an event handler, and neither is kept. A tag cut off by the
// end of the input gets its closing quote and ">", since text placed after it would otherwise
// become part of the tag.
TEST(HTMLSanitizerTest, FiltersAttributes) {
    expectAll({
        {"<img src=\"a.png\" onerror=\"alert(1)\" ping=\"https://t.example\" attributionsrc alt=x>",
         "<img src=\"a.png\" alt=\"x\">"},
        {"<a href=\"https://example.com/\" ONCLICK=x>ok</a>", "<a href=\"https://example.com/\">ok</a>"},
        {"<p style=\"width: expression(alert(1))\" class=c>", "<p class=\"c\">"},
        {"<p style=\"color: red\">", "<p style=\"color: red\">"},
        {"<img src/onerror=alert(1) x\"y=1 data-ok=1>", "<img data-ok=\"1\">"},
        // Values are always double-quoted and escaped; "&" keeps its meaning.
        {"<a title='say \"hi\" <b>'>", "<a title=\"say &quot;hi&quot; &lt;b&gt;\">"},
        {"<a href=/path/to/x>", "<a href=\"/path/to/x\">"},
        {"<a href=\"?a=1&amp;b=2\">", "<a href=\"?a=1&amp;b=2\">"},
        {"<input disabled>", "<input disabled>"},
        {"<DIV CLASS=\"x\">y</DIV class=z>", "<div class=\"x\">y</div>"},
        {"<BR/>", "<br />"},
        // A browser reads an image start tag as img.
        {"<image src=https://t.example/p.gif width=1 height=1><IMAGE/>", "<img src=\"https://t.example/p.gif\" width=\"1\" height=\"1\"><img />"},
        {"<img src=x / alt=y>", "<img src=\"x\" alt=\"y\" />"},
        // Broken markup: unterminated value, tag at the end of the input.
        {"<a title=\"never closed", "<a title=\"never closed\">"},
        {"<b class=x", "<b class=\"x\">"},
        {"<b", "<b>"},
        {"a = <p = =x>", "a = <p x>"},
    });
}

// Apart from the "<!" and "<?" forms, "<" opens a tag only before a letter or before "/" and a
// letter. Otherwise it is escaped, so that it can't form a tag with whatever comes next; a ">" in
// text stays as it is.
TEST(HTMLSanitizerTest, StrayLessThanSignsBecomeText) {
    expectAll({
        {"1 < 2 and 3<4", "1 &lt; 2 and 3&lt;4"},
        {"a <  b </ c <>", "a &lt;  b &lt;/ c &lt;>"},
        {"</1>", "&lt;/1>"},
    });
}

TEST(HTMLSanitizerTest, NeutralisesDangerousURLs) {
    // The scheme is compared after decoding character references, dropping tabs and line breaks,
    // and skipping leading blanks and control characters. "&#106" needs no semicolon: the digits
    // end at "a", and 106 is "j". The hex form 6A does need one here, because the "a" that follows
    // is a hex digit too. Data URLs are judged by type: HTML, XHTML and SVG can carry script, PNG
    // can't.
    const std::string_view dangerous[] = {
        "javascript:alert(1)",
        "JAVASCRIPT:alert(1)",
        "jav&#x61;script:alert(1)",
        "java\tscript:alert(1)",
        " \x01javascript:alert(1)",
        "vbscript:msgbox",
        "livescript:x",
        "data:text/html;base64,PHNjcmlwdD4=",
        "data:application/xhtml+xml,x",
        "data:image/svg+xml,<svg onload=alert(1)>",
        // Encodings a browser resolves before it reads the scheme.
        "javascript&colon;alert(1)",
        "&#106avascript:alert(1)",
        "&#x6A;avascript:alert(1)",
        "&#0000000106;avascript:alert(1)",
        "java&Tab;script:alert(1)",
        "java&NewLine;script:alert(1)",
        "&#x6a&#x61&#x76&#x61&#x73&#x63&#x72&#x69&#x70&#x74&#x3a;alert(1)",
    };
    for (auto url : dangerous) {
        EXPECT_TRUE(HTMLSanitizer::isDangerousURL(url)) << url;
        const std::string html = "<a href=\"" + std::string(url) + "\">x</a>";
        // The attribute stays with "#" as its value, so the link remains a link that leads
        // nowhere.
        EXPECT_EQ(HTMLSanitizer::sanitize(html), "<a href=\"#\">x</a>") << url;
    }
    // Just the scheme at the start counts: "javascript:" in a query or after a slash is part of
    // the address.
    const std::string_view safe[] = {
        "https://example.com/?q=javascript:x",
        "data:image/png;base64,iVBORw0KGgo=",
        "cid:part1@example",
        "mailto:ann@example.com",
        "/relative/javascript:",
        "&amp;#106;avascript:x",  // decodes once to "&#106;…", which is text
    };
    for (auto url : safe) EXPECT_FALSE(HTMLSanitizer::isDangerousURL(url)) << url;
    expectAll({
        {"<img src=\"data:image/png;base64,AAAA\">", "<img src=\"data:image/png;base64,AAAA\">"},
        {"<form action=javascript:x><button formaction='vbscript:y'>",
         "<form action=\"#\"><button formaction=\"#\">"},
        // Only URL attributes are judged as URLs.
        {"<a title=\"javascript:x\">", "<a title=\"javascript:x\">"},
    });
}

// One bad candidate costs the whole attribute, since the browser chooses which one to load. A
// comma ends a candidate even without a space after it, as in "1x,data:", but not inside
// parentheses. An attribute that passes keeps its text, including the empty candidate in ",,".
TEST(HTMLSanitizerTest, ChecksEverySrcsetCandidate) {
    expectAll({
        {"<img srcset=\"a.png 1x, javascript:alert(1) 2x\">", "<img srcset=\"#\">"},
        {"<img srcset=\"a.png 1x,data:image/svg+xml;base64,PHN2Zz4= 2x\">", "<img srcset=\"#\">"},
        {"<img srcset=\"a.png 1x, &#106;avascript:alert(1) 2x\">", "<img srcset=\"#\">"},
        {"<img srcset=\"a.png 480w, b.png (x, y) 800w,, c.png,\">",
         "<img srcset=\"a.png 480w, b.png (x, y) 800w,, c.png,\">"},
        // A data URL's own comma doesn't split the candidate.
        {"<img srcset=\"data:image/png;base64,AAAA 1x, b.png 2x\">",
         "<img srcset=\"data:image/png;base64,AAAA 1x, b.png 2x\">"},
    });
}

TEST(HTMLSanitizerTest, JudgesCSSOnItsDecodedText) {
    const std::string_view dangerous[] = {
        "width: expression(alert(1))",
        "WIDTH: EXPRESSION(alert(1))",
        "background: url(javascript:alert(1))",
        "-moz-binding: url(x.xml#y)",
        "behavior: url(x.htc)",
        // Encoded spellings.
        "width: e&#x78;pression(alert(1))",
        "width: \\65 xpression(alert(1))",
        "width: \\000065xpression(alert(1))",
        "width: ex\\pression(alert(1))",
        "width: expr/**/ession(alert(1))",
        "background: url(\\6a avascript:alert(1))",
        "background: url(&#106;avascript:alert(1))",
        "behavior&#58; url(x.htc)",
        "x: '/*'; width: e\\78pression(1)",
        // A url() pointing at script or active content, however "url(" is written.
        "background: url(vbscript:x)",
        "background: u\\72l( 'data:text/html,x' )",
        "background: &#117;rl('data:image/svg+xml,<svg onload=x>')",
    };
    for (auto css : dangerous) {
        EXPECT_TRUE(HTMLSanitizer::isDangerousCSS(css)) << css;
        const std::string html = "<p style=\"" + std::string(css) + "\">x</p>";
        // Unlike a URL, the style attribute goes entirely, even if just one declaration is bad.
        EXPECT_EQ(HTMLSanitizer::sanitize(html), "<p>x</p>") << css;
    }
    // An escape or a url() is no reason to refuse by itself; what it decodes to or points at
    // decides.
    const std::string_view safe[] = {
        "color: red; font-family: \"Helvetica\"",
        "background: url(https://example.com/bg.png)",
        "background: url('data:image/png;base64,AAAA')",
        "content: \"\\201C\"",
    };
    for (auto css : safe) EXPECT_FALSE(HTMLSanitizer::isDangerousCSS(css)) << css;

    // A style element loses its attributes, and a pattern from the list above removes it with its
    // content. An @import costs only its own rule, up to and including the semicolon, so the
    // blanks between two removed rules remain. Hex 69 is "i", which makes "@\\69mport" an @import,
    // while the same word inside a comment or a string is no rule and stays.
    expectAll({
        {"a<style type=\"text/css\" media=x>p { color: red }</style>b", "a<style>p { color: red }</style>b"},
        {"a<style>p { -moz-binding: url(x) }</style>b", "ab"},
        {"a<STYLE>p { width: e\\78pression(1) }</STYLE >b", "ab"},
        // Style is raw text: markup inside stays inside it.
        {"<style>p{}<script>x</script></style>", "<style>p{}<script>x</script></style>"},
        {"<style>p{}", "<style>p{}</style>"},
        {"a</style>b", "ab"},
        // A style sheet from elsewhere goes, as a link to one does, however its rule is spelled.
        {"<style>@import url(https://t.example/a.css) screen;p{color:red}</style>", "<style>p{color:red}</style>"},
        {"<style>@IMPORT 'https://t.example/a.css'; @\\69mport \"b.css\";\np{}</style>", "<style> \np{}</style>"},
        {"<style>/* @import 'a.css'; */ p{content:'@import'}</style>", "<style>/* @import 'a.css'; */ p{content:'@import'}</style>"},
    });
}

// The CSS check skips blocks of plain style text: a pattern must be found wherever it starts
// (block edges, the very start and end), in any letter case, and near misses must stay safe.
TEST(HTMLSanitizerTest, FindsCSSPatternsAtEveryPositionInAnyCase) {
    // The filler holds none of the patterns. It is 62 bytes long, so the loop below tries 63
    // places, including before the first byte and after the last, and a pattern gets to straddle
    // block edges at many different offsets.
    const std::string filler = "padding-top:9px;color:#202020;font-size:16px;line-height:150%;";
    const std::string_view dangerous[] = {"expression(", "JavaScript:", "-MOZ-binding", "BeHaViOr:",
                                          "url(javascript:x)", "URL( 'vbscript:x')"};
    // Each is off by a blank before "(" or ":", by one letter, or by a harmless target. In CSS a
    // function's name must touch its parenthesis, so "expression (" calls nothing.
    const std::string_view safe[] = {"expression (", "javascript :", "-moz-bind1ng", "behavio:", "url (vbscript:x)",
                                     "url(https://a.example/x.png)"};
    for (std::size_t at = 0; at <= filler.size(); ++at) {
        for (auto pattern : dangerous) {
            const std::string css = filler.substr(0, at) + std::string(pattern) + filler.substr(at);
            EXPECT_TRUE(HTMLSanitizer::isDangerousCSS(css)) << css;
        }
        for (auto pattern : safe) {
            const std::string css = filler.substr(0, at) + std::string(pattern) + filler.substr(at);
            EXPECT_FALSE(HTMLSanitizer::isDangerousCSS(css)) << css;
        }
    }
}

TEST(HTMLSanitizerTest, RepairsInvalidUTF8) {
    // E9 announces a three-byte sequence, but a space follows. Only the bad byte becomes U+FFFD;
    // the space and the tag after it must not be swallowed.
    const std::string out = HTMLSanitizer::sanitize("caf\xE9 <b>\xFF</b>");
    EXPECT_TRUE(text::isValidUtf8(out));
    EXPECT_EQ(out, "caf\uFFFD <b>\uFFFD</b>");
}

// Whatever the input, the output is a fixed point: sanitising it again finds nothing to drop
// or rewrite. Random soups of the scanner's own syntax probe the corners.
TEST(HTMLSanitizerTest, OutputIsAFixedPointOnRandomMarkup) {
    // The pieces are smaller than tags, so chance joins them into comments, half-open tags and
    // encoded schemes. The danger is that removing one thing joins its neighbours: if the first
    // "<" of "<<!-- -->img" were left bare, dropping the comment would create "<img", and a second
    // pass would see a tag that the first did not.
    const std::string_view pieces[] = {
        "<",      ">",     "/",    "=",           "\"",        "'",       " ",      "\t",          "\n",
        "!",      "?",     "-",    "--",          "<!--",      "-->",     "a",      "img",         "script",
        "style",  "svg",   "math", "title",       "plaintext", "on",      "onload", "src",         "href",
        "srcset", "style", "x:y",  "javascript:", "&#106;",    "&colon;", "\\65 ",  "expression(", "url(",
        "cid:",   ",",     "1x",   "\u00E9",      "&",         ";",
    };
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string html;
        for (int k = length(random); k > 0; --k) html += pieces[pick(random)];
        const std::string once = HTMLSanitizer::sanitize(html);
        ASSERT_EQ(HTMLSanitizer::sanitize(once), once) << "input: " << html;
    }
}

// The time these take is measured by bench_mime_hostile.
TEST(HTMLSanitizerTest, HostileInputsStayBoundedInSize) {
    const std::size_t big = 4 * 1024 * 1024;
    const std::vector<std::string> cases = corvane::testing::hostileHTML(big);
    for (const auto& input : cases) {
        const std::string out = HTMLSanitizer::sanitize(input);
        // A stray "<" grows from one byte to the four of "&lt;", so input made of nothing else
        // reaches the factor of 4. The 16 leaves room for an added ending such as "</style>",
        // which matters for short input.
        EXPECT_LE(out.size(), input.size() * 4 + 16) << input.substr(0, 40);
    }
}

// The JSON is compared as text, so a changed blank or rule order fails even if the meaning is the
// same. The "s?" lets one rule cover the plain and the TLS form of a scheme; cid: and data: URLs
// match no rule and are left alone.
TEST(RemoteContentRulesTest, IsTheCompactBlockList) {
    EXPECT_EQ(RemoteContentRules::identifier, "app.tandrel.corvane.block-remote-v1");
    EXPECT_EQ(RemoteContentRules::json(),
              R"([{"trigger":{"url-filter":"^https?:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^wss?:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^ftps?:"},"action":{"type":"block"}}])");
}

}  // namespace
