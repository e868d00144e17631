/*
 * Builds rich documents by hand and compares the Markdown written from them with exact strings,
 * then takes the opposite direction and checks that escaped plain text survives a round trip. In
 * the round trip a line goes through RichMarkdownWriter::literal, is parsed by
 * MarkdownRenderer::document and is read back by RichPlainText::text, so a change in one of the
 * three can fail the test. The block and inline tests use the writer alone. No state is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "Compose/MarkdownRenderer.h"
#include "Compose/RichDocument.h"
#include "Compose/RichMarkdownWriter.h"
#include "Compose/RichPlainText.h"

namespace corvane {
namespace {

// The defaults describe an unlisted, unquoted body paragraph, so a case names just what it varies.
// Passing {} for the style gives a value-initialized RichParagraphStyle instead of this default
// argument, and the list cases expect that to write as ordinary text.
RichParagraph paragraph(std::string text, RichParagraphStyle style = RichParagraphStyle::body(),
                        std::optional<RichListKind> list = {}, std::int64_t listLevel = 0,
                        std::int64_t quote = 0) {
    RichParagraph p = RichParagraph::fromText(text);
    p.style = style;
    p.list = list;
    p.listLevel = listLevel;
    p.quoteLevel = quote;
    return p;
}

std::string markdown(std::vector<RichBlock> blocks) {
    return RichMarkdownWriter::markdown(RichDocument{std::move(blocks)});
}

TEST(RichMarkdownWriter, BlocksAndNumbering) {
    using K = RichListKind;
    const auto code = RichParagraphStyle::codeBlock();
    EXPECT_EQ(markdown({}), "");
    // Newlines separate blocks and none follows the last one. Three paragraphs therefore give two
    // newlines, and the empty third shows up as the trailing one.
    EXPECT_EQ(markdown({paragraph("a"), paragraph("b"), RichParagraph()}), "a\nb\n");
    EXPECT_EQ(markdown({paragraph("Title", RichParagraphStyle::heading(2))}), "## Title");
    // Level 0 writes zero # signs but keeps the space that follows them.
    EXPECT_EQ(markdown({paragraph("T", RichParagraphStyle::heading(0))}), " T");
    // A list marker wins over a heading: the paragraph is written as an item and its # signs are
    // dropped.
    EXPECT_EQ(markdown({paragraph("T", RichParagraphStyle::heading(2), K::bullet)}), "- T");
    EXPECT_EQ(markdown({paragraph("a", {}, K::bullet), paragraph("b", {}, K::bullet, 1),
                        paragraph("c", {}, K::bullet)}),
              "- a\n  - b\n- c");
    // A deeper item has its own count and leaves the outer one alone, so b continues at 2 after
    // the nested x.
    EXPECT_EQ(markdown({paragraph("a", {}, K::numbered), paragraph("x", {}, K::numbered, 1),
                        paragraph("b", {}, K::numbered)}),
              "1. a\n  1. x\n2. b");
    // A body paragraph at the outer level ends the list, so b starts again at 1.
    EXPECT_EQ(markdown({paragraph("a", {}, K::numbered), paragraph("p"), paragraph("b", {}, K::numbered)}),
              "1. a\np\n1. b");
    // Unlike a body paragraph, a code block between two items keeps the count going, and b becomes
    // 2.
    EXPECT_EQ(
        markdown({paragraph("a", {}, K::numbered), paragraph("c", code), paragraph("b", {}, K::numbered)}),
        "1. a\n```\nc\n```\n2. b");
    // An empty quoted line is written without a space after its last >. The empty bullet at quote
    // level 2 shows no marker at all, whereas the unquoted one in the next case keeps "- ".
    EXPECT_EQ(markdown({paragraph("x", {}, {}, 0, 1), paragraph("", {}, {}, 0, 1),
                        paragraph("", {}, K::bullet, 0, 2)}),
              "> x\n>\n> >");
    EXPECT_EQ(markdown({paragraph("", {}, K::bullet)}), "- ");
    // Neighbouring code paragraphs share one pair of fences. The closing fence is written when a
    // paragraph of another style follows or the document ends.
    EXPECT_EQ(markdown({paragraph("x", code), paragraph("y", code), paragraph("z")}), "```\nx\ny\n```\nz");
    EXPECT_EQ(markdown({paragraph("x", code, {}, 0, 1)}), "> ```\n> x\n```");
    EXPECT_EQ(markdown({paragraph("x", code, {}, 0, 1), paragraph("y", code)}), "> ```\n> x\ny\n```");
    // Text inside a fence is literal in Markdown, so a backslash added before the * would show.
    EXPECT_EQ(markdown({paragraph("a*b", code)}), "```\na*b\n```");
    // The blank line in the original checks that its quote prefix is a bare >. The header line
    // stays outside the quote.
    const QuotedOriginal reply{QuotedOriginal::Kind::reply, "On x, A wrote:", "", "q\n\nr"};
    EXPECT_EQ(markdown({paragraph("c", code), paragraph("me"), reply}),
              "```\nc\n```\nme\nOn x, A wrote:\n> q\n>\n> r");
}

TEST(RichMarkdownWriter, InlineRuns) {
    RichRun siteLink = RichRun::textRun("site", true);
    siteLink.link = "example.com";
    RichRun rejected = RichRun::textRun("x");
    // This scheme is refused: the run keeps its text and loses the link.
    rejected.link = "javascript:alert(1)";
    const struct {
        RichRun run;
        std::string expected;
    } cases[] = {
        {RichRun::textRun("word", true, true), "**_word_**"},
        {RichRun::textRun("word", true, true, false, true), "**_~~word~~_**"},
        {RichRun::textRun("word ", true), "**word** "},
        {RichRun::textRun("   ", true), "   "},
        {RichRun::textRun("a*b", true, false, false, false, true), "`a*b`"},
        {RichRun::textRun("a*b_c"), "a\\*b\\_c"},
        {RichRun::textRun("\\"), "\\\\"},
        {RichRun::textRun("`~[]#+-.!"), "\\`\\~\\[\\]#+-.!"},
        {siteLink, "[**site**](https://example.com)"},
        {rejected, "x"},
        {RichRun::imageRun(RichImage{"i", {}, {}, "logo"}), "[logo]"},
        {RichRun::imageRun(RichImage{"i", {}, {}, ""}), ""},
        {RichRun::textRun("u", false, false, true, false, false, {}, RichTextSize::huge), "u"},
        {RichRun::textRun(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichMarkdownWriter::inlineMarkdown(c.run), c.expected) << c.expected;
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Plain text given to a Markdown body reads back as itself: no emphasis, code, link, quote,
// heading or list, and no backslash left showing.
TEST(RichMarkdownWriterLiteral, TextReadsBackAsItselfUnformatted) {
    const std::string lines[] = {
        "*bold* and **strong** and _under_ and ~~gone~~ and `code`",
        "[a label](target) and <b>tags</b> and <not@an.autolink>",
        "> not a quote",
        "   >> nor this",
        "# not a heading",
        "###### nor this",
        "- not an item",
        "+ nor this",
        "* nor this",
        "  1. nor a number",
        "12) nor this",
        "```",
        "-- ",
        "--",
        "a back\\slash \\* and a trailing \\",
        "2026 was a year. 3.5 apples",
        "",
        "  ",
    };
    for (const std::string& line : lines) {
        const std::string source = RichMarkdownWriter::literal(line);
        const RichDocument read = MarkdownRenderer::document(source);
        // The two checks catch different failures: isPlain() notices formatting that was read from
        // the line, and the text comparison notices lost characters or a backslash left showing.
        EXPECT_TRUE(read.isPlain()) << line << " -> " << source;
        EXPECT_EQ(RichPlainText::text(read), line) << source;
    }
    // Lines stay lines, and a fence on one line doesn't turn the next into code.
    std::string all;
    // The separator is added once the string has content, which works because the first line isn't
    // empty. An empty first entry would lose its newline here.
    for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
    const RichDocument whole = MarkdownRenderer::document(RichMarkdownWriter::literal(all));
    EXPECT_TRUE(whole.isPlain());
    EXPECT_EQ(RichPlainText::text(whole), all);
    // A web address keeps its text (it may read as a link, as it would in any mail).
    const std::string address = "see [https://example.test/a_b](x) or <https://example.test>";
    // There is no isPlain() check here, since a link read from the address is acceptable.
    EXPECT_EQ(RichPlainText::text(MarkdownRenderer::document(RichMarkdownWriter::literal(address))), address);
    // Ordinary text is left as written.
    EXPECT_EQ(RichMarkdownWriter::literal("See you at 5, Bo.\nThanks!"), "See you at 5, Bo.\nThanks!");
}

}  // namespace
}  // namespace corvane
