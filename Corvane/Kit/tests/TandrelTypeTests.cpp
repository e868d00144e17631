/*
 * Holds the text styles and the tokens derived from them to fixed numbers: raw values to enums, a
 * free size to the nearest style, scaling, line spacing and the snapping of sizes. The tables name
 * the failing size in their message, so a moved boundary is easy to find. Whole and half points
 * are compared exactly, while differences such as 18 - 1.2 x 13 get a tolerance because binary
 * fractions cannot hold them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kit/core/TandrelType.h"
#include "Kit/core/TypeToken.h"

namespace corvane {
namespace {

using Style = TandrelType::Style;

TEST(TandrelType, VocabulariesParseExactly) {
    EXPECT_EQ(fontWeightFromRaw(600), TandrelFontWeight::semibold);
    // 450 lies between two weights and still gives nothing: a raw value is matched, not rounded.
    for (int raw : {450, 0, 800}) EXPECT_EQ(fontWeightFromRaw(raw), std::nullopt) << raw;
    EXPECT_LT(TandrelFontWeight::regular, TandrelFontWeight::bold);
    EXPECT_EQ(fontDesignFromRaw("rounded"), TandrelFontDesign::rounded);
    EXPECT_EQ(fontDesignFromRaw("Rounded"), std::nullopt);
    EXPECT_EQ(TandrelType::styleFromRaw("largeTitle"), Style::largeTitle);
    EXPECT_EQ(TandrelType::styleFromRaw("large-title"), std::nullopt);
    EXPECT_EQ(TandrelType::allStyles().size(), 16u);
    EXPECT_EQ(TandrelType::rawValue(TandrelType::allStyles().back()), "numeral");
    EXPECT_TRUE(TandrelType::spec(Style::numeral).tabularDigits);
    EXPECT_EQ(TandrelType::spec(Style::mono).design, TandrelFontDesign::monospaced);
}

TEST(TandrelType, NearestStyleBoundaries) {
    // Pairs such as 10.7 and 10.75, or 28.99 and 29, straddle a limit between two styles. Zero and
    // negative sizes land on the smallest style, while NaN, which compares false with every
    // number, must land on display.
    struct Case {
        double size;
        Style plain, emphasized;
    } cases[] = {
        {10.7, Style::footnote, Style::caption},    {10.75, Style::subheadline, Style::sectionLabel},
        {12, Style::callout, Style::callout},       {13, Style::body, Style::headline},
        {14, Style::reading, Style::headline},      {14.75, Style::title3, Style::title3},
        {18.4, Style::title2, Style::title2},       {23.4, Style::title, Style::title},
        {28.99, Style::largeTitle, Style::largeTitle}, {29, Style::display, Style::display},
        {0, Style::footnote, Style::caption},       {-5, Style::footnote, Style::caption},
        {std::numeric_limits<double>::quiet_NaN(), Style::display, Style::display},
    };
    for (const auto& c : cases) {
        // Emphasis can change the answer for one size: 14 is reading when plain but headline when
        // emphasized.
        EXPECT_EQ(TandrelType::nearest(c.size, false), c.plain) << c.size;
        EXPECT_EQ(TandrelType::nearest(c.size, true), c.emphasized) << c.size;
    }
}

TEST(TandrelTypeStyle, ScalingRoundsLineHeightToHalfPoints) {
    // Body is 13 on a line of 18. 18 x 1.1 = 19.8 is 39.6 half points, which round to 40 and so
    // give 20; the size itself is not rounded.
    auto body = TandrelType::spec(Style::body).scaled(1.1);
    EXPECT_DOUBLE_EQ(body.size, 14.3);
    EXPECT_EQ(body.lineHeight, 20);  // 19.8
    // 21 x 1.25 = 26.25, a tie between 26 and 26.5; rounding ties to even would give 26.
    EXPECT_EQ(TandrelType::spec(Style::reading).scaled(1.25).lineHeight, 26.5);  // 52.5 half points round up
    auto title = TandrelType::spec(Style::title).scaled(2);
    EXPECT_EQ(title.size, 40);
    EXPECT_EQ(title.lineHeight, 50);
    EXPECT_EQ(title.tracking, -0.5);
    // A factor that is zero, negative or NaN leaves the style as it is, so a bad zoom value cannot
    // make text vanish.
    for (double f : {1.0, 0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(TandrelType::spec(Style::title).scaled(f), TandrelType::spec(Style::title)) << f;
    }
    EXPECT_NE(TandrelType::spec(Style::title).withTabularDigits(true), TandrelType::spec(Style::title));
    auto nan = TandrelType::spec(Style::body);
    nan.size = std::numeric_limits<double>::quiet_NaN();
    // Equality follows floating point, so a NaN size makes a style differ from itself. The loop
    // above could not pass if scaled() let a NaN through.
    EXPECT_NE(nan, nan);
}

TEST(TandrelTypeStyle, LineSpacingNeverNegative) {
    EXPECT_NEAR(TandrelType::spec(Style::body).lineSpacing(1), 2.4, 1e-9);
    EXPECT_EQ(TandrelType::spec(Style::display).lineSpacing(1), 0);
    // Body's line of 18 is less than 20, and the negative difference is held at 0; NaN also ends
    // as 0.
    EXPECT_EQ(TandrelType::spec(Style::body).lineSpacing(1, 20.0), 0);
    EXPECT_EQ(TandrelType::spec(Style::body).lineSpacing(1, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TandrelType::spec(Style::reading).lineHeightMultiple(), 1.5);
    EXPECT_DOUBLE_EQ(TandrelType::spec(Style::display).relativeTracking(), -0.01875);
}

TEST(TypeToken, SnappingNeverGivesFourteen) {
    using W = TandrelFontWeight;
    // A size of 14 is nearest to reading for plain text, yet here it must come out as 13, whatever
    // the weight.
    struct Case {
        double requested;
        W weight;
        double size;
    } cases[] = {{14, W::regular, 13}, {14, W::semibold, 13}, {14.75, W::regular, 15}, {10.75, W::bold, 11},
                 {9, W::regular, 10},  {40, W::regular, 32},  {13.8, W::regular, 13}, {23.5, W::medium, 26}};
    for (const auto& c : cases) EXPECT_EQ(TypeToken::stationerySize(c.requested, c.weight), c.size) << c.requested;
}

TEST(TypeToken, TokensCopyStylesAndSpaceLines) {
    EXPECT_EQ(TypeToken::sheetTitle, (TypeToken{17, TandrelFontWeight::semibold, false, 22, -0.1}));
    EXPECT_EQ(TypeToken::caption, (TypeToken{10, TandrelFontWeight::medium, false, 13, 0}));
    EXPECT_TRUE(TypeToken::countSmall.monospacedDigits);
    EXPECT_NEAR(TypeToken::reading.lineSpacing(1), 4.2, 1e-9);
    // The scale multiplies the finished difference: (21 - 1.2 x 14) x 1.5 = 6.3.
    EXPECT_NEAR(TypeToken::reading.lineSpacing(1.5), 6.3, 1e-9);
    EXPECT_NEAR(TypeToken::title.lineSpacing(1), 1, 1e-9);
    EXPECT_NEAR(TypeToken::title.lineSpacing(2), 2, 1e-9);
    EXPECT_NEAR(TypeToken::callout.lineSpacing(1), 1.6, 1e-9);
    EXPECT_EQ(TypeToken::note.lineSpacing(3), 0);
    // 18 - 1.2 x 20 = -6, held at 0.
    EXPECT_EQ((TypeToken{20, TandrelFontWeight::regular, false, 18, 0}).lineSpacing(1), 0);
}

}  // namespace
}  // namespace corvane
