/*
 * Checks by plain comparison the colours, shadows, springs, mailbox glyphs and row densities of
 * the kit's core headers. The palette tests go through one helper, which fetches the entry for a
 * colour and theme id and resolves it against an appearance, a fixed desktop accent and the theme
 * of that same id. Built entries outlive a single test, so the test that counts them measures a
 * difference, not a total. The other tests call the kit's functions and constants directly and
 * need no set-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/RowDensity.h"
#include "Kit/core/StationeryPalette.h"
#include "Kit/core/TandrelAccent.h"
#include "Kit/core/TandrelFlat.h"
#include "Kit/core/TandrelMotion.h"
#include "Kit/core/TandrelTheme.h"

namespace corvane {
namespace {

// Differs from nord's accent (0x88C0D0) and graphite's (0x5B5B66), so a result shows whether the
// theme's accent or the desktop's was used.
constexpr KitColor desktopAccent = KitColor::hex(0x3584E4);

// The id goes in twice: it picks the palette entry and the theme that entry is resolved against.
// Two different ids would mix one theme's bindings with another's values.
KitColor themed(StationeryColor color, const char* themeID, InkAppearance appearance) {
    return StationeryPalette::themed(color, themeID).resolve(appearance, desktopAccent, TandrelTheme::theme(themeID));
}

TEST(StationeryPalette, SystemThemeShowsTheAppsFourAppearanceValues) {
    using A = InkAppearance;
    EXPECT_EQ(themed(StationeryColor::ink, "system", A::light), KitColor::hex(0x1D1D1F));
    EXPECT_EQ(themed(StationeryColor::ink, "system", A::dark), KitColor::hex(0xECECEE));
    EXPECT_EQ(themed(StationeryColor::ink, "system", A::lightContrast), KitColor::hex(0x000000));
    EXPECT_EQ(themed(StationeryColor::ink, "system", A::darkContrast), KitColor::hex(0xFFFFFF));
    EXPECT_EQ(themed(StationeryColor::page, "system", A::darkContrast), KitColor::hex(0x1E1E1E));
    EXPECT_EQ(themed(StationeryColor::deep, "system", A::darkContrast), KitColor::hex(0x2C2C2E));
    EXPECT_EQ(themed(StationeryColor::accentWash, "system", A::dark), desktopAccent.withAlpha(0.2));
    EXPECT_EQ(themed(StationeryColor::selection, "system", A::lightContrast), desktopAccent.withAlpha(0.24));
}

TEST(StationeryPalette, OtherThemesBindTokensWithTheAppsValuesAsFallback) {
    using A = InkAppearance;
    // Nord answers even a light appearance with its own dark page: a bound token wins over the
    // app's light value.
    EXPECT_EQ(themed(StationeryColor::page, "nord", A::light), KitColor::hex(0x2E3440));
    EXPECT_EQ(themed(StationeryColor::rule, "nord", A::dark), KitColor::hex(0xECEFF4, 0.1));
    EXPECT_EQ(themed(StationeryColor::accentWash, "nord", A::dark), KitColor::hex(0x88C0D0, 0.16));
    EXPECT_EQ(themed(StationeryColor::selection, "graphite", A::light), KitColor::hex(0x5B5B66, 0.2));
    // An id the kit doesn't know still gets its own key and shows the app's values, the
    // accent-based ones at the further opacity.
    EXPECT_EQ(themed(StationeryColor::card, "ocean", A::dark), KitColor::hex(0x2C2C2E));
    // The opacities multiply: the light wash's 0.1 times the further 0.16 gives an alpha of 0.016.
    EXPECT_EQ(themed(StationeryColor::accentWash, "ocean", A::light), desktopAccent.withAlpha(0.1 * 0.16));
}

TEST(StationeryPalette, EachThemeAndColourIsBuiltOnce) {
    // Earlier tests may have built entries already, so the count is read first. No other test here
    // uses these two ids, so both lookups have to build.
    auto before = StationeryPalette::builtCount();
    const auto& nordPage = StationeryPalette::themed(StationeryColor::page, "cache-test-nord");
    const auto& systemPage = StationeryPalette::themed(StationeryColor::page, "cache-test-system");
    EXPECT_EQ(StationeryPalette::builtCount(), before + 2);
    // Compares addresses, not colours: an equal copy would fail. The first reference must also
    // survive the building of the second entry.
    EXPECT_EQ(&StationeryPalette::themed(StationeryColor::page, "cache-test-nord"), &nordPage);
    EXPECT_EQ(&StationeryPalette::themed(StationeryColor::page, "cache-test-system"), &systemPage);
    EXPECT_EQ(StationeryPalette::builtCount(), before + 2);
}

TEST(StationeryPalette, FixedColoursAndAccountInks) {
    EXPECT_EQ(StationeryPalette::fixed(FixedColor::alert, false, desktopAccent), KitColor::hex(0xD70015));
    EXPECT_EQ(StationeryPalette::fixed(FixedColor::setAside, true, desktopAccent),
              StationeryPalette::fixed(FixedColor::success, true, desktopAccent));
    EXPECT_EQ(StationeryPalette::fixed(FixedColor::focusRing, true, desktopAccent), desktopAccent);
    EXPECT_EQ(StationeryPalette::accountName(-1), "Aubergine");
    EXPECT_EQ(StationeryPalette::accountName(24), "Ink Blue");
    EXPECT_EQ(StationeryPalette::accountName(25), "Terracotta");
    EXPECT_EQ(StationeryPalette::account(-1, InkAppearance::darkContrast), KitColor::hex(0x9E74C5));
}

TEST(TandrelFlat, AccentFlatAndMotionConstants) {
    EXPECT_EQ(TandrelAccent::standard().dark, KitColor::hex(0x5636E6));
    // Only the first colour differs from pink, so equality has to look at both. The outer
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_NE((TandrelAccent{KitColor::hex(1), TandrelAccent::pink().dark}), TandrelAccent::pink());
    EXPECT_EQ(TandrelAccent::orange().softFill(false, false), KitColor::hex(0xFF6417, 0.12));
    EXPECT_EQ(TandrelAccent::violet().softFill(true, false), KitColor::hex(0x5636E6, 0.25));
    EXPECT_EQ(TandrelAccent::violet().softFill(false, true), KitColor::hex(0x5636E6, 0.2));
    // The top byte is dropped, so an alpha packed into the number has no effect; opacity is the
    // separate second argument.
    EXPECT_EQ(KitColor::hex(0xFF123456), KitColor::hex(0x123456));
    EXPECT_EQ(TandrelFlat::controlFill(false, true), KitColor::hex(0xE4E4E7));
    EXPECT_EQ(TandrelFlat::controlFill(true, false), KitColor::hex(0x3F3F46));
    EXPECT_EQ(TandrelFlat::border(true, true), kitWhite.withAlpha(0.3));
    EXPECT_EQ(TandrelFlat::hoverBorder(true, true), kitWhite.withAlpha(0.45));
    // Inactive shadows keep both layers at opacity 0.
    EXPECT_EQ(TandrelFlat::ambientShadow(true, false).color.alpha, 0);
    EXPECT_EQ(TandrelFlat::ambientShadow(true, false).radius, 32);
    EXPECT_EQ(TandrelFlat::contactShadow(false, true).color, kitBlack.withAlpha(0.04));
    EXPECT_EQ(TandrelMotion::snappy.response, 0.28);
    // A response of one second with no damping swings once a second.
    EXPECT_NEAR((TandrelSpring{1, 0}).stiffness(), 4 * 3.14159265358979 * 3.14159265358979, 1e-9);
    // Damping is twice the damping fraction times 2π over the response: 2 * 0.58 * 12.566 is about
    // 14.58.
    EXPECT_NEAR(TandrelMotion::bouncy.damping(), 2 * 0.58 * 2 * 3.14159265358979 / 0.5, 1e-9);
}

TEST(MailboxGlyph, TitlesSymbolsTintsAndRoles) {
    EXPECT_EQ(MailboxGlyph::allCases().size(), 20u);
    EXPECT_EQ(MailboxGlyph(MailboxGlyph::screener).title(), "The Screener");
    EXPECT_EQ(MailboxGlyph(MailboxGlyph::smartFolder).symbolName(), "line.3.horizontal.decrease.circle");
    EXPECT_EQ(MailboxGlyph(MailboxGlyph::promotions).tint().fixed, FixedColor::flag);
    EXPECT_FALSE(MailboxGlyph(MailboxGlyph::flagged).tint().isAccent);
    EXPECT_TRUE(MailboxGlyph(MailboxGlyph::inbox).tint().isAccent);
    auto plain = MailboxGlyph::fromSpecialUse(std::nullopt);
    EXPECT_EQ(plain, MailboxGlyph::folder);
    EXPECT_EQ(plain.title(), "Folder");
    EXPECT_TRUE(plain.tint().isAccent);
    EXPECT_EQ(MailboxGlyph::fromSpecialUse(SpecialUse::all), MailboxGlyph::allMail);
}

TEST(RowDensity, LevelAndCompactSwitch) {
    EXPECT_EQ(rowDensity("comfortable", true), RowDensity::compact);
    // The switch alone decides on compact: a stored "compact" with the switch off falls back to
    // comfortable, though the raw parser below does accept that word.
    EXPECT_EQ(rowDensity("compact", false), RowDensity::comfortable);
    EXPECT_EQ(rowDensity(std::nullopt, false), RowDensity::comfortable);
    EXPECT_EQ(rowDensity("standard", false), RowDensity::standard);
    // Raw names match by exact case, and an unknown one gives no value instead of a default.
    EXPECT_EQ(rowDensityFromRaw("Standard"), std::nullopt);
    EXPECT_EQ(rowDensityFromRaw("compact"), RowDensity::compact);
}

}  // namespace
}  // namespace corvane
