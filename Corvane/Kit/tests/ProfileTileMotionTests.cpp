// A profile tile in a real engine (beside the kit's views, where it finds them), its animations
// stepped by hand: a change of selection moves every colour of the tile together over 0.18 s,
// eased in and out; hover changes its look at once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <QAnimationDriver>
#include <QColor>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>

#include "KitLook.h"

namespace corvane {
namespace {

// The animations' clock: time passes only when the test says so.
class SteppedAnimationClock : public QAnimationDriver {
public:
    qint64 elapsed() const override { return now_; }
    void step(int milliseconds) {
        // An animation started since the last step joins the clock once the loop has turned.
        QCoreApplication::processEvents();
        now_ += milliseconds;
        advance();
    }

private:
    qint64 now_ = 0;
};

struct TileFixture : test::KitLook {
    SteppedAnimationClock clock;
    std::unique_ptr<QObject> tile;

    TileFixture() {
        clock.install();
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Corvane.Kit
ProfileTile { width: 96; title: "Clients"; glyph: ({ monogram: "Cl" }); count: 3; takesInput: false }
)",
                          QUrl(QStringLiteral("qrc:/corvane/qml/ProfileTileMotionTest.qml")));
        tile.reset(component.create());
        if (!tile) ADD_FAILURE() << component.errorString().toStdString();
    }
    ~TileFixture() {
        tile.reset();
        clock.uninstall();
    }

    QColor colorOf(const char* item, const char* property = "color") const {
        const auto* found = tile->findChild<QObject*>(QString::fromLatin1(item));
        if (!found) return {};
        if (std::string(property) == "border") return found->property("border").value<QObject*>()->property("color").value<QColor>();
        return found->property(property).value<QColor>();
    }
    // Every colour of the tile, by part.
    std::map<std::string, QColor> colors() const {
        return {{"fill", colorOf("profileTileFace")},
                {"border", colorOf("profileTileFace", "border")},
                {"glyph", colorOf("profileTileMonogram")},
                {"count", colorOf("profileTileCount")},
                {"title", colorOf("profileTileTitle")}};
    }
    double borderWidth() const {
        return tile->findChild<QObject*>(QStringLiteral("profileTileFace"))->property("border").value<QObject*>()
            ->property("width").toDouble();
    }
};

// The share of the way from `from` to `to` that `at` has gone, channel by channel; every channel
// that differs must have gone the same share.
double shareOfTheWay(const QColor& from, const QColor& to, const QColor& at) {
    double share = -1;
    const double channels[][3] = {{from.redF(), to.redF(), at.redF()},
                                  {from.greenF(), to.greenF(), at.greenF()},
                                  {from.blueF(), to.blueF(), at.blueF()},
                                  {from.alphaF(), to.alphaF(), at.alphaF()}};
    for (const auto& [a, b, c] : channels) {
        if (std::abs(b - a) < 0.05) continue;
        const double here = (c - a) / (b - a);
        if (share >= 0 && std::abs(here - share) > 0.05) return -1;
        share = here;
    }
    return share;
}

TEST(ProfileTileMotion, SelectingMovesEveryColourTogetherOverItsTimeAndHoverChangesAtOnce) {
    TileFixture f;
    ASSERT_TRUE(f.tile);
    // Dark, where the hovered card differs from the page.
    f.theme.showAppearanceForCapture(QStringLiteral("dark"));
    const auto resting = f.colors();
    EXPECT_DOUBLE_EQ(f.borderWidth(), 0.75);

    f.tile->setProperty("isSelected", true);
    f.clock.step(0);
    EXPECT_EQ(f.colors(), resting) << "the selection waits for the animation's first frame";
    f.clock.step(90);
    const auto halfway = f.colors();
    f.clock.step(100);
    const auto selected = f.colors();
    EXPECT_DOUBLE_EQ(f.borderWidth(), 1.5);
    for (const auto& [part, from] : resting) {
        SCOPED_TRACE(part);
        ASSERT_NE(from, selected.at(part)) << "selection changes every colour of the tile";
        // Half the time of an ease in and out is half the way.
        EXPECT_NEAR(shareOfTheWay(from, selected.at(part), halfway.at(part)), 0.5, 0.05)
            << halfway.at(part).name(QColor::HexArgb).toStdString();
    }

    // Hover: the unselected tile takes the card at once; the selected one keeps its wash.
    f.tile->setProperty("isSelected", false);
    f.clock.step(300);
    ASSERT_EQ(f.colors(), resting);
    f.tile->setProperty("hoveredOutside", true);
    EXPECT_NE(f.colors().at("fill"), resting.at("fill")) << "hover shows without an animation";
    EXPECT_EQ(f.colors().at("title"), resting.at("title"));
    f.tile->setProperty("isSelected", true);
    f.clock.step(0);
    f.clock.step(300);
    EXPECT_EQ(f.colors().at("fill"), selected.at("fill"));
}

}  // namespace
}  // namespace corvane
