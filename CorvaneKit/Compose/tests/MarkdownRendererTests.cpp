#include <gtest/gtest.h>

#include <string>

#include "Compose/MarkdownRenderer.h"
#include "Compose/MarkdownShortcuts.h"
#include "Compose/RichDocument.h"
#include "Compose/tests/RichDocumentSummary.h"

namespace corvane {
namespace {

std::string read(const std::string& markdown) {
    return testing::summary(MarkdownRenderer::document(markdown));
}

std::string inlineRuns(const std::string& line) {
    std::string out;
    for (const RichRun& run : MarkdownRenderer::runs(line))
        out += (out.empty() ? "" : " ") + testing::summary(run);
    return out;
}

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
    };
    for (const auto& c : cases) EXPECT_EQ(inlineRuns(c.line), c.expected) << c.line;
}

TEST(MarkdownRenderer, RenderGivesBothBodies) {
    const std::string source = "# Hi\n" + std::string(50, 'a') + " " + std::string(50, 'b');
    const MarkdownRenderer::Rendered rendered = MarkdownRenderer::render(source);
    EXPECT_EQ(rendered.text, "# Hi\n" + std::string(50, 'a') + "\n" + std::string(50, 'b'));
    EXPECT_EQ(rendered.html, "<html><body><h1>Hi</h1><div>" + std::string(50, 'a') + " " +
                                 std::string(50, 'b') + "</div></body></html>");
}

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
