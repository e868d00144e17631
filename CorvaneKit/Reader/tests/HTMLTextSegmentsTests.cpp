/*
 * Checks that cutting HTML into markup and text pieces loses no byte, that only texts holding
 * letters are offered for replacement, and that replacing leaves the rest as it was. Every test
 * starts from split; the pieces are then compared one by one, joined back into the input, or read
 * through texts, normalizedTexts and replacingTexts. The last test bounds the bytes scanned, not
 * the time taken.
 */
#include "Reader/HTMLTextSegments.h"

#include <gtest/gtest.h>

#include <string>

#include "Trust/ScanWork.h"

using namespace corvane;
using Segments = HTMLTextSegments;
using M = HTMLTextSegments::Markup;
using T = HTMLTextSegments::Text;

namespace {

std::string joined(const Segments& segments) {
    std::string out;
    for (const auto& piece : segments.pieces) out += std::visit([](const auto& p) { return p.text; }, piece);
    return out;
}

}  // namespace

TEST(HTMLTextSegments, CutsMarkupFromText) {
    struct Case {
        std::string html;
        std::vector<Segments::Piece> pieces;
    };
    // The edges pinned here: a less-than sign before a space stays text, a greater-than sign
    // inside a quoted value does not end the tag, and a style element is one markup piece with its
    // contents.
    const Case cases[] = {
        {"a < b", {T{"a < b"}}},
        {"<p title=\"a>b\">Hi</p>", {M{"<p title=\"a>b\">"}, T{"Hi"}, M{"</p>"}}},
        {"<!-- a --> x", {M{"<!-- a -->"}, T{" x"}}},
        {"<style>p>b{color:red}</STYLE >Hi", {M{"<style>p>b{color:red}</STYLE >"}, T{"Hi"}}},
        {"<styles>Hi</styles>", {M{"<styles>"}, T{"Hi"}, M{"</styles>"}}},
        // a style sheet that never ends takes the rest of the text
        {"<style>p { color: red }", {M{"<style>p { color: red }"}}},
        {"<p>x<", {M{"<p>"}, T{"x<"}}},
    };
    for (const Case& c : cases) {
        const Segments segments = Segments::split(c.html);
        EXPECT_EQ(segments.pieces, c.pieces) << c.html;
        EXPECT_EQ(joined(segments), c.html);
    }
}

TEST(HTMLTextSegments, ListsOnlyLetterBearingTexts) {
    // "42 - 7" and the lone space reference hold no letter and are skipped; reference 65 decodes
    // to "A" and counts.
    const Segments segments =
        Segments::split("<p>  Hello&nbsp;\n world </p><p>42 - 7</p><p>&nbsp;</p><p>&#65;</p><style>b{}</style>");
    EXPECT_EQ(segments.texts(), (std::vector<std::string>{"  Hello&nbsp;\n world ", "&#65;"}));
    EXPECT_EQ(segments.normalizedTexts(), (std::vector<std::string>{"Hello world", "A"}));
}

TEST(HTMLTextSegments, ReplacesTextsInOrderKeepingMarkupAndPadding) {
    const Segments segments = Segments::split("<p> Hello </p><p>2024</p><b>World</b><i>again</i>");
    // Replacements go by position among letter-bearing texts, so 2024 uses none up. The old
    // padding stays, the replacement's own is trimmed, and a text left without a replacement keeps
    // its words.
    EXPECT_EQ(segments.replacingTexts({"  Bonjour\n", "<Monde>"}),
              "<p> Bonjour </p><p>2024</p><b>&lt;Monde&gt;</b><i>again</i>");
    EXPECT_EQ(segments.replacingTexts({"a", "b", "c", "extra"}), "<p> a </p><p>2024</p><b>b</b><i>c</i>");
}

TEST(HTMLTextSegments, StrayOpeningsStayLinear) {
    std::string hostile;
    // 12 bytes repeated 20000 times make 240000, so the limit is 2400000 bytes; rescanning to the
    // end from each opening would take billions.
    for (int i = 0; i < 20000; ++i) hostile += "a <b title=\"";
    ScanWork::Counting work;
    const Segments segments = Segments::split(hostile);
    EXPECT_EQ(joined(segments), hostile);
    EXPECT_LT(work.bytes(), 10 * hostile.size());
}
