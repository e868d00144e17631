/*
 * Exercises QuoteFolder, which splits a plain-text message into the reply a reader should see and
 * the quoted history at its end, and opens the HTML blocks that hide such history. Most tests pass
 * a literal message to foldPlain and compare one or both parts of the resulting split. When there
 * is no foldable quote, the split carries the whole input as its visible part and no quoted part.
 * The remaining tests cover the letter count, the folded HTML block and split hashing.
 */
#include "MIME/QuoteFolder.h"

#include <gtest/gtest.h>

using corvane::QuoteFolder;
using Split = QuoteFolder::PlainSplit;

namespace {

// Holds 37 letters, well above the minimum of twelve, and has no final line break, so expected
// values can be built by appending it unchanged.
const std::string kQuote = "> Are we still on for lunch tomorrow?\n> Let me know.";

}  // namespace

TEST(QuoteFolderFoldPlain, SplitsAtAttributionAndQuoteMarks) {
    const std::string text =
        "Thanks!\n\nOn Tue, 15 Dec 2026 at 18:26, Ann <ann@example.com> wrote:\n" + kQuote;
    // The blank line between "Thanks!" and the attribution belongs to neither part.
    EXPECT_EQ(QuoteFolder::foldPlain(text),
              (Split{"Thanks!", "On Tue, 15 Dec 2026 at 18:26, Ann <ann@example.com> wrote:\n" + kQuote}));

    // An attribution broken over two lines starts the quote at its first line.
    const std::string twoLines =
        "Sure.\nOn Tue, 15 Dec 2026 at 18:26, Ann Example\n<ann@example.com> wrote:\n" + kQuote;
    EXPECT_EQ(QuoteFolder::foldPlain(twoLines).quoted,
              "On Tue, 15 Dec 2026 at 18:26, Ann Example\n<ann@example.com> wrote:\n" + kQuote);

    // Localised attribution, and a bare run of quote marks with no attribution.
    EXPECT_EQ(QuoteFolder::foldPlain("Ja.\nAm 15.12.2026 schrieb Ann:\n" + kQuote).quoted,
              "Am 15.12.2026 schrieb Ann:\n" + kQuote);
    // The two trailing line breaks are dropped from the quoted part, as is the blank line before
    // it.
    EXPECT_EQ(QuoteFolder::foldPlain("Yes.\n\n" + kQuote + "\n\n").quoted, kQuote);
}

TEST(QuoteFolderFoldPlain, OutlookSeparatorAndHeaderBlocks) {
    const std::string outlook =
        "See below.\n-----Original Message-----\nFrom: Ann\nSent: Tuesday\nSubject: Lunch\n\nAre we on?";
    EXPECT_EQ(QuoteFolder::foldPlain(outlook).quoted,
              "-----Original Message-----\nFrom: Ann\nSent: Tuesday\nSubject: Lunch\n\nAre we on?");

    // "Sent:" stands three lines below "From:" here, which is still near enough for the lines to
    // count as a header block. The next input inserts "Subject:", moving "Sent:" to the fourth
    // line, and the text is no longer split.
    const std::string sentThreeBelow =
        "Fine.\nFrom: Ann Example\nTo: Bob\nCc: Carol\nSent: Tuesday\nLunch tomorrow?";
    EXPECT_EQ(QuoteFolder::foldPlain(sentThreeBelow).visible, "Fine.");
    const std::string sentFourBelow =
        "Fine.\nFrom: Ann Example\nTo: Bob\nCc: Carol\nSubject: x\nSent: Tuesday\nLunch tomorrow?";
    EXPECT_EQ(QuoteFolder::foldPlain(sentFourBelow), (Split{sentFourBelow, std::nullopt}));

    // A separator with no "From:" line anywhere below is not a quote.
    const std::string noFrom = "Hi\n________________________________\nsome footer text that is long";
    EXPECT_EQ(QuoteFolder::foldPlain(noFrom).quoted, std::nullopt);
}

TEST(QuoteFolderFoldPlain, RefusesWhatIsNotATrailingQuote) {
    // In the first case the text ends with an answer, so no quote is at the end. "short one" has
    // eight letters, under the limit of twelve. The empty input gives an empty visible part and no
    // quoted part, not an empty quote.
    const std::string cases[] = {
        // interleaved answers
        "> Question one is long enough?\nAnswer one.\n> Question two is long too?\nAnswer two.",
        // quote too short (fewer than 12 letters and digits)
        "Hi\n> short one",
        // nothing readable before the quote
        "> Only a quoted message without any new text\n> second line",
        "",
    };
    for (const auto& text : cases)
        EXPECT_EQ(QuoteFolder::foldPlain(text), (Split{text, std::nullopt})) << text;

    // The refused input comes back with its CR LF line ends untouched.
    const std::string crlf = "Hi\r\n> short one\r\n";
    EXPECT_EQ(QuoteFolder::foldPlain(crlf).visible, crlf);
}

