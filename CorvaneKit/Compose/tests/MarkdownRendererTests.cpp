/*
 * Feeds Markdown to the renderer and the typing shortcuts and compares what comes back with tables
 * of expected results. Most parsed results pass through testing::summary, which turns blocks and
 * runs into one short string, so a case is a pair of strings and a change in that notation breaks
 * the tables as surely as a change in parsing. Other tests count the work done instead of timing
 * it, compare link targets with RichLink::normalized, and nest links very deep. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/MarkdownRenderer.h"
#include "Compose/MarkdownShortcuts.h"
#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "Compose/tests/RichDocumentSummary.h"
#include "MIME/tests/HostileHTML.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane {
namespace {

// Goes through the block-level entry point, so line markers such as "# " and "> " count here;
// blocks come back joined by " / ".
std::string read(const std::string& markdown) {
    return testing::summary(MarkdownRenderer::document(markdown));
}

using testing::repeated;

// Skips block parsing: a leading "* " or "#" is ordinary text to runs(). Summaries are joined by
// one space, and a line that yields no runs gives an empty string.
std::string inlineRuns(const std::string& line) {
    std::string out;
    for (const RichRun& run : MarkdownRenderer::runs(line))
        out += (out.empty() ? "" : " ") + testing::summary(run);
    return out;
}

// In the summaries the number after ul or ol is the list level, two leading spaces to a level: "
// - word" gives ul1 and twelve spaces give ul6. The cases pin the limits of each marker: four "#"
// still read as a heading, shown as h3, but seven are text; "12)" opens a list but "1234." does
// not; three spaces may stand before ">" but four may not. A fence opened inside a quote is closed
// by a bare "```", and the line after it is outside the quote.
TEST(MarkdownRenderer, Lines) {
    const struct {
        const char* markdown;
        const char* expected;
    } cases[] = {
        {"", "[div]"},
        {"a\r\n\r\nb", "[div] \"a\" / [div] / [div] \"b\""},
        {"# Word", "[h1] \"Word\""},
        {"#### Word", "[h3] \"Word\""},
        {"#Word", "[div] \"#Word\""},
        {"####### Word", "[div] \"####### Word\""},
        {"  - word", "[div ul1] \"word\""},
        {"12) word", "[div ol0] \"word\""},
        {"1234. word", "[div] \"1234. word\""},
        {"-word", "[div] \"-word\""},
        {"\u2022 word", "[div ul0] \"word\""},
        {"            - deep", "[div ul6] \"deep\""},
        {"> > word", "[div >2] \"word\""},
        {">>word", "[div >2] \"word\""},
        {"   > three", "[div >1] \"three\""},
        {"    > four", "[div] \"    > four\""},
        {">", "[div >1]"},
        {"> -- ", "[div] \"-- \""},
        {"--", "[div] \"-- \""},
        {"```\n  *a*  \n```", "[code] \"  *a*  \""},
        {"```swift\nx", "[code] \"x\""},
        {"> ```\n> x\n```\ny", "[code >1] \"x\" / [div] \"y\""},
        {"- ", "[div ul0]"},
        {"  lead", "[div] \"  lead\""},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.markdown), c.expected) << c.markdown;
}

// A run reads as its quoted text, then ":" with style letters (b, i, s, c), then "@" and the link
// target. Styles add up through nesting: "*a **b** c*" splits into three runs, i, bi and i.
// Openers take two stars before one, so "***a***" is bold "*a" with a star left over. With nested
// links the inner target wins for its own text, and the outer one covers the text on both sides.
// Markers that find no partner stay in the text as typed.
TEST(MarkdownRenderer, InlineMarkdown) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"**bold** plain *it*", "\"bold\":b \" plain \" \"it\":i"},
        {"snake_case_name", "\"snake_case_name\""},
        {"2*3*4", "\"2*3*4\""},
        {"a**bold**", "\"a\" \"bold\":b"},
        {"~~gone~~", "\"gone\":s"},
        {"__strong__ _em_", "\"strong\":b \" \" \"em\":i"},
        {"**never closed", "\"**never closed\""},
        {"* not", "\"* not\""},
        {"`a*b*c`", "\"a*b*c\":c"},
        {"``", "\"``\""},
        {"\\*x\\* \\q", "\"*x* \\q\""},
        {"[**site**](example.com)", "\"site\":b@https://example.com"},
        {"[label] (example.com)", "\"[label] (example.com)\""},
        {"[x](javascript:alert(1))", "\"[x](javascript:alert(1))\""},
        {"[](example.com)", ""},
        {"see https://example.com/a.", "\"see \" \"https://example.com/a\":@https://example.com/a \".\""},
        {"xhttps://example.com", "\"xhttps://example.com\""},
        {"http://a", "\"http://a\""},
        {"<mailto:ann@example.com>", "\"ann@example.com\":@mailto:ann@example.com"},
        {"<MAILTO:ann@example.com>", "\"MAILTO:ann@example.com\":@MAILTO:ann@example.com"},
        {"<b>", "\"<b>\""},
        {"**[in](https://a.example) out**", "\"in\":b@https://a.example \" out\":b"},
        {"[https://a.example](https://b.example)", "\"https://a.example\":@https://b.example"},
        {"*a **b** c*", "\"a \":i \"b\":bi \" c\":i"},
        {"**_~~all~~_**", "\"all\":bis"},
        {"\u0645\u0631\u062D\u0628\u0627 **\u05E9\u05DC\u05D5\u05DD**",
         "\"\u0645\u0631\u062D\u0628\u0627 \" \"\u05E9\u05DC\u05D5\u05DD\":b"},
        // The finer points: a backslash escapes the next character unless escaped itself, a
        // single star steps over a double one, a span may close right at the end of the span
        // around it, brackets nest inside labels, and the link rule refuses white space inside,
        // a host that starts or ends with a dot, and other schemes.
        {"\\\\*a*", "\"\\\" \"a\":i"},
        {"\\*a*", "\"*a*\""},
        {"*a\\*", "\"*a*\""},
        {"*a\\\\*", "\"a\\\":i"},
        {"**a\\**", "\"*\" \"a*\":i"},
        {"*\\\\\\*a*", "\"\\*a\":i"},
        {"\\\\\\\\**b**", "\"\\\\\" \"b\":b"},
        {"*a**b*", "\"a**b\":i"},
        {"*a***", "\"a**\":i"},
        {"***a***", "\"*a\":b \"*\""},
        {"*a ***b* c*", "\"a **\":i \"b* c*\""},
        {"**a*b**", "\"a*b\":b"},
        {"*a***b*", "\"a**\":i \"b*\""},
        {"*a****b*", "\"a****b\":i"},
        {"**x *y**z*", "\"x *y\":b \"z*\""},
        {"_a __b_ c__", "\"a __b\":i \" c__\""},
        {"~~a *b~~ c*", "\"a *b\":s \" c*\""},
        {"*a _b* c_", "\"a _b\":i \" c_\""},
        {"[*a](x.co)*", "\"*a\":@https://x.co \"*\""},
        {"*[a*](x.co)", "\"[a\":i \"](x.co)\""},
        {"**a **b **c", "\"**a **b **c\""},
        {"_a _b _c", "\"_a _b _c\""},
        {"~~a ~~ b", "\"~~a ~~ b\""},
        {"a_b_ c_d", "\"a_b_ c_d\""},
        {"__a__b", "\"a\":b \"b\""},
        {"_a_ b_", "\"a\":i \" b_\""},
        {"`a`b`c", "\"a\":c \"b`c\""},
        {"``a`", "\"`\" \"a\":c"},
        {"*`a*`*", "\"`a\":i \"`*\""},
        {"[a [b](x.co) c](y.co)", "\"a \":@https://y.co \"b\":@https://x.co \" c\":@https://y.co"},
        {"[a](x y.co)", "\"[a](x y.co)\""},
        {"[a]( x.co )", "\"a\":@https://x.co"},
        {"[a](\tx.co)", "\"a\":@https://x.co"},
        {"[\\]](x.co)", "\"]\":@https://x.co"},
        {"[a\\](x.co)](y.co)", "\"a](x.co)\":@https://y.co"},
        {"[[a](x.co)](y.co)", "\"a\":@https://x.co"},
        {"[a](b@c.de)", "\"a\":@mailto:b@c.de"},
        {"[a](.x.co)", "\"[a](.x.co)\""},
        {"[a](x.co.)", "\"[a](x.co.)\""},
        {"[a](x:y)", "\"[a](x:y)\""},
        {"[a](x.co:8080/p)", "\"a\":@https://x.co:8080/p"},
        {"[a](x.co/(b)", "\"a\":@https://x.co/(b"},
        {"[a] [b](x.co)", "\"[a] \" \"b\":@https://x.co"},
        {"[a](tel:)", "\"[a](tel:)\""},
        {"[a](TEL:1)", "\"a\":@TEL:1"},
        {"[a](//x.co)", "\"a\":@https:////x.co"},
        {"[a](///)", "\"[a](///)\""},
        {"[a](x.co/.y)", "\"a\":@https://x.co/.y"},
        {"[a](http://)", "\"[a](http://)\""},
        {"[a](x.y:z)", "\"a\":@https://x.y:z"},
        {"[a](:x.co)", "\"[a](:x.co)\""},
        {"[a](.x@y.co)", "\"a\":@mailto:.x@y.co"},
        {"[a](x@y)", "\"[a](x@y)\""},
        {"<http://a b>", "\"<http://a b>\""},
        {"<http://a >", "\"http://a \":@http://a"},
        {"<https://>", "\"<https://>\""},
        {"<HTTPS://A.CO>", "\"HTTPS://A.CO\":@HTTPS://A.CO"},
        {"<<http://a>", "\"<\" \"http://a\":@http://a"},
        {"<http://a<b>", "\"http://a<b\":@http://a<b"},
        {"<http://a\u3000>", "\"http://a\u3000\":@http://a"},
        {"http://a.co/x).", "\"http://a.co/x\":@http://a.co/x \").\""},
        {"(http://a.co/x)", "\"(\" \"http://a.co/x\":@http://a.co/x \")\""},
        {"http://a.co\u0600 b", "\"http://a.co\u0600 b\""},  // a space joined to the scalar before it
        {"https://a", "\"https://a\":@https://a"},
        {"HTTP://A.CO", "\"HTTP://A.CO\""},
        {"http://a.co>b", "\"http://a.co\":@http://a.co \">b\""},
        {"*http://a.co*", "\"http://a.co\":i@http://a.co"},
        {"http://a.co/*x*", "\"http://a.co/*x*\":@http://a.co/*x*"},
        {"* \u0301a*", "\" \u0301a\":i"},
        {"\u0600 **a**", "\"\u0600 \" \"a\":b"},
        {"*a\xFF*", "\"a\xFF\":i"},
        {"[a](x\xFF.co)", "\"a\":@https://x\xFF.co"},
        {"**a\u2028b**", "\"a\u2028b\":b"},
    };
    for (const auto& c : cases) EXPECT_EQ(inlineRuns(c.line), c.expected) << c.line;
}

// The renderer's work on one line, in characters and bytes looked at.
std::size_t workFor(const std::string& line) {
    // The counter has to exist before runs() is called, since it is that call's work which is read
    // from it. The runs themselves are thrown away.
    ScanWork::Counting counting;
    (void)MarkdownRenderer::runs(line);
    return counting.bytes();
}

// Counted work does not vary with the load or speed of the machine, so fixed limits can be tight.
// Two limits are needed: the growth ratio shows that the work is linear, while the cost per byte
// catches a parser that is linear but rereads the line many times.
TEST(MarkdownRenderer, UnclosedAndNestedMarkersCostWorkInProportionToTheLine) {
    // Openers that never close (each used to search the rest of the line), escapes and star runs
    // along the way, refused link targets and bare links, and spans nested ever deeper.
    const std::vector<std::string_view> units = {
        "**a ", "*a ", "_a ", "__a ", "~~a ", "*a **b ", "\\*a *", "**a\\*", "`a ", "[a ", "[a](", "[a](b ",
        "[a](.x", "[a](x:y.", "[a](.x@", "[a](x@y.", "<a ", "<http://a b", "http://a\u0600 ",
        "(http://a.co/x)..."};
    for (const std::string_view unit : units) {
        // A ")" at the end closes every link target at once.
        const std::size_t small = workFor(repeated(unit, 1000) + ")");
        const std::size_t large = workFor(repeated(unit, 8000) + ")");
        // For "**a " the large line has 4 * 8000 = 32,000 bytes, so the limit of 16 allows just
        // under 512,000 units of work. The single ")" at the end is left out of the division.
        const double perByte = static_cast<double>(large) / static_cast<double>(unit.size() * 8000);
        EXPECT_LT(perByte, 16.0) << unit;
        // The line grows eightfold, so linear work gives a ratio near 8 and quadratic work one
        // near 64.
        EXPECT_LT(static_cast<double>(large) / static_cast<double>(small), 9.0) << unit;
    }
    // A depth of 2 gives "[[a](x.co)](x.co)". Each level adds 8 bytes, so the two depths compared
    // below also differ about eightfold in length.
    const auto nested = [](std::size_t depth) {
        return repeated("[", depth) + "a" + repeated("](x.co)", depth);
    };
    EXPECT_LT(static_cast<double>(workFor(nested(8000))) / static_cast<double>(workFor(nested(1000))), 9.0);
}

TEST(MarkdownRenderer, LinkTargetsFollowTheLinkRule) {
    // The renderer tells the link rule's refusals from tables of its own; whatever the target,
    // it must take exactly what the rule takes, as the rule gives it.
    const std::vector<std::string_view> pieces = {
        "@", "@", ".", ".", "x", "y", "/", ":", "<", ">", " ", "\t", "\u3000", "\u00A0", "\x01", "\x7F",
        "\u0080", "\u0085", "\u2028", "\u2029", "\u0600", "\u0301", "@\u0301", "\xFF", "\xE2\x82", "\xC2",
        "mailto:", "MAILTO:", "tel:", "http://", "HTTPS://", "a.b", "x@y.z",
    };
    // The standard fixes the sequence of mt19937 for a seed, so a failing target comes up again on
    // the next run. Taking remainders keeps that true across standard libraries, which a std
    // distribution would not.
    std::mt19937 random(36);
    for (int round = 0; round < 20000; ++round) {
        std::string target;
        // Joins 0 to 8 pieces, so the empty target is tried too. No piece holds a bracket or a
        // backslash; the ")" added below is therefore the one that ends the target.
        for (std::size_t k = random() % 9; k > 0; --k) target += pieces[random() % pieces.size()];
        // Spaces around the target keep its first and last characters from joining the brackets.
        const std::vector<RichRun> runs = MarkdownRenderer::runs("[a]( " + target + " )");
        // Calling front() on an empty vector is undefined, so the test must stop here.
        ASSERT_FALSE(runs.empty()) << target;
        // Looking at the first run is enough. If the target is taken, that run is the label "a"
        // with its link; if it is refused, the line stays text from "[" on and the first run has
        // no link, which must match a refusal by the rule.
        EXPECT_EQ(runs.front().link, RichLink::normalized(text::trimSpacesAndTabs(target))) << target;
    }
}

// A parser that called itself once per level could run out of stack here and crash the test binary
// instead of failing an expectation.
TEST(MarkdownRenderer, DeepNestingNeedsNoDeepStack) {
    // Links inside each other 100,000 deep: the innermost target holds.
    const std::size_t depth = 100000;
    EXPECT_EQ(inlineRuns(repeated("[", depth) + "a" + repeated("](x.co)", depth)), "\"a\":@https://x.co");
}

// The text body keeps the Markdown markers and is wrapped: the second line has 50 + 1 + 50 = 101
// characters, so its space turns into a line break. The HTML body drops the markers and keeps that
// line whole, space included.
TEST(MarkdownRenderer, RenderGivesBothBodies) {
    const std::string source = "# Hi\n" + std::string(50, 'a') + " " + std::string(50, 'b');
    const MarkdownRenderer::Rendered rendered = MarkdownRenderer::render(source);
    EXPECT_EQ(rendered.text, "# Hi\n" + std::string(50, 'a') + "\n" + std::string(50, 'b'));
    EXPECT_EQ(rendered.html, "<html><body><h1>Hi</h1><div>" + std::string(50, 'a') + " " +
                                 std::string(50, 'b') + "</div></body></html>");
}

// The text has to be the marker with its closing space and nothing else, so "-", " - " and "- x"
// give no block. Headings stop at three "#" and numbers at three digits, and the number itself is
// not kept: "3. " and "999) " give the same block.
TEST(MarkdownShortcuts, BlockMarkers) {
    using B = MarkdownShortcuts::Block;
    const struct {
        const char* text;
        std::optional<B> block;
    } cases[] = {
        {"## ", B::heading(2)},
        {"# ", B::heading(1)},
        {"### ", B::heading(3)},
        {"- ", B::list(RichListKind::bullet)},
        {"\u2022 ", B::list(RichListKind::bullet)},
        {"+ ", B::list(RichListKind::bullet)},
        {"> ", B::quote()},
        {"3. ", B::list(RichListKind::numbered)},
        {"999) ", B::list(RichListKind::numbered)},
        {"1000. ", std::nullopt},
        {"#### ", std::nullopt},
        {"-", std::nullopt},
        {" - ", std::nullopt},
        {"- x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkdownShortcuts::blockShortcut(c.text), c.block) << c.text;
}

TEST(MarkdownShortcuts, InlineMarkers) {
    using S = MarkdownShortcuts::InlineStyle;
    using M = MarkdownShortcuts::InlineMatch;
    const struct {
        const char* text;
        std::optional<M> match;
    } cases[] = {
        {"say **word**", M{8, "word", S::bold}},
        {"say *word*", M{6, "word", S::italic}},
        {"a**b*", std::nullopt},
        {"a_word_", std::nullopt},
        {"** word**", std::nullopt},
        {"run `code`", M{6, "code", S::code}},
        {"~~gone~~", M{8, "gone", S::strikethrough}},
        {"__b__", M{5, "b", S::bold}},
        {"x _it_", M{4, "it", S::italic}},
        {"**", std::nullopt},
        {"*\u00E9t\u00E9*", M{5, "\u00E9t\u00E9", S::italic}},
        {"*e\u0301*", M{3, "e\u0301", S::italic}},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkdownShortcuts::inlineMatch(c.text), c.match) << c.text;
}

}  // namespace
}  // namespace corvane
