// Round trips of seeded generated documents through the converters: document -> HTML ->
// document and document -> Markdown -> document give the document back; the HTML the writer
// produces parses as HTML5 without errors; the plain-text part keeps to 78 columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "Compose/MarkdownRenderer.h"
#include "Compose/RichCompose.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichMarkdownWriter.h"
#include "Compose/RichPlainText.h"
#include "Compose/tests/RichDocumentSamples.h"
#include "Support/Text.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

constexpr int kDocuments = 200;

// The quoted block's text is derived anew from its html when read back; the rest must be equal.
RichDocument withDerivedQuoteText(RichDocument document) {
    for (RichBlock& block : document.blocks)
        if (auto* quoted = std::get_if<QuotedOriginal>(&block.value)) quoted->text.clear();
    return document;
}

TEST(RichDocumentRoundTrip, HTMLGivesTheDocumentBack) {
    std::mt19937 random(20261217);
    for (int i = 0; i < kDocuments; ++i) {
        const RichDocument document = testing::richSampleDocument(random, 1 + random() % 30);
        const std::string html = RichCompose::htmlDocument(RichHTMLWriter::html(document));
        const RichDocument back = RichHTMLReader::document(RichCompose::stripDocumentWrapper(html));
        ASSERT_EQ(withDerivedQuoteText(back), withDerivedQuoteText(document)) << "document " << i << "\n"
                                                                              << html << "\n"
                                                                              << *encodeJson(back);
    }
}

TEST(RichDocumentRoundTrip, MarkdownGivesTheDocumentBack) {
    std::mt19937 random(4242);
    const testing::RichSampleOptions markdownForms{
        .images = false, .underlineAndSize = false, .codeWithStyles = false, .quotedOriginal = false};
    for (int i = 0; i < kDocuments; ++i) {
        const RichDocument document = testing::richSampleDocument(random, 1 + random() % 30, markdownForms);
        const std::string markdown = RichMarkdownWriter::markdown(document);
        ASSERT_EQ(MarkdownRenderer::document(markdown), document)
            << "document " << i << "\n"
            << markdown << "\n"
            << *encodeJson(MarkdownRenderer::document(markdown));
    }
}

TEST(RichDocumentRoundTrip, JSONGivesTheDocumentBack) {
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i) {
        const RichDocument document = testing::richSampleDocument(random, 1 + random() % 30);
        const auto json = encodeJson(document);
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(decodeJson<RichDocument>(*json), document);
    }
}

TEST(RichDocumentRoundTrip, WrittenHTMLParsesAsHTML5WithoutErrors) {
    testing::ScratchFolder folder;
    std::mt19937 random(99);
    // The Debian python3 that has python3-html5lib, whatever python3 comes first on the path.
    std::string command =
        "/usr/bin/python3 " CORVANE_FIXTURES_DIR "/../../CorvaneKit/Compose/tests/html5check.py";
    for (int i = 0; i < 40; ++i) {
        const RichDocument document = testing::richSampleDocument(random, 1 + random() % 40);
        const auto path = folder / ("doc" + std::to_string(i) + ".html");
        testing::writeText(path, "<!DOCTYPE html>" + RichCompose::bodyParts(document).html);
        command += " " + path.string();
    }
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(RichDocumentRoundTrip, PlainTextPartKeepsTo78Columns) {
    std::mt19937 random(31);
    for (int i = 0; i < kDocuments; ++i) {
        RichDocument document = testing::richSampleDocument(random, 1 + random() % 30);
        // Long paragraphs, and one unbreakable word longer than a line.
        RichParagraph longLine = RichParagraph::fromText(testing::richSampleText(random, 60));
        longLine.quoteLevel = random() % 3;
        longLine.list = RichListKind::numbered;
        document.blocks.insert(document.blocks.begin(), RichBlock(longLine));
        document.blocks.insert(document.blocks.begin(),
                               RichBlock(RichParagraph::fromText("see " + std::string(100, 'w'))));
        const std::string text = RichCompose::bodyParts(document).text;
        for (const std::string_view line : text::nonEmptyPieces(text, '\n')) {
            if (text::characterCount(line) <= 78) continue;
            // Only a line that holds a single unbreakable word (after its prefixes) may be longer.
            const std::string_view content = text::trimWhitespace(line);
            EXPECT_EQ(content.find(' ', content.find_first_not_of("> ")), std::string_view::npos)
                << "document " << i << ": " << line;
        }
    }
}

TEST(RichDocumentLimits, DeepNestingFromOutsideStaysBounded) {
    // A draft edited elsewhere with 100,000 nested quotes and lists: each paragraph is read at
    // most 64 levels deep, so the plain text grows with the input, not with its square.
    std::string html;
    for (int i = 0; i < 100000; ++i) html += "<blockquote><ul><li>x";
    const RichDocument document = RichHTMLReader::document(html);
    ASSERT_EQ(document.blocks.size(), 100000u);
    EXPECT_EQ(document.blocks.back().paragraph()->quoteLevel, RichParagraph::maxNesting);
    EXPECT_EQ(document.blocks.back().paragraph()->listLevel, RichParagraph::maxNesting);
    EXPECT_LT(RichPlainText::text(document).size(), 100000u * 400);
    EXPECT_LT(RichMarkdownWriter::markdown(document).size(), 100000u * 400);

    // A stored document with absurd levels writes as one 64 levels deep.
    RichParagraph deep = RichParagraph::fromText("x");
    deep.quoteLevel = std::int64_t{1} << 60;
    deep.list = RichListKind::bullet;
    deep.listLevel = std::int64_t{1} << 61;
    RichParagraph heading = RichParagraph::fromText("h");
    heading.style = RichParagraphStyle::heading(std::int64_t{1} << 62);
    const RichDocument stored{{RichBlock(deep), RichBlock(heading)}};
    std::string quotes, mdIndent;
    for (int i = 0; i < 64; ++i) {
        quotes += "> ";
        mdIndent += "  ";
    }
    EXPECT_EQ(RichPlainText::text(stored), quotes + std::string(64 * 3, ' ') + "\u2022 x\nh");
    EXPECT_EQ(RichMarkdownWriter::markdown(stored),
              quotes + mdIndent + "- x\n" + std::string(64, '#') + " h");
    const std::string written = RichHTMLWriter::html(stored);
    std::size_t opened = 0;
    for (std::size_t at = 0; (at = written.find("<blockquote", at)) != std::string::npos; ++at) ++opened;
    EXPECT_EQ(opened, 64u);
    EXPECT_NE(written.find("<h3>h</h3>"), std::string::npos);
}

}  // namespace
}  // namespace corvane
