/*
 * Checks how rich documents become plain text and how long plain lines are wrapped. The first
 * tests build paragraphs, lists, quotes and links and compare RichPlainText output with exact
 * strings. The next one uses that output as the reference for textIs, which must agree with an
 * ordinary string comparison on many near misses. The last covers PlainTextWrapper on its own,
 * first line by line with chosen widths and then as whole text at its default width.
 */
#include <gtest/gtest.h>

#include <string>

#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichPlainText.h"

namespace corvane {
namespace {

// The text may hold a newline, which stays inside this one item instead of starting another.
RichParagraph item(std::string text, RichListKind kind, std::int64_t level = 0, std::int64_t quote = 0) {
    RichParagraph paragraph = RichParagraph::fromText(text);
    paragraph.list = kind;
    paragraph.listLevel = level;
    paragraph.quoteLevel = quote;
    return paragraph;
}

RichParagraph quoted(std::string text, std::int64_t level) {
    RichParagraph paragraph = RichParagraph::fromText(text);
    paragraph.quoteLevel = level;
    return paragraph;
}

std::string plain(std::vector<RichBlock> blocks) {
    return RichPlainText::text(RichDocument{std::move(blocks)});
}

RichRun linked(std::string text, std::string link) {
    RichRun run = RichRun::textRun(std::move(text));
    run.link = std::move(link);
    return run;
}

TEST(RichPlainText, ParagraphsListsAndQuotes) {
    using K = RichListKind;
    const QuotedOriginal reply{QuotedOriginal::Kind::reply, "On x, A wrote:", "", "a\n\nb"};
    EXPECT_EQ(plain({}), "");
    EXPECT_EQ(plain({RichParagraph::fromText("Hello"), RichParagraph()}), "Hello\n");
    EXPECT_EQ(plain({item("a", K::numbered), item("b", K::numbered), item("c", K::numbered)}),
              "1. a\n2. b\n3. c");
    // Nested items are indented three spaces per level, and the outer count resumes at 2 after
    // them.
    EXPECT_EQ(plain({item("a", K::numbered), item("x", K::numbered, 1), item("b", K::numbered)}),
              "1. a\n   1. x\n2. b");
    // A nested bullet doesn't interrupt the numbering around it.
    EXPECT_EQ(plain({item("one", K::numbered), item("sub", K::bullet, 1), item("two", K::numbered)}),
              "1. one\n   \u2022 sub\n2. two");
    EXPECT_EQ(plain({item("a", K::numbered), RichParagraph::fromText("p"), item("b", K::numbered)}),
              "1. a\np\n1. b");
    // A quoted original ends a list just as a body paragraph does, so b is 1 again.
    EXPECT_EQ(plain({item("a", K::numbered), reply, item("b", K::numbered)}),
              "1. a\nOn x, A wrote:\n> a\n>\n> b\n1. b");
    // A bullet at the same level ends the numbered list, unlike the nested bullet above.
    EXPECT_EQ(plain({item("a", K::numbered), item("x", K::bullet), item("b", K::numbered)}),
              "1. a\n\u2022 x\n1. b");
    // Coming back from level 2 to level 1 continues the level 1 count: x was 1, so y is 2.
    EXPECT_EQ(plain({item("a", K::numbered), item("x", K::numbered, 1), item("b", K::numbered, 2),
                     item("y", K::numbered, 1)}),
              "1. a\n   1. x\n      1. b\n   2. y");
    // Indentation follows the level alone, with no parent items needed: 2 levels of 3 spaces give
    // 6.
    EXPECT_EQ(plain({item("x", K::bullet, 2)}), "      \u2022 x");
    // A negative level is treated as 0.
    EXPECT_EQ(plain({item("x", K::bullet, -1)}), "\u2022 x");
    EXPECT_EQ(plain({quoted("x", 2)}), "> > x");
    EXPECT_EQ(plain({quoted("", 2)}), "> >");
    // The second line repeats the quote prefix and then gets two spaces, the width of the bullet
    // and its space, so the text lines up under "first".
    EXPECT_EQ(plain({item("first\nsecond", K::bullet, 0, 1)}), "> \u2022 first\n>   second");
    // The bullet of an empty item stays, but the space after it is trimmed.
    EXPECT_EQ(plain({item("", K::bullet, 0, 1)}), "> \u2022");
    EXPECT_EQ(plain({RichParagraph::fromText("a\u2028b")}), "a\nb");
    // A forwarded original differs from a reply: a blank line follows its header and its text
    // carries no > prefix.
    const QuotedOriginal forward{QuotedOriginal::Kind::forward, "F", "", "t"};
    EXPECT_EQ(plain({forward}), "F\n\nt");
}

TEST(RichPlainText, LinksAndImages) {
    const struct {
        RichRun run;
        std::string expected;
    } cases[] = {
        {linked("here", "example.com"), "here <https://example.com>"},
        {linked("https://example.com", "https://example.com"), "https://example.com"},
        {linked(" https://example.com ", "example.com"), " https://example.com "},
        {linked("example.com", "example.com"), "example.com <https://example.com>"},
        {linked("ann@example.com", "mailto:ann@example.com"), "ann@example.com"},
        {linked("Bob", "mailto:bob@example.com"), "Bob <bob@example.com>"},
        {linked("x", "javascript:alert(1)"), "x"},
        {linked("  ", "example.com"), "  "},
        {RichRun::imageRun(RichImage{"i", {}, {}, "logo"}), "[logo]"},
        {RichRun::imageRun(RichImage{"i", {}, {}, ""}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RichPlainText::paragraphText({c.run}), c.expected) << c.expected;
}

// The in-place compare answers as comparing the built text would, for every shape of document and
// for texts that differ from it by one character, one line or a line separator left as it was.
TEST(RichPlainText, TextIsAnswersAsTheBuiltTextCompares) {
    // Builds the runs directly, since the test needs run boundaries in chosen places: around an
    // empty run, after a line separator and in the middle of one.
    const auto runs = [](std::vector<std::string> texts) {
        RichParagraph paragraph;
        for (auto& text : texts) paragraph.runs.push_back(RichRun::textRun(std::move(text)));
        return paragraph;
    };
    // In the split separator, "\xA8" and "b" are separate literals because b is a hex digit and
    // would otherwise be read as part of the escape. U+2028 is E2 80 A8 in UTF-8, so its last byte
    // opens the second run.
    const std::vector<RichDocument> documents{
        RichDocument{},
        RichDocument{{RichParagraph()}},
        RichDocument::fromPlainText(""),
        RichDocument::fromPlainText("Hello"),
        RichDocument::fromPlainText("Hello\n\nthere\n"),
        RichDocument::fromPlainText("a\u2028b\u2028"),
        RichDocument{{runs({"a", "", "b\u2028", "c"}), RichParagraph(), runs({"d"})}},
        // A line separator whose bytes lie in two runs.
        RichDocument{{runs({"a\xE2\x80", "\xA8" "b"})}},
        RichDocument{{item("x", RichListKind::bullet), RichParagraph::fromText("y")}},
        RichDocument{{RichParagraph::fromText("p"), QuotedOriginal{QuotedOriginal::Kind::reply, "On x, A wrote:", "", "q"}}},
    };
    for (const auto& document : documents) {
        const std::string built = RichPlainText::text(document);
        std::vector<std::string> texts{built, built + "x", built + "\n", "\n" + built, "x"};
        // An empty text has no character to drop or change, and substr(1) would throw on it.
        if (!built.empty()) {
            texts.push_back(built.substr(0, built.size() - 1));
            texts.push_back(built.substr(1));
            std::string changed = built;
            // Flipping the lowest bit of the middle byte keeps the length, so a comparison of
            // sizes can't give the answer away.
            changed[changed.size() / 2] ^= 1;
            texts.push_back(changed);
        }
        std::string unreplaced = built;
        // Searching from the start again is enough to finish, as the replacement holds no newline
        // byte. If there was no newline, the text still equals the built one and textIs must say
        // so.
        for (std::size_t at; (at = unreplaced.find('\n')) != std::string::npos;) unreplaced.replace(at, 1, "\u2028");
        texts.push_back(unreplaced);
        // The expected answer is computed per pair instead of assumed false, because some variants
        // can coincide with the built text.
        for (const auto& text : texts)
            EXPECT_EQ(RichPlainText::textIs(document, text), text == built) << '"' << built << "\" against \"" << text << '"';
    }
}

TEST(PlainTextWrapper, WrapsLongLinesKeepingPrefixes) {
    const std::string words =
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi";
    // Continuation lines repeat quote marks but replace a list marker with spaces of the same
    // width. "> - alpha beta gamma" is exactly 20 characters, so it fits width 20 and the rest
    // moves under "alpha". The marker "12." is recognised, whereas "1234." isn't and its
    // continuation has no indent. A word longer than the width stays whole, and the "-- " line
    // keeps its trailing space even at width 1.
    const struct {
        std::string line;
        // The width counts visible characters. The accented case is 5 + 1 + 1 = 7, within 8,
        // though it has more code points. Each emoji with its skin tone counts as one, so two and
        // a space take 3 of 4 columns and a third would need 5. A line that fits keeps its inner
        // spacing: the 19-character line is untouched at 19, while at 18 its gaps shrink to single
        // spaces, leaving 16.
        std::int64_t width;
        std::string expected;
    } cases[] = {
        {"> - alpha beta gamma delta epsilon", 20, "> - alpha beta gamma\n>   delta epsilon"},
        {"12. alpha beta gamma delta", 16, "12. alpha beta\n    gamma delta"},
        {"  indented alpha beta gamma", 16, "  indented alpha\n  beta gamma"},
        {">>>alpha beta gamma delta", 16, ">>>alpha beta\n>>>gamma delta"},
        {"> > alpha beta gamma delta", 16, "> > alpha beta\n> > gamma delta"},
        {"* alpha beta gamma delta", 16, "* alpha beta\n  gamma delta"},
        {"\u2022 alpha beta gamma delta", 16, "\u2022 alpha beta\n  gamma delta"},
        {"1234. alpha beta gamma delta", 16, "1234. alpha beta\ngamma delta"},
        {"\u0663. alpha beta gamma delta", 16, "\u0663. alpha beta\n   gamma delta"},
        {"alpha  beta   gamma", 19, "alpha  beta   gamma"},
        {"alpha  beta   gamma", 18, "alpha beta gamma"},
        {"alpha beta    gamma", 10, "alpha beta\ngamma"},
        {std::string(30, ' '), 10, ""},
        {"> " + std::string(30, 'w') + " x", 10, "> " + std::string(30, 'w') + "\n> x"},
        {"-- ", 1, "-- "},
        // Characters, not bytes: ten accented letters with combining marks fit ten columns.
        {"e\u0301e\u0301e\u0301e\u0301e\u0301 a\u0301", 8, "e\u0301e\u0301e\u0301e\u0301e\u0301 a\u0301"},
        {"\U0001F44B\U0001F3FD \U0001F44B\U0001F3FD \U0001F44B\U0001F3FD", 4,
         "\U0001F44B\U0001F3FD \U0001F44B\U0001F3FD\n\U0001F44B\U0001F3FD"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainTextWrapper::wrapLine(c.line, c.width), c.expected) << c.line;

    EXPECT_EQ(PlainTextWrapper::wrap(std::string(78, 'x')), std::string(78, 'x'));
    // 70 + 1 + 8 = 79, one more than the 78 that fit in the check above, so the line breaks at its
    // space.
    const std::string line79 = std::string(70, 'x') + " " + std::string(8, 'y');
    EXPECT_EQ(PlainTextWrapper::wrap(line79), std::string(70, 'x') + "\n" + std::string(8, 'y'));
    EXPECT_EQ(PlainTextWrapper::wrap(std::string(100, 'w')), std::string(100, 'w'));
    // CRLF becomes a plain newline, and the newline at the end is kept.
    EXPECT_EQ(PlainTextWrapper::wrap("a\r\nb\n"), "a\nb\n");
    for (const std::string_view line : {words + " " + words}) {
        const std::string wrapped = PlainTextWrapper::wrap("> " + std::string(line));
        // Equal positions mean that the first line break is followed by the quote prefix. The text
        // is longer than 78 characters, so there is a break to find and the check can't pass on
        // two npos results.
        EXPECT_EQ(wrapped.find("\n> "), wrapped.find('\n'));
    }
    // Spaces at the end go, while those between words stay.
    EXPECT_EQ(PlainTextWrapper::trimmingTrailingSpaces("a b  "), "a b");
}

}  // namespace
}  // namespace corvane
