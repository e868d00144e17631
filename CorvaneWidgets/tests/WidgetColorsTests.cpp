/*
 * Checks the widget palette: how account indexes map to colours, how paper and text react to
 * appearance and contrast, and how a window colour selects an appearance. Expected colours are
 * written as ARGB with full alpha, while window colours are plain RGB.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/WidgetColors.h"

namespace corvane {
namespace {

TEST(WidgetColors, EveryIndexMapsIntoTheTwentyFourSlots) {
    struct Case {
        std::int64_t index;
        InkAppearance appearance;
        std::uint32_t expected;
    };
    // The slot is the non-negative remainder by 24, whereas the C++ operator keeps the sign: -1
    // must give 23. 1000 is 41 times 24 plus 16. The smallest 64-bit value leaves -8, which
    // becomes 16; it can't be negated without overflow, so taking the absolute value first would
    // not work.
    const Case cases[] = {
        {0, InkAppearance::light, 0xFF3361AD},
        {24, InkAppearance::light, 0xFF3361AD},
        {-1, InkAppearance::light, 0xFF4D2B64},
        {-1, InkAppearance::darkContrast, 0xFF9E74C5},
        {1000, InkAppearance::dark, 0xFFAA7854},  // slot 16
        {1, InkAppearance::lightContrast, 0xFFAB5738},
        {std::numeric_limits<std::int64_t>::min(), InkAppearance::light, 0xFF6D4D36},  // slot 16 as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(WidgetColors::accountColor(c.index, c.appearance), c.expected);
    }
}

TEST(WidgetColors, PaperAndTextFollowTheAppearanceAndContrast) {
    // Contrast changes nothing about the paper; only light or dark counts.
    EXPECT_EQ(WidgetColors::paperColor(InkAppearance::dark), 0xFF1E1E1Eu);
    EXPECT_EQ(WidgetColors::paperColor(InkAppearance::darkContrast), 0xFF1E1E1Eu);
    EXPECT_EQ(WidgetColors::paperColor(InkAppearance::light), 0xFFFFFFFFu);
    EXPECT_EQ(WidgetColors::paperColor(InkAppearance::lightContrast), 0xFFFFFFFFu);
    for (const InkAppearance a : InkAppearance::allCases()) {
        SCOPED_TRACE(static_cast<int>(a));
        const bool more = a == InkAppearance::lightContrast || a == InkAppearance::darkContrast;
        // Muted text turns primary with more contrast; the secondary style never does.
        EXPECT_EQ(WidgetColors::softText(a) == WidgetColors::primaryText(a), more);
        EXPECT_NE(WidgetColors::secondaryText(a), WidgetColors::primaryText(a));
        // Text is light on dark paper and dark on light paper.
        EXPECT_EQ((WidgetColors::primaryText(a) & 0xFFFFFF) == 0xFFFFFF, a.isDark());
    }
}

TEST(WidgetColors, TheDesktopsWindowColourTellsLightFromDark) {
    struct Case {
        std::uint32_t window;
        bool dark;
    };
    // Blue and yellow rule out judging by a single channel: the brightest one would call blue
    // light, and the darkest one would call yellow dark.
    const Case cases[] = {{0x1E1E1E, true}, {0x353535, true}, {0xEFEFEF, false}, {0xFFFFFF, false},
                          {0x0000FF, true},  // saturated blue looks dark though one channel is full
                          {0xFFFF00, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(WidgetColors::appearanceForWindow(c.window, false).isDark(), c.dark);
        // The second argument picks the contrast variant and must not shift the border between
        // light and dark.
        EXPECT_EQ(WidgetColors::appearanceForWindow(c.window, true),
                  c.dark ? InkAppearance::darkContrast : InkAppearance::lightContrast);
    }
}

}  // namespace
}  // namespace corvane
