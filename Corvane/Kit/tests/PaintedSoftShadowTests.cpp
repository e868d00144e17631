#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QVariantMap>
#include <vector>

#include "Kit/qt/PaintedSoftShadow.h"
#include "QtTestApp.h"

namespace corvane {
namespace {

// A square of 255 in a clear buffer, blurred: the bell stays centred (a running sum that slips by
// a pixel leans it to one side), ends three box radii past the square, and a large square keeps
// its middle full with its edge at about half.
TEST(KitPaintedShadow, TheBlurSpreadsASquareEvenlyAndNoFurtherThanItsThreeBoxes) {
    struct Case {
        int side, square, boxRadius;
    } cases[] = {{61, 9, 3}, {81, 41, 3}, {33, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.square);
        std::vector<uchar> pixels(size_t(c.side * c.side), 0);
        const int first = (c.side - c.square) / 2;
        const int last = first + c.square - 1;
        for (int y = first; y <= last; ++y)
            for (int x = first; x <= last; ++x) pixels[size_t(y * c.side + x)] = 255;
        PaintedSoftShadow::blurAlpha(pixels.data(), c.side, c.side, c.side, c.boxRadius);
        const auto at = [&](int x, int y) { return int(pixels[size_t(y * c.side + x)]); };
        const int middle = c.side / 2;
        const int reach = 3 * c.boxRadius;
        for (int d = 0; d <= middle; ++d) {
            EXPECT_EQ(at(middle - d, middle), at(middle + d, middle)) << d;
            EXPECT_EQ(at(middle, middle - d), at(middle, middle + d)) << d;
            if (d > 0) {
                EXPECT_LE(at(middle + d, middle), at(middle + d - 1, middle)) << d;
            }
        }
        EXPECT_GT(at(last + reach, middle), 0);
        EXPECT_EQ(at(last + reach + 1, middle), 0);
        EXPECT_EQ(at(middle, last + reach + 1), 0);
        if (c.square > 2 * reach + 2) {
            EXPECT_EQ(at(middle, middle), 255);
            EXPECT_EQ(at(first + reach, middle), 255);
            EXPECT_NEAR(at(last, middle), 150, 30);
        }
    }
}

// The painted layers: clear far away, falling below the shape more than above it (the layers'
// drop), and over the shape itself either the layers or, cut out, nothing.
TEST(KitPaintedShadow, TheLayersFallBelowTheShapeAndCutOutClearsIt) {
    test::qtApp();
    for (const bool cutOut : {false, true}) {
        SCOPED_TRACE(cutOut);
        PaintedSoftShadow shadow;
        shadow.setSize(QSizeF(200, 140));
        shadow.setReach(40);
        shadow.setShapeRadius(10);
        shadow.setCutOut(cutOut);
        shadow.setShadow({{"visible", true},
                          {"contact", QVariantMap{{"opacity", 0.2}, {"radius", 2}, {"y", 1}}},
                          {"ambient", QVariantMap{{"opacity", 0.3}, {"radius", 12}, {"y", 8}}}});
        QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            shadow.paint(&painter);
        }
        const auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        EXPECT_EQ(alpha(2, 2), 0);
        EXPECT_EQ(alpha(197, 137), 0);
        // The shape spans 40..160 across and 40..100 down.
        EXPECT_GT(alpha(100, 104), alpha(100, 36) + 20);
        EXPECT_GT(alpha(163, 70), 0);
        EXPECT_EQ(alpha(163, 70), alpha(36, 70));
        if (cutOut) {
            EXPECT_EQ(alpha(100, 70), 0);
        } else {
            EXPECT_NEAR(alpha(100, 70), int(255 * (1 - 0.8 * 0.7)), 6);
        }
    }
}

}  // namespace
}  // namespace corvane