TEST(QuoteFolderFoldPlain, InterleavedReplyFoldsOnlyItsLastQuotedBlock) {
    const std::string text =
        "> First question here?\nFirst answer.\n> Second question, quoted at the end\n>\n> more";
    // The bare ">" line does not break the last block, while the first quoted question stays
    // visible because an answer follows it.
    EXPECT_EQ(QuoteFolder::foldPlain(text), (Split{"> First question here?\nFirst answer.",
                                                   "> Second question, quoted at the end\n>\n> more"}));
}

TEST(QuoteFolderFoldPlain, NormalisesLineEndsAndTrimsBothParts) {
    // A successful split turns CR LF into LF and removes the spaces after "Thanks" and "lunch?",
    // unlike a refused one.
    const std::string text =
        "Thanks  \r\n\r\nOn Monday, Ann wrote:\r\n> Are we still on for lunch?  \r\n\r\n";
    EXPECT_EQ(QuoteFolder::foldPlain(text),
              (Split{"Thanks", "On Monday, Ann wrote:\n> Are we still on for lunch?"}));
}

// The time this takes is measured by bench_mime_hostile.
TEST(QuoteFolderFoldPlain, LongQuotedTailIsFolded) {
    // Builds about 5 MB of text: 200,000 lines of 25 bytes after the top line.
    std::string text = "Top line\n";
    for (int i = 0; i < 200000; ++i) text += "> quoted line of history\n";
    const auto split = QuoteFolder::foldPlain(text);
    ASSERT_TRUE(split.quoted);
    EXPECT_EQ(split.visible, "Top line");
}

TEST(QuoteFolderAlphanumericCount, CountsLettersMarksAndDigitsOfAnyScript) {
    // Counts a, 1 and é. The é must stay a single code point in this source, since a decomposed
    // one would count as two.
    EXPECT_EQ(QuoteFolder::alphanumericCount("a1 -> é!"), 3u);
    EXPECT_EQ(QuoteFolder::alphanumericCount("e\xCC\x81"), 2u);  // e + combining acute
    // Two ideographs and one Arabic-Indic digit give three, so code points are counted, not bytes.
    EXPECT_EQ(QuoteFolder::alphanumericCount("日本 ٣"), 3u);
}

TEST(QuoteFolderBlock, ExpandedOpensEveryBlockOnce) {
    // The pieces must be joined in this order: opening, bar, bodyStart, the quoted content,
    // closing.
    const std::string folded = std::string("<p>Hi</p>") + std::string(QuoteFolder::opening) +
                               std::string(QuoteFolder::bar) + std::string(QuoteFolder::bodyStart) + "old" +
                               std::string(QuoteFolder::closing);
    EXPECT_TRUE(QuoteFolder::hasFoldedQuote(folded));
    // The block is doubled so that opening just the first one would fail the checks below.
    const std::string opened = QuoteFolder::expanded(folded + folded);
    EXPECT_EQ(opened.find(QuoteFolder::opening), std::string::npos);
    // Different first and last positions prove at least two opened blocks. With none, both
    // searches would return npos and the check would fail.
    EXPECT_NE(opened.find("<details class=\"zq-quote\" open>"), opened.rfind("<details class=\"zq-quote\" open>"));
    // Expanding text that is already open must change nothing.
    EXPECT_EQ(QuoteFolder::expanded(opened), opened);
    EXPECT_FALSE(QuoteFolder::hasFoldedQuote(opened));
    EXPECT_FALSE(QuoteFolder::hasFoldedQuote("<p>plain</p>"));
}

TEST(QuoteFolderFoldPlain, EqualSplitsHashAlike) {
    const Split a{"x", "y"};
    EXPECT_EQ(std::hash<Split>{}(a), std::hash<Split>{}(Split{"x", "y"}));
    // A missing quoted part must influence the hash as well. Hashes of unequal values may collide
    // in general, so this relies on these two values differing.
    EXPECT_NE(std::hash<Split>{}(a), std::hash<Split>{}(Split{"x", std::nullopt}));
}
