/*
 * Writes rich mail bodies into a QTextDocument, reads them back and compares the result with what
 * went in. The document is the form the editor works on, so whatever doesn't survive the trip
 * would be lost from a message once edited. Reading needs more than the document: the quoted
 * original and the image map are passed in again, so that a quote can be recognised as untouched
 * and an image can get its data back. Tests that look at the document itself, or change it in
 * between, call write() and read() separately.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Compose/QuotedOriginal.h"
#include "Kit/tests/QtTestApp.h"
#include "Writing/qt/RichTextAttributes.h"
#include "Writing/qt/RichTextConversion.h"

namespace corvane {
namespace {

// Builds a paragraph of one unformatted run. Left out, the remaining arguments mean no list, the
// outermost list level and no quoting.
RichParagraph para(std::string text, std::optional<RichListKind> list = {}, std::int64_t level = 0,
                   std::int64_t quote = 0) {
    RichParagraph p = RichParagraph::fromText(text);
    p.list = list;
    p.listLevel = level;
    p.quoteLevel = quote;
    return p;
}

// The document lives just for this call, so the blocks returned stem from what was written into it
// and from the quote and images passed alongside.
std::vector<RichBlock> roundTrip(const std::vector<RichBlock>& blocks, const InlineImageMap& images = {},
                                 const std::optional<QuotedOriginal>& quoted = {}) {
    test::qtApp();
    QTextDocument document;
    RichTextConversion::write(document, blocks, images, Qt::gray);
    return RichTextConversion::read(document, quoted, images).blocks;
}

TEST(RichTextConversion, DocumentsComeBackAsWritten) {
    // Each format has a run of its own next to a run with another, so a format that leaked into
    // its neighbour or was lost changes the comparison. The last run is bold and small at once, to
    // check that two formats combine.
    RichParagraph styled;
    styled.runs = {RichRun::textRun("plain "), RichRun::textRun("bold", true), RichRun::textRun("it", false, true),
                   RichRun::textRun("under", false, false, true), RichRun::textRun("struck", false, false, false, true),
                   RichRun::textRun("code", false, false, false, false, true),
                   RichRun::textRun("link", false, false, false, false, false, "https://example.org/a"),
                   RichRun::textRun("big", false, false, false, false, false, std::nullopt, RichTextSize::huge),
                   RichRun::textRun("small", true, false, false, false, false, std::nullopt, RichTextSize::small)};
    // A heading followed by a plain paragraph checks that the heading's style ends with its own
    // block.
    RichParagraph heading = RichParagraph::fromText("Title");
    heading.style = RichParagraphStyle::heading(2);
    const struct {
        const char* name;
        std::vector<RichBlock> blocks;
    } cases[] = {
        {"styled runs", {styled}},
        {"heading", {heading, para("body")}},
        {"nested lists",
         {para("one", RichListKind::bullet), para("one.a", RichListKind::bullet, 1),
          para("one.a.i", RichListKind::numbered, 2), para("two", RichListKind::bullet),
          para("first", RichListKind::numbered), para("after")}},
        {"quote levels", {para("q1", {}, 0, 1), para("q2", {}, 0, 2), para("listed", RichListKind::bullet, 0, 1)}},
        {"empty lines kept", {para(""), para("x"), para("")}},
    };
    for (const auto& c : cases) {
        std::vector<RichBlock> expected;
        // The expected blocks are rebuilt from their paragraphs, which the dereference requires: a
        // block of another kind has no place in this table.
        for (const RichBlock& b : c.blocks) expected.emplace_back(RichParagraph(*b.paragraph()));
        EXPECT_EQ(roundTrip(c.blocks), expected) << c.name;
    }
}

TEST(RichTextConversion, DeepListLevelsAreWrittenAtTheDeepestKept) {
    // Level 9 is over the limit and comes back as 6. The level is capped and the paragraph stays a
    // list item.
    const auto back = roundTrip({para("deep", RichListKind::bullet, 9)});
    EXPECT_EQ(back[0].paragraph()->listLevel, 6);
}

TEST(RichTextConversion, SignatureParagraphsAreMarkedUntilTheQuote) {
    test::qtApp();
    QuotedOriginal quote{QuotedOriginal::Kind::reply, "On Monday, Ann wrote:", "<p>hi</p>", "hi"};
    QTextDocument document;
    // The five blocks become six text blocks, because the quote takes one for its introduction and
    // one for its text. The mark starts at "-- ", covers "Bo" and stops at the quote, so "after"
    // is unmarked although it follows the separator.
    RichTextConversion::write(document, {para("Thanks"), para("-- "), para("Bo"), quote, para("after")}, {},
                              Qt::gray);
    std::vector<bool> marked;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        marked.push_back(b.blockFormat().hasProperty(RichTextAttributes::signature));
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false, false, false}));
}

TEST(RichTextConversion, QuotedOriginalComesBackWhileIntact) {
    const QuotedOriginal plain{QuotedOriginal::Kind::reply, "On Monday, Ann wrote:", "<p>hi</p>", "hi\nthere"};
    // Trailing line breaks are easily lost in a document made of paragraphs; the quote has to come
    // back with both of them. The forward adds an introduction of two lines.
    QuotedOriginal trailing = plain;
    trailing.text = "hi\nthere\n\n";
    const QuotedOriginal forward{QuotedOriginal::Kind::forward, "---------- Forwarded message\nFrom: A", "", "body"};
    for (const QuotedOriginal& quote : {plain, trailing, forward}) {
        const std::vector<RichBlock> blocks{para(""), quote};
        EXPECT_EQ(roundTrip(blocks, {}, quote), blocks) << quote.text;
    }
}

TEST(RichTextConversion, EditedQuoteBecomesParagraphs) {
    test::qtApp();
    const QuotedOriginal quote{QuotedOriginal::Kind::reply, "On Monday, Ann wrote:", "", "hi"};
    QTextDocument document;
    RichTextConversion::write(document, {para("top"), quote}, {}, Qt::gray);
    QTextCursor cursor(&document);
    // The end of the document is the end of the quoted text, so "hi" becomes "hi!" and no longer
    // matches the original passed to read().
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("!");
    const auto back = RichTextConversion::read(document, quote, {}).blocks;
    // "top", the introduction and the text are now three ordinary paragraphs. The edit is kept,
    // and quote level 1 still shows the text as quoted.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].paragraph()->plainText(), "On Monday, Ann wrote:");
    EXPECT_EQ(back[2].paragraph()->plainText(), "hi!");
    EXPECT_EQ(back[2].paragraph()->quoteLevel, 1);
}

TEST(RichTextConversion, InlineImagesKeepTheirContentID) {
    test::qtApp();
    const std::string pixel = QByteArray::fromBase64(
                                  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==")
                                  .toStdString();
    // The map's key is "img-1@host" while the run says " <IMG-1@Host>", so the lookup has to
    // ignore case, angle brackets and surrounding space.
    InlineImageMap images{{"img-1@host", {"img-1@host", pixel, "image/png", "dot.png"}}};
    RichParagraph p;
    p.runs = {RichRun::textRun("see "), RichRun::imageRun({" <IMG-1@Host>", 200, 100, "dot"}),
              RichRun::imageRun({"missing@host", {}, {}, ""})};
    QTextDocument document;
    RichTextConversion::write(document, {p}, images, Qt::gray);
    const auto back = RichTextConversion::read(document, {}, images);
    ASSERT_EQ(back.blocks[0].paragraph()->runs.size(), 2u);  // the unmatched image is dropped
    const RichImage& image = *back.blocks[0].paragraph()->runs[1].image;
    EXPECT_EQ(image.contentID, " <IMG-1@Host>");
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    EXPECT_EQ(image.alt, "dot");
    ASSERT_EQ(back.images.size(), 1u);
    // The image read back goes by the run's spelling of the ID, not the map's, so that the run and
    // its data still refer to each other by the same string.
    EXPECT_EQ(back.images[0].contentID, " <IMG-1@Host>");
    EXPECT_EQ(back.images[0].data, pixel);
}

}  // namespace
}  // namespace corvane
