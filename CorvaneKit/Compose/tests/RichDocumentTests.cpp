/*
 * Pins the behaviour of the rich document model: splitting plain text into paragraphs, merging
 * runs, telling plain documents from formatted ones, CSS size classes, the JSON shape of drafts,
 * and hashing. Structural cases turn a whole document or paragraph into one string through
 * summary, so a stray run or style shows up as a text difference. The others compare values,
 * counts or exact JSON directly. The tests are independent of each other and share only the two
 * small run makers below.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "Compose/RichDocument.h"
#include "Compose/tests/RichDocumentSummary.h"

namespace corvane {
namespace {

using testing::summary;

// The second argument of textRun is the bold flag. The remaining styles, link and size keep their
// defaults, so summary prints these runs as "a":b with nothing else after the colon.
RichRun bold(std::string text) { return RichRun::textRun(std::move(text), true); }
// The size is fixed and the alt text empty, so an image with id "i" always prints as
// img(i,320,200,) in the expected strings.
RichRun image(std::string id) { return RichRun::imageRun(RichImage{std::move(id), 320, 200, ""}); }

// Both "\n" and "\r\n" end a line, while a lone "\r" stays inside the text. The number of
// paragraphs is the number of line ends plus one: "a\n" gives two and the empty string gives one.
// An empty line must produce a paragraph without runs, because summary would print a run of empty
// text as a pair of quotes after [div].
TEST(RichDocument, PlainTextBecomesOneParagraphPerLine) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", "[div]"},
        {"a\r\nb", "[div] \"a\" / [div] \"b\""},
        {"a\n\nb", "[div] \"a\" / [div] / [div] \"b\""},
        {"a\n", "[div] \"a\" / [div]"},
        {"a\rb", "[div] \"a\rb\""},
    };
    for (const auto& c : cases) EXPECT_EQ(summary(RichDocument::fromPlainText(c.text)), c.expected) << c.text;
}

// Neighbouring runs join only when their formatting is equal, and an image is a barrier. Here "a"
// and "b" become "ab", the empty run disappears, and "c" stays separate although it is bold too,
// since the image stands between them.
TEST(RichDocument, NormalFormJoinsNeighboursOfOneFormatting) {
    const RichParagraph paragraph({bold("a"), bold("b"), RichRun::textRun(""), image("i"), bold("c")},
                                  RichParagraphStyle::body());
    // mergedRuns hands back a list of runs, so it is put into a new paragraph for summary to
    // print.
    EXPECT_EQ(summary(RichParagraph(paragraph.mergedRuns(), RichParagraphStyle::body())),
              "[div] \"ab\":b img(i,320,200,) \"c\":b");

    // Two images stay two; a different link or size keeps runs apart; empty texts vanish.
    RichRun linked = RichRun::textRun("y");
    linked.link = "https://a.example";
    RichRun large = RichRun::textRun("z");
    large.size = RichTextSize::large;
    // The two images are equal in every field and must still not be joined, or one of them would
    // be lost.
    EXPECT_EQ(RichParagraph::merged({image("i"), image("i")}).size(), 2u);
    EXPECT_EQ(RichParagraph::merged({RichRun::textRun("x"), linked, large}).size(), 3u);
    // An empty run is dropped whatever its style, so a list of nothing but empty texts merges to
    // no runs at all.
    EXPECT_TRUE(RichParagraph::merged({RichRun::textRun(""), bold("")}).empty());

    // The visiting form gives the same runs and marks the last one.
    std::string visited;
    // The separators make order, count and the last-run flag visible in one string: each run ends
    // in a comma except the one reported as last, which ends in a full stop.
    RichParagraph::forEachMergedRun(paragraph.runs, [&](const RichRun& run, bool isLast) {
        visited += summary(run) + (isLast ? "." : ",");
    });
    EXPECT_EQ(visited, "\"ab\":b,img(i,320,200,),\"c\":b.");
}

// Emptiness is about content, not about the number of runs: two empty texts are still empty, bold
// or not, while a single image is content. The plain text leaves an image out without a
// placeholder, so "Hello " and "there" meet directly.
TEST(RichDocument, ParagraphTextAndEmptiness) {
    EXPECT_TRUE(RichParagraph().isEmpty());
    EXPECT_TRUE(RichParagraph({RichRun::textRun(""), bold("")}, RichParagraphStyle::body()).isEmpty());
    EXPECT_FALSE(RichParagraph({image("i")}, RichParagraphStyle::body()).isEmpty());
    const RichParagraph mixed({RichRun::textRun("Hello "), image("i"), RichRun::textRun("there")},
                              RichParagraphStyle::body());
    EXPECT_EQ(mixed.plainText(), "Hello there");
}

// A document counts as plain when dropping its formatting would lose nothing. Each paragraph in
// the loop below differs from plain "x" in exactly one property, so a property that isPlain
// overlooks fails its own case.
TEST(RichDocument, IsPlainOnlyWithoutAnyFormatting) {
    auto document = [](RichParagraph paragraph) { return RichDocument{{RichBlock(std::move(paragraph))}}; };
    RichParagraph listLevelOnly = RichParagraph::fromText("x");
    // The level has no effect while the list kind is unset, so this paragraph is still plain.
    listLevelOnly.listLevel = 2;
    EXPECT_TRUE(RichDocument().isPlain());
    EXPECT_TRUE(document(listLevelOnly).isPlain());

    RichParagraph quoted = RichParagraph::fromText("x");
    quoted.quoteLevel = 1;
    RichParagraph heading = RichParagraph::fromText("x");
    heading.style = RichParagraphStyle::heading(1);
    RichParagraph code = RichParagraph::fromText("x");
    code.style = RichParagraphStyle::codeBlock();
    RichParagraph small = RichParagraph::fromText("x");
    // Size and link belong to runs, not to the paragraph, so these two cases edit the run that
    // fromText made for "x".
    small.runs[0].size = RichTextSize::small;
    RichParagraph linked = RichParagraph::fromText("x");
    linked.runs[0].link = "https://a.example";
    for (const RichParagraph& p : {quoted, heading, code, small, linked}) EXPECT_FALSE(document(p).isPlain());
    // A quoted original makes the document formatted even when all its fields are empty.
    EXPECT_FALSE(RichDocument{{RichBlock(QuotedOriginal{})}}.isPlain());
}

// With two quoted blocks the first one is returned. Image IDs keep document order and repeats, so
// an image used twice is listed twice, and paragraphs() passes over the quoted blocks: three
// blocks give one paragraph.
TEST(RichDocument, QuotedOriginalAndImageIDs) {
    QuotedOriginal first{QuotedOriginal::Kind::reply, "first", "", ""};
    QuotedOriginal second{QuotedOriginal::Kind::forward, "second", "", ""};
    RichDocument document{{RichBlock(RichParagraph({image("a"), image("a")}, RichParagraphStyle::body())),
                           RichBlock(first), RichBlock(second)}};
    EXPECT_EQ(document.quotedOriginal(), first);
    EXPECT_EQ(document.imageContentIDs(), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(document.paragraphs().size(), 1u);
}

// In a reply every line of the text gets a quote mark. A space follows it only before ordinary
// text: "a" becomes "> a", an empty line becomes a bare ">", and "> b", already quoted, becomes
// ">> b". A forward keeps its text unmarked after the header and a blank line.
TEST(RichDocument, QuotedOriginalPlainText) {
    EXPECT_EQ((QuotedOriginal{QuotedOriginal::Kind::reply, "On x, A wrote:", "", "a\n\n> b"}.plainText()),
              "On x, A wrote:\n> a\n>\n>> b");
    EXPECT_EQ((QuotedOriginal{QuotedOriginal::Kind::forward, "Fwd", "", "a\nb"}.plainText()), "Fwd\n\na\nb");
}

// Values next to a class boundary are tested in pairs, such as 11.99px (small) and 12px (normal).
// Letter case and outer spaces are ignored. Whatever cannot be read as a number directly followed
// by a known unit falls back to normal: "2rem" ends in "em", but "2r" is no number, and "em" has
// no number at all.
TEST(RichTextSize, CSSFontSizesFallIntoFourClasses) {
    const struct {
        const char* css;
        RichTextSize size;
    } cases[] = {
        {"1em", RichTextSize::normal},    {"0.9em", RichTextSize::small},   {"1.15em", RichTextSize::large},
        {"1.5em", RichTextSize::huge},    {" 1.2EM ", RichTextSize::large}, {"12px", RichTextSize::normal},
        {"11.99px", RichTextSize::small}, {"16px", RichTextSize::large},    {"21px", RichTextSize::huge},
        {"12pt", RichTextSize::normal},   {"12.5pt", RichTextSize::large},  {"medium", RichTextSize::normal},
        {"smaller", RichTextSize::small}, {"larger", RichTextSize::large},  {"xxx-large", RichTextSize::huge},
        {"1.2 em", RichTextSize::normal}, {"150%", RichTextSize::normal},   {"2rem", RichTextSize::normal},
        {"x-small", RichTextSize::small}, {"em", RichTextSize::normal}};
    for (const auto& c : cases) EXPECT_EQ(RichTextSize::fromCSSFontSize(c.css), c.size) << c.css;
}

// The labels are joined in the order of allCases, so the expected string fixes that order as well
// as the names. Normal size has no CSS value, which lets a caller leave out the font-size
// altogether.
TEST(RichTextSize, LabelsAndCSS) {
    std::string labels;
    for (const RichTextSize size : RichTextSize::allCases()) labels += std::string(size.label()) + " ";
    EXPECT_EQ(labels, "Small Normal Large Huge ");
    EXPECT_EQ(RichTextSize(RichTextSize::huge).cssFontSize(), "1.7em");
    EXPECT_FALSE(RichTextSize(RichTextSize::normal).cssFontSize());
}

// Keys are written in alphabetical order. A case with a payload is an object named after the case
// with the payload under "_0", and a case without one has an empty object. Unset optionals such as
// link, list or height are left out rather than written as null, while false flags and empty texts
// are written. Saved drafts depend on these names.
TEST(RichDocumentJSON, WritesTheDraftShape) {
    RichParagraph heading({RichRun::textRun("Hello")}, RichParagraphStyle::heading(2), RichListKind::bullet,
                          1, 0);
    RichRun picture = RichRun::imageRun(RichImage{"part1", 320, std::nullopt, ""});
    const RichDocument document{
        {RichBlock(heading), RichBlock(RichParagraph({picture}, RichParagraphStyle::codeBlock())),
         RichBlock(QuotedOriginal{QuotedOriginal::Kind::reply, "h", "<p>x</p>", "x"})}};
    EXPECT_EQ(
        *encodeJson(document),
        R"({"blocks":[{"paragraph":{"_0":{"list":"bullet","listLevel":1,"quoteLevel":0,"runs":[{"bold":false,)"
        R"("code":false,"italic":false,"size":"normal","strikethrough":false,"text":"Hello","underline":false}],)"
        R"("style":{"heading":{"_0":2}}}}},{"paragraph":{"_0":{"listLevel":0,"quoteLevel":0,"runs":[{"bold":false,)"
        R"("code":false,"image":{"alt":"","contentID":"part1","width":320},"italic":false,"size":"normal",)"
        R"("strikethrough":false,"text":"","underline":false}],"style":{"codeBlock":{}}}}},{"quoted":{"_0":)"
        R"({"header":"h","html":"<p>x</p>","kind":"reply","text":"x"}}}]})");
    EXPECT_EQ(decodeJson<RichDocument>(*encodeJson(document)), document);
}

// One bad value deep inside a run makes the whole decode fail instead of giving a partial
// document. The sample run lists its keys in another order than the writer does, and the paragraph
// has no "list" key, so neither may matter when reading.
TEST(RichDocumentJSON, ReadingFailsAsAWhole) {
    const std::string run =
        R"({"text":"a","bold":false,"italic":false,"underline":false,"strikethrough":false,"code":false,"size":"normal"})";
    auto paragraph = [&](const std::string& style, const std::string& runJSON) {
        return R"({"blocks":[{"paragraph":{"_0":{"runs":[)" + runJSON + R"(],"style":)" + style +
               R"(,"listLevel":0,"quoteLevel":0}}}]})";
    };
    EXPECT_TRUE(decodeJson<RichDocument>(paragraph(R"({"body":{}})", run)).has_value());
    // A key that names no case is ignored next to the case key.
    EXPECT_TRUE(
        decodeJson<RichDocument>(
            R"({"blocks":[{"paragraph":{"_0":{"runs":[],"style":{"body":{}},"listLevel":0,"quoteLevel":0}},"x":1}]})")
            .has_value());

    const auto twoCases = decodeJson<RichDocument>(paragraph(R"({"body":{},"heading":{"_0":1}})", run));
    // Stops the test here on a decoded value, because the next line reads the error.
    ASSERT_FALSE(twoCases.has_value());
    EXPECT_NE(twoCases.error().reason.find("Invalid number of keys found, expected one."), std::string::npos);

    std::string withoutCode = run;
    // 13 is the length of "code":false, with its quotes and comma, so the object stays valid JSON
    // and only the field is missing.
    withoutCode.erase(withoutCode.find(R"("code":false,)"), 13);
    std::string hugeish = run;
    hugeish.replace(hugeish.find("normal"), 6, "giant");
    for (const std::string& bad :
         {paragraph(R"({"body":{}})", withoutCode), paragraph(R"({"body":{}})", hugeish),
          paragraph(R"({"heading":{"_0":1.5}})", run), paragraph(R"({"body":true})", run),
          paragraph(R"({})", run)})
        EXPECT_FALSE(decodeJson<RichDocument>(bad).has_value()) << bad;
}

// Different documents may share a hash in general. The inequality below is a deliberate stronger
// check that the quote level takes part in the hash.
TEST(RichDocument, HashFollowsEquality) {
    const RichDocument a = RichDocument::fromPlainText("x\ny");
    RichDocument b = a;
    EXPECT_EQ(std::hash<RichDocument>{}(a), std::hash<RichDocument>{}(b));
    // The text "x\ny" was chosen to have two lines, so that blocks[1] exists and holds a
    // paragraph.
    std::get<RichParagraph>(b.blocks[1].value).quoteLevel = 1;
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<RichDocument>{}(a), std::hash<RichDocument>{}(b));
    EXPECT_EQ(RichParagraphStyle::heading(2), RichParagraphStyle::heading(2));
    EXPECT_NE(RichParagraphStyle::heading(2), RichParagraphStyle::heading(3));
}

}  // namespace
}  // namespace corvane
