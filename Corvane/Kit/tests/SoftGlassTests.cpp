/*
 * Checks the design tokens in two layers: the plain C++ rules for colour, surface, hairline,
 * shadow, fill and motion, and then SoftGlassStyle, which offers the same rules to QML by name.
 * The rules depend only on their arguments, so the cases are mostly tables over the dark, contrast
 * and reduce flags. The last test repeats some of the same numbers through the QML layer, so a
 * changed token usually has to be changed in both places. The spring cases also cover values that
 * are not finite, where the search for a settle time must still end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kit/core/SoftElevation.h"
#include "Kit/core/SoftFillRole.h"
#include "Kit/core/SoftGlass.h"
#include "Kit/core/SoftHairline.h"
#include "Kit/core/SoftMotionRole.h"
#include "Kit/core/SoftSurfaceKind.h"
#include "Kit/qt/SoftGlassStyle.h"

namespace corvane {
namespace {

// Each pair of hex digits is one channel divided by 255, so F6 gives 246 / 255 and F5 gives 245 /
// 255. Bits above the low 24 are dropped: the leading AB below is not read as an opacity, which
// comes only from the second argument.
TEST(SoftGlassTokens, HexColourTakesTheLow24Bits) {
    auto c = SoftRGBA::hex(0xF6F6F5, 1);
    EXPECT_DOUBLE_EQ(c.red, 246 / 255.0);
    EXPECT_DOUBLE_EQ(c.green, 246 / 255.0);
    EXPECT_DOUBLE_EQ(c.blue, 245 / 255.0);
    EXPECT_EQ(c.opacity, 1);
    EXPECT_EQ(SoftRGBA::hex(0xAB'F6F6F5, 0.3), SoftRGBA::hex(0xF6F6F5, 0.3));
    EXPECT_EQ(SoftGlass::Palette::positive(true), SoftRGBA::hex(0x30D158));
    EXPECT_EQ(SoftGlass::Palette::card(false), SoftRGBA::white(1));
}

// All but two of the eight flag combinations are listed. Reduced transparency gives solid whatever
// the other two say. Without it, glass needs to be both allowed and available, and lacking either
// one falls back to material.
TEST(SoftGlassTokens, SurfaceKindReduceTransparencyWinsThenGlassNeedsBoth) {
    struct Case {
        bool reduce, allows, available;
        SoftSurfaceKind kind;
    } cases[] = {
        {true, true, true, SoftSurfaceKind::solid},        {true, false, false, SoftSurfaceKind::solid},
        {false, true, true, SoftSurfaceKind::liquidGlass}, {false, true, false, SoftSurfaceKind::material},
        {false, false, true, SoftSurfaceKind::material},   {false, false, false, SoftSurfaceKind::material},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoftSurface::resolve(c.reduce, c.allows, c.available), c.kind)
            << c.reduce << c.allows << c.available;
    }
}

// A line is its width, then its inner and its outer colour. Increased contrast is decided first
// and gives a full-width outer line for glass and solid alike. Otherwise the width is 0.5 and the
// kind decides: glass draws neither colour, material both, solid only the inner one.
TEST(SoftGlassTokens, HairlineContrastFirstThenKind) {
    using K = SoftSurfaceKind;
    const auto none = std::optional<SoftRGBA>{};
    struct Case {
        K kind;
        bool dark, contrast;
        SoftHairline line;
    } cases[] = {
        {K::liquidGlass, false, true, {1.0, none, SoftRGBA::black(0.22)}},
        {K::solid, true, true, {1.0, none, SoftRGBA::white(0.28)}},
        {K::liquidGlass, true, false, {0.5, none, none}},
        {K::material, false, false, {0.5, SoftRGBA::white(0.6), SoftRGBA::black(0.05)}},
        {K::material, true, false, {0.5, SoftRGBA::white(0.16), SoftRGBA::black(0.3)}},
        {K::solid, false, false, {0.5, SoftRGBA::black(0.08), none}},
        {K::solid, true, false, {0.5, SoftRGBA::white(0.09), none}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoftHairline::standard(c.kind, c.dark, c.contrast), c.line)
            << int(c.kind) << c.dark << c.contrast;
    }
    // A missing colour differs from a present one, even a fully transparent one.
    EXPECT_NE((SoftHairline{0.5, SoftRGBA::black(0), std::nullopt}),
              (SoftHairline{0.5, std::nullopt, std::nullopt}));
}

// Flat is the one level without a shadow, in both schemes; the other three must be visible in
// each. The exact numbers are then checked for chosen pairs of level and scheme, the last one for
// its ambient layer alone.
TEST(SoftGlassTokens, ElevationShadowsByScheme) {
    for (bool dark : {false, true}) {
        EXPECT_EQ(SoftElevations::shadow(SoftElevation::flat, dark), SoftShadow::none());
        EXPECT_FALSE(SoftElevations::shadow(SoftElevation::flat, dark).isVisible());
        for (auto e : {SoftElevation::card, SoftElevation::panel, SoftElevation::floating}) {
            EXPECT_TRUE(SoftElevations::shadow(e, dark).isVisible()) << int(e) << dark;
        }
    }
    EXPECT_EQ(SoftElevations::shadow(SoftElevation::card, false),
              (SoftShadow{{0.06, 0.75, 0.5}, {0.08, 7, 4}}));
    EXPECT_EQ(SoftElevations::shadow(SoftElevation::panel, true), (SoftShadow{{0.20, 1, 1}, {0.35, 12, 8}}));
    EXPECT_EQ(SoftElevations::shadow(SoftElevation::floating, false),
              (SoftShadow{{0.04, 3, 2}, {0.12, 18, 12}}));
    EXPECT_EQ(SoftElevations::shadow(SoftElevation::floating, true).ambient, (SoftShadowLayer{0.40, 18, 12}));
}

TEST(SoftGlassTokens, FillOpacitiesAndContrastStep) {
    struct Case {
        SoftFillRole role;
        double light, dark;
    } cases[] = {{SoftFillRole::track, 0.05, 0.07},
                 {SoftFillRole::rest, 0.068, 0.08},
                 {SoftFillRole::hover, 0.10, 0.12},
                 {SoftFillRole::pressed, 0.14, 0.16}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SoftFill::opacity(c.role, false, false), c.light);
        EXPECT_DOUBLE_EQ(SoftFill::opacity(c.role, true, false), c.dark);
        // Increased contrast adds the same 0.06 to every role, so the steps between roles are
        // kept.
        EXPECT_DOUBLE_EQ(SoftFill::opacity(c.role, true, true), c.dark + 0.06);
    }
    // These two are written out as results, 0.08 + 0.06 = 0.14 for rest in dark and 0.14 + 0.06 =
    // 0.20 for pressed in light. The second also shows that the step applies in the light scheme.
    EXPECT_DOUBLE_EQ(SoftFill::opacity(SoftFillRole::rest, true, true), 0.14);
    EXPECT_DOUBLE_EQ(SoftFill::opacity(SoftFillRole::pressed, false, true), 0.20);
    EXPECT_EQ(SoftFill::color(SoftFillRole::hover, true, false), SoftRGBA::white(0.12));
    EXPECT_EQ(SoftFill::color(SoftFillRole::hover, false, false), SoftRGBA::black(0.10));
}

TEST(SoftGlassTokens, ConcentricRadiusAndHoverScaleClamp) {
    // An inner corner is the outer radius less the inset, but at least the given minimum: 28 - 8 =
    // 20 stands, while 16 - 8 = 8 is raised to 12.
    EXPECT_EQ(SoftGlass::Radius::concentric(28, 8, 12), 20);
    EXPECT_EQ(SoftGlass::Radius::concentric(16, 8, 12), 12);
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity minus infinity is not a number, and such a value compares false with everything.
    // The minimum has to win here as well, so the order of the arguments in a max or clamp
    // matters.
    EXPECT_EQ(SoftGlass::Radius::concentric(inf, inf, 12), 12);
    EXPECT_EQ(SoftGlass::Radius::concentric(std::nan(""), 8, 12), 12);

    // The hover scale is held between 1.0 and 1.02: 1.05 is cut to 1.02, 0.9 is raised to 1.0, and
    // 1.01 passes unchanged. Reduced motion gives 1.0 for the growing and the shrinking input
    // alike.
    struct Case {
        double in;
        bool reduce;
        double out;
    } cases[] = {
        {1.05, false, 1.02}, {0.9, false, 1.0}, {1.01, false, 1.01}, {1.05, true, 1.0}, {0.9, true, 1.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SoftGlass::Motion::hoverScale(c.in, c.reduce), c.out) << c.in;
    EXPECT_EQ(SoftGlass::Motion::enterStartScale(false), 0.96);
    EXPECT_EQ(SoftGlass::Motion::enterStartScale(true), 1.0);
    EXPECT_EQ(SoftGlass::Motion::pressedScale(false), 0.97);
    EXPECT_EQ(SoftGlass::Motion::pressedScale(true), 1.0);
}

// The settle time is where the spring has come to rest, so it can be longer than the response:
// appear has a response of 0.4 and settles at 0.47. A response already past the limit of 3 is
// returned as it is, as 3.5 shows. Near 1e17 neighbouring doubles are 16 apart, so adding a small
// step leaves the number unchanged, and a loop that relied on the sum growing would not end.
TEST(SoftGlassTokens, SpringSettleDuration) {
    struct Case {
        SoftSpring spring;
        double settle;
    } cases[] = {{SoftGlass::Motion::appear, 0.47},
                 {SoftGlass::Motion::selection, 0.35},
                 {SoftGlass::Motion::hover, 0.47},
                 {SoftGlass::Motion::pop, 0.43},
                 {{3.5, 0.5}, 3.5},
                 {{2.9, 0.1}, 3.01},
                 // Whatever the response, the search ends by the limit.
                 {{std::numeric_limits<double>::quiet_NaN(), 0.5}, 3.0},
                 {{0.5, std::numeric_limits<double>::quiet_NaN()}, 0.68},  // as a damping of 1
                 {{-1.0, 0.5}, 3.01},
                 {{0.0, 0.5}, 0.01},
                 // A negative response of any size takes its steps up to the limit, or settles at
                 // its first; minus infinity is at rest at the limit, as a response that is not a
                 // number.
                 {{-std::numeric_limits<double>::infinity(), 0.5}, 3.0},
                 {{-1e17, 0.5}, 3.0},
                 {{-1e17, 2.0}, 3.0},
                 {{-std::numeric_limits<double>::max(), 0.5}, 3.0},
                 {{-1e17, 0.995}, -1e17},
                 {{-5.0, 2.0}, 0.8}};
    for (const auto& c : cases) {
        // The tolerance of 0.006 is narrower than a hundredth, so a result one hundredth off
        // fails. A result that is not a number fails too, since it is not near anything.
        EXPECT_NEAR(c.spring.settleDuration(), c.settle, 0.006)
            << c.spring.response << " " << c.spring.dampingFraction;
    }
    // Damping of 1 or more uses (1 + wt)e^-wt, which decays later than e^-wt alone would.
    SoftSpring over{0.3, 1.0};
    // The two springs differ by only 0.001 in damping, so the longer time comes from the change of
    // formula at 1. The check against 3.0 makes sure it is a real settle time and not the limit.
    EXPECT_GT(over.settleDuration(), (SoftSpring{0.3, 0.999}.settleDuration()));
    EXPECT_LT(over.settleDuration(), 3.0);
}

TEST(SoftGlassTokens, MotionRolesAndReducedMotion) {
    using C = SoftMotionCurve;
    struct Case {
        SoftMotionRole role;
        C curve;
    } cases[] = {{SoftMotionRole::appear, C::springing({0.4, 0.86})},
                 {SoftMotionRole::dismiss, C::easeOut(0.2)},
                 {SoftMotionRole::selection, C::springing({0.3, 0.85})},
                 {SoftMotionRole::hover, C::springing({0.35, 0.75})},
                 {SoftMotionRole::press, C::easeOut(0.12)},
                 {SoftMotionRole::pop, C::springing({0.3, 0.7})}};
    for (const auto& c : cases) {
        EXPECT_EQ(SoftMotion::curve(c.role, false), c.curve) << int(c.role);
        // Under reduced motion the role no longer matters: springs and eases alike become one
        // short ease of 0.15.
        EXPECT_EQ(SoftMotion::curve(c.role, true), C::easeInOut(0.15)) << int(c.role);
    }
    EXPECT_EQ(SoftMotion::curve(SoftMotionRole::appear, true), SoftMotion::curve(SoftMotionRole::pop, true));
    // These keep the comparisons above meaningful: curves must differ when only the damping
    // differs, and when only the kind of ease does.
    EXPECT_NE(C::springing({0.3, 0.85}), C::springing({0.3, 0.7}));
    EXPECT_NE(C::easeOut(0.2), C::easeInOut(0.2));
}

TEST(SoftGlassStyle, QmlCallsResolveNamesToTokens) {
    SoftGlassStyle style;
    // The arguments are the role's name, dark, then increased contrast, so this is the 0.14 + 0.06
    // case from the fill test. The cast matches the float that fromRgbF takes.
    EXPECT_EQ(style.fill("pressed", false, true), QColor::fromRgbF(0, 0, 0, float(0.20)));
    EXPECT_EQ(style.fill("hover", true, false), QColor::fromRgbF(1, 1, 1, float(0.12)));
    EXPECT_EQ(style.palette("positive", false), QColor(0x34, 0xC7, 0x59));
    EXPECT_EQ(style.palette("inkHover", true), QColor(0xDB, 0xDB, 0xD9));
    EXPECT_EQ(style.surfaceKind(false, true), "material");  // no system glass here
    EXPECT_EQ(style.surfaceKind(true, true), "solid");

    // QML gets a map with flags beside the values, because a missing colour has to be told from a
    // transparent one. Solid in dark has only the inner line.
    auto hairline = style.hairline("solid", true, false);
    EXPECT_TRUE(hairline["hasInner"].toBool());
    EXPECT_FALSE(hairline["hasOuter"].toBool());
    EXPECT_EQ(hairline["width"].toDouble(), 0.5);

    auto shadow = style.shadow("floating", true);
    EXPECT_TRUE(shadow["visible"].toBool());
    EXPECT_EQ(shadow["ambient"].toMap()["radius"].toDouble(), 18);
    EXPECT_FALSE(style.shadow("flat", false)["visible"].toBool());

    auto press = style.curve("press", false);
    EXPECT_EQ(press["type"].toString(), "easeOut");
    // Durations reach QML in whole milliseconds, so 0.12 becomes 120. A spring hands over its
    // settle time, not its response: appear gives 470, not 400. With reduced motion the selection
    // spring gives way to the 0.15 ease, hence 150.
    EXPECT_EQ(press["duration"].toInt(), 120);
    EXPECT_EQ(style.curve("appear", false)["duration"].toInt(), 470);
    EXPECT_EQ(style.curve("selection", true)["duration"].toInt(), 150);
    // A thinner material lets more through.
    EXPECT_GT(style.material("regular", false).alphaF(), style.material("thin", false).alphaF());
    EXPECT_GT(style.material("thin", true).alphaF(), style.material("clear", true).alphaF());
}

}  // namespace
}  // namespace corvane
