/*
 * Checks the values the soft controls are drawn with: capsule and icon buttons, the segmented
 * picker, the input dock and the demo catalog. Apart from the catalog, the styles are pure rules
 * that turn flags such as dark, hovering or pressed into colours, sizes, scales and opacities.
 * Both kinds of button read the same state type, which softState fills in. The catalog alone
 * changes while it is tested, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kit/core/SoftCapsuleButtonStyle.h"
#include "Kit/core/SoftGlassCatalog.h"
#include "Kit/core/SoftIconButtonStyle.h"
#include "Kit/core/SoftInputDockStyle.h"
#include "Kit/core/SoftSegmentedStyle.h"

namespace corvane {
namespace {

using Capsule = SoftCapsuleButtonStyle;
using Prominence = Capsule::Prominence;
using ControlState = Capsule::State;

// Sets the three flags most cases vary and leaves the others at their defaults, enabled and
// without increased contrast or reduced motion. Tests that need those set them on the returned
// copy.
ControlState softState(bool dark, bool hovering = false, bool pressed = false) {
    ControlState s;
    s.dark = dark;
    s.hovering = hovering;
    s.pressed = pressed;
    return s;
}

// Primary buttons invert with the scheme: white text on a near-black fill in light, near-black
// text on a pale fill in dark. An accent button returns no fill of its own here, so its hover
// shows through accentBrightening, 0.05 against 0 at rest. The primary row that is both hovered
// and pressed expects the hover tone, while the secondary row with the same flags expects the
// pressed wash.
TEST(SoftCapsuleButtonStyle, MetricsColoursAndFillsByProminenceAndState) {
    struct Metric {
        Capsule::Size size;
        double font, padding, height;
    } metrics[] = {{Capsule::Size::small, 12, 10, 24},
                   {Capsule::Size::regular, 13, 12, 28},
                   {Capsule::Size::large, 13.5, 16, 33}};
    for (const auto& m : metrics) {
        auto got = Capsule::metrics(m.size);
        EXPECT_EQ(got.fontSize, m.font);
        EXPECT_EQ(got.horizontalPadding, m.padding);
        EXPECT_EQ(got.height, m.height);
    }

    struct Case {
        Prominence p;
        ControlState state;
        SoftRGBA text;
        std::optional<SoftRGBA> fill;
    } cases[] = {
        {Prominence::primary, softState(false), SoftRGBA::white(1), SoftRGBA::hex(0x151515)},
        {Prominence::primary, softState(false, true), SoftRGBA::white(1), SoftRGBA::hex(0x262626)},
        {Prominence::primary, softState(true, true, true), SoftRGBA::hex(0x151515), SoftRGBA::hex(0xDBDBD9)},
        {Prominence::accent, softState(true), SoftRGBA::white(0.95), std::nullopt},
        {Prominence::secondary, softState(false), SoftRGBA::black(0.55), SoftRGBA::black(0.068)},
        {Prominence::secondary, softState(true, true), SoftRGBA::white(0.75), SoftRGBA::white(0.12)},
        // Press wins over hover for the secondary wash only.
        {Prominence::secondary, softState(false, true, true), SoftRGBA::black(0.75), SoftRGBA::black(0.14)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Capsule::textColor(c.p, c.state), c.text) << int(c.p);
        EXPECT_EQ(Capsule::fill(c.p, c.state), c.fill) << int(c.p);
    }
    EXPECT_EQ(Capsule::accentBrightening(softState(false, true)), 0.05);
    EXPECT_EQ(Capsule::accentBrightening(softState(false)), 0);
    EXPECT_FALSE(Capsule::mediumWeight(Prominence::secondary));
    EXPECT_TRUE(Capsule::mediumWeight(Prominence::accent));
}

TEST(SoftCapsuleButtonStyle, ShadowsOutlinePressAndDisabled) {
    // Each shadow has two layers, and the middle number of a layer is its radius. Going dark
    // changes only the first numbers of the accent shadow, so its shape stays the same. Secondary
    // buttons cast no shadow.
    EXPECT_EQ(Capsule::shadow(Prominence::primary, false), (SoftShadow{{0.12, 1.5, 1}, {0.10, 6, 5}}));
    EXPECT_EQ(Capsule::shadow(Prominence::accent, false), (SoftShadow{{0.10, 1.5, 1}, {0.08, 6, 5}}));
    EXPECT_EQ(Capsule::shadow(Prominence::accent, true), (SoftShadow{{0.30, 1.5, 1}, {0.30, 6, 5}}));
    EXPECT_FALSE(Capsule::shadow(Prominence::secondary, true).isVisible());

    // An outline takes both a secondary button and increased contrast; either one alone gives
    // none. Its white at 0.28 is the same as the dark contrast hairline in the glass tokens.
    auto contrast = softState(true);
    contrast.increasedContrast = true;
    EXPECT_EQ(Capsule::outline(Prominence::secondary, contrast), SoftRGBA::white(0.28));
    EXPECT_EQ(Capsule::outline(Prominence::primary, contrast), std::nullopt);
    EXPECT_EQ(Capsule::outline(Prominence::secondary, softState(true)), std::nullopt);

    // A press shrinks the button to 0.97, but under reduced motion it keeps its size and fades to
    // 0.8 instead, so the press can still be seen. Disabled replaces that fade and is not
    // multiplied with it: a pressed, disabled button has an opacity of 0.45, not 0.8 * 0.45 =
    // 0.36.
    struct Case {
        bool pressed, reduceMotion, enabled;
        double scale, opacity;
    } cases[] = {{false, false, true, 1.0, 1.0},
                 {true, false, true, 0.97, 1.0},
                 {true, true, true, 1.0, 0.8},
                 {false, false, false, 1.0, 0.45},
                 {true, true, false, 1.0, 0.45}};
    for (const auto& c : cases) {
        auto s = softState(false, false, c.pressed);
        s.reduceMotion = c.reduceMotion;
        s.enabled = c.enabled;
        EXPECT_EQ(Capsule::scale(s), c.scale) << c.pressed << c.reduceMotion << c.enabled;
        EXPECT_EQ(Capsule::opacity(s), c.opacity) << c.pressed << c.reduceMotion << c.enabled;
    }
}

TEST(SoftIconButtonStyle, FillRoleForegroundAndShape) {
    SoftIconButtonStyle plain;  // the default: 28, a circle, no resting fill
    SoftIconButtonStyle resting{28, 8.0, true};
    // Without a resting fill an idle button has no role at all, yet it still gets one on hover.
    // When hover and press are both set, press decides.
    EXPECT_EQ(plain.fillRole(softState(false)), std::nullopt);
    EXPECT_EQ(plain.fillRole(softState(false, true)), SoftFillRole::hover);
    EXPECT_EQ(resting.fillRole(softState(false)), SoftFillRole::rest);
    EXPECT_EQ(resting.fillRole(softState(false, true, true)), SoftFillRole::pressed);
    // With no radius given, half the size is used, 28 / 2 = 14, which makes a circle. An explicit
    // 0 must stay 0, a square, and not be taken for a missing radius.
    EXPECT_EQ(plain.radius(), 14);
    EXPECT_EQ(resting.radius(), 8);
    EXPECT_EQ((SoftIconButtonStyle{28, 0.0, false}.radius()), 0);

    auto contrast = softState(true);
    contrast.increasedContrast = true;
    EXPECT_EQ(SoftIconButtonStyle::foreground(softState(false)), SoftRGBA::black(0.55));
    EXPECT_EQ(SoftIconButtonStyle::foreground(contrast), SoftRGBA::white(0.75));
    EXPECT_EQ(SoftIconButtonStyle::foreground(softState(true, false, true)), SoftRGBA::white(0.88));

    // Under reduced motion a press changes neither scale nor opacity.
    auto pressed = softState(false, false, true);
    // Unlike the capsule button, an icon button does not fade in place of shrinking here, so the
    // fill role is what still shows the press. Disabled lowers the opacity to 0.4 even so.
    pressed.reduceMotion = true;
    EXPECT_EQ(SoftIconButtonStyle::scale(pressed), 1.0);
    EXPECT_EQ(SoftIconButtonStyle::opacity(pressed), 1.0);
    pressed.enabled = false;
    EXPECT_EQ(SoftIconButtonStyle::opacity(pressed), 0.4);
}

TEST(SoftSegmentedStyle, SelectionLabelsAndPill) {
    const std::vector<std::string> options{"Day", "Week", "Month"};
    // The index counts from zero, so "Week" is 1. A value outside the options, or an empty list of
    // options, selects nothing and does not fall back to the first.
    EXPECT_EQ(SoftSegmentedStyle::selectedIndex(options, std::string("Week")), 1u);
    EXPECT_EQ(SoftSegmentedStyle::selectedIndex(options, std::string("Year")), std::nullopt);
    EXPECT_EQ(SoftSegmentedStyle::selectedIndex(std::vector<std::string>{}, std::string("Day")),
              std::nullopt);
    EXPECT_FALSE(SoftSegmentedStyle::writesSelection(true));
    EXPECT_TRUE(SoftSegmentedStyle::writesSelection(false));

    EXPECT_EQ(SoftSegmentedStyle::labelColor(true, false, false), SoftRGBA::black(0.88));
    EXPECT_EQ(SoftSegmentedStyle::labelColor(false, true, true), SoftRGBA::white(0.72));
    EXPECT_EQ(SoftSegmentedStyle::labelColor(false, false, false), SoftRGBA::black(0.55));
    EXPECT_EQ(SoftSegmentedStyle::pillFill(false), SoftRGBA::white(1));
    EXPECT_EQ(SoftSegmentedStyle::pillFill(true), SoftRGBA::white(0.16));
    EXPECT_EQ(SoftSegmentedStyle::pillShadow(true), (SoftShadowLayer{0.25, 1.5, 0.5}));
    // The pill gets an outline only in the contrast case, with the same black at 0.22 as the light
    // contrast hairline of the glass tokens.
    EXPECT_EQ(SoftSegmentedStyle::pillOutline(false, true), SoftRGBA::black(0.22));
    EXPECT_EQ(SoftSegmentedStyle::pillOutline(true, false), std::nullopt);
}

TEST(SoftInputDockStyle, InsetWellOpaqueOnlyUnderReducedTransparency) {
    // The first flag is the dark scheme and the second reduced transparency. In dark the well goes
    // from a white wash at 0.15 to a solid colour, and its hairline kind changes from material to
    // solid along with it.
    EXPECT_EQ(SoftInputDockStyle::wellFill(false, false), SoftRGBA::white(0.62));
    EXPECT_EQ(SoftInputDockStyle::wellFill(true, false), SoftRGBA::white(0.15));
    EXPECT_EQ(SoftInputDockStyle::wellFill(true, true), SoftRGBA::hex(0x2A2A29));
    EXPECT_EQ(SoftInputDockStyle::wellShadow(false), (SoftShadowLayer{0.05, 1, 1}));
    EXPECT_EQ(SoftInputDockStyle::wellHairlineKind(true), SoftSurfaceKind::solid);
    EXPECT_EQ(SoftInputDockStyle::wellHairlineKind(false), SoftSurfaceKind::material);
}

// The button's title names what the next press will do, so it reads "Hide" while the card is
// shown. toggleCard flips the state and returns the curve for the change it has just made, which
// is why the two calls below expect different curves and must stay in this order.
TEST(SoftGlassCatalog, DemoStateCardsAndTheHideShowCurve) {
    SoftGlassCatalog catalog;
    EXPECT_EQ(catalog.segment, "Day");
    EXPECT_TRUE(catalog.note.empty());
    EXPECT_EQ(catalog.transitionButtonTitle(), "Hide");
    EXPECT_EQ(SoftGlassCatalog::notePlaceholder, "Note to Tovin\u2026");

    // Hiding eases out quickly; showing comes back on the appear spring.
    EXPECT_EQ(catalog.toggleCard(), SoftMotionCurve::easeOut(0.2));
    EXPECT_FALSE(catalog.showsCard);
    EXPECT_EQ(catalog.transitionButtonTitle(), "Show");
    EXPECT_EQ(catalog.toggleCard(), SoftMotionCurve::springing({0.4, 0.86}));
    EXPECT_TRUE(catalog.showsCard);

    EXPECT_EQ(SoftGlassCatalog::cardTitle(0), "Card 1");
    // Titles count from one while indexes count from zero. The delay grows with the index: 0.12
    // for the third card fits 0.06 for each card before it.
    EXPECT_EQ(SoftGlassCatalog::cardTitle(2), "Card 3");
    EXPECT_DOUBLE_EQ(SoftGlassCatalog::cardDelay(2), 0.12);
    EXPECT_EQ(SoftGlassCatalog::backgroundLevel(true), 0.11);
    EXPECT_EQ(SoftGlassCatalog::backgroundLevel(false), 0.965);
}

}  // namespace
}  // namespace corvane
