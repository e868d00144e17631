/*
 * Fixes the size and place of the update dot by exact numbers, then reads single pixels of a
 * marked image to tell the dot, the erased ring and the untouched symbol apart.
 */
#include "Kit/qt/TandrelUpdateBadge.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

TEST(TandrelUpdateBadge, TheDotIsAThirdOfTheHeightBetweenFiveAndSixPoints) {
    // 16 / 3 = 5.33 gives 6, so a third is not rounded to the nearest; 22 / 3 = 7.33 is held at 6
    // and 8 / 3 = 2.67 is raised to 5.
    EXPECT_EQ(TandrelUpdateBadge::dotDiameter(16), 6);
    EXPECT_EQ(TandrelUpdateBadge::dotDiameter(13), 5);
    EXPECT_EQ(TandrelUpdateBadge::dotDiameter(22), 6);
    EXPECT_EQ(TandrelUpdateBadge::dotDiameter(8), 5);
    EXPECT_EQ(TandrelUpdateBadge::dotRect(QRectF(0, 0, 16, 16)), QRectF(10, 0, 6, 6));
}

TEST(TandrelUpdateBadge, TheMarkedImageHasABlackDotInATransparentRingAndKeepsTheRest) {
    test::qtApp();
    QImage symbol(32, 32, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(QColor(0x20, 0x40, 0x60));
    const QImage marked = TandrelUpdateBadge::badged(symbol);
    // 32 high: a 6-point dot at (26, 0); the ring reaches 1.25 points beyond it.
    EXPECT_EQ(marked.pixelColor(29, 3), QColor(Qt::black));
    // Pixel 25 lies between the ring's outer edge at 24.75 and the dot's edge at 26.
    EXPECT_EQ(marked.pixelColor(25, 3).alpha(), 0) << "the ring is erased";
    EXPECT_EQ(marked.pixelColor(10, 20), QColor(0x20, 0x40, 0x60)) << "the symbol stays";
    EXPECT_EQ(marked.size(), symbol.size());

    EXPECT_EQ(TandrelUpdateBadge::menuBarIcon(QStringLiteral("no.such.symbol")), std::nullopt);
    const auto icon = TandrelUpdateBadge::menuBarIcon(QStringLiteral("tray"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->isMask());
}

}  // namespace
}  // namespace corvane
