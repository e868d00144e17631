/*
 * Pins the sizes, colours and words behind avatars, profile tiles, colour swatches, the tile grid
 * and hairlines. The tests call functions on plain values, with no window or store and no state
 * shared between them. Most sizes are a share of the given size with a floor or a cap, so the
 * cases sit on both sides of those limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kit/core/AccountAvatar.h"
#include "Kit/core/AccountColorPicker.h"
#include "Kit/core/Avatar.h"
#include "Kit/core/HairlineRule.h"
#include "Kit/core/ProfileTile.h"
#include "Kit/core/TileGrid.h"

namespace corvane {
namespace {

TEST(Avatar, InitialsOfNames) {
    struct Case {
        const char* name;
        const char* initials;
    };
    // Initials come from the first two pieces that have a letter, not the first and last: "Mary
    // Ann Smith" gives MA. Digits give none, so "123 Main" is left with M, and a name without
    // letters falls back to a middle dot.
    const Case cases[] = {
        {"Jane Doe", "JD"},
        {"jane.doe@example.com", "JD"},  // at-sign and full stops split; only two count
        {"\"Acme\" Support", "AS"},
        {"Ac\"me Support", "AS"},  // a quote inside a word doesn't split it
        {"123 Main", "M"},
        {"", "\u00B7"},
        {"42", "\u00B7"},
        {"  ..@ ", "\u00B7"},
        {"anna", "A"},
        {"\u00C9mile Zola", "\u00C9Z"},
        {"\u00E9mile zola", "\u00C9Z"},   // upper-cased in any script
        {"\u0436\u0435\u043D\u044F", "\u0416"},  // Cyrillic
        {"\u5F20\u4F1F", "\u5F20"},      // a Han name is one piece
        {"Mary Ann Smith", "MA"},
    };
    for (const auto& c : cases) EXPECT_EQ(Avatar::initials(c.name), c.initials) << c.name;
}

// The ring is 0.07 of the size but at least 1.5: 40 gives 2.8, while 16 would give 1.12 and is
// raised. The initials are 0.38 of the size, 28 × 0.38 = 10.64.
TEST(Avatar, RingAndInitialsScaleWithSize) {
    EXPECT_DOUBLE_EQ(Avatar::ringWidth(40), 2.8);
    EXPECT_DOUBLE_EQ(Avatar::ringWidth(16), 1.5);
    EXPECT_DOUBLE_EQ(Avatar::initialsSize(28), 10.64);
}

// The thickness is one divided by the scale, capped at 1: a scale of 0.5 would give 2 and stays at
// 1.
TEST(HairlineRule, OneDevicePixelAtEveryScale) {
    EXPECT_DOUBLE_EQ(HairlineRule::thickness(1), 1);
    EXPECT_DOUBLE_EQ(HairlineRule::thickness(2), 0.5);
    EXPECT_NEAR(HairlineRule::thickness(3), 0.333, 0.001);
    EXPECT_DOUBLE_EQ(HairlineRule::thickness(0.5), 1);
}

TEST(AccountAvatar, MeasuresScaleWithTheirFloors) {
    EXPECT_DOUBLE_EQ(AccountAvatar::initialsSize(20), 8.4);  // small avatars take 0.42
    // From the small avatars' 0.42 the share has dropped to 0.38 here: 24 × 0.38 = 9.12.
    EXPECT_DOUBLE_EQ(AccountAvatar::initialsSize(24), 9.12);
    EXPECT_DOUBLE_EQ(AccountAvatar::ringWidth(28), 2);  // 1.96 rounds to whole points
    EXPECT_DOUBLE_EQ(AccountAvatar::ringWidth(16), 1.5);
    // 40 × 0.07 = 2.8 rounds up to 3, unlike the plain Avatar's ring, which keeps 2.8.
    EXPECT_DOUBLE_EQ(AccountAvatar::ringWidth(40), 3);
    EXPECT_DOUBLE_EQ(AccountAvatar::ringWidth(10), 1.5);
    // The mark is 0.36 of the avatar with a floor of 8: 40 gives 14.4, while 10 would give 3.6.
    EXPECT_DOUBLE_EQ(AccountAvatar::statusSize(10), 8);
    EXPECT_DOUBLE_EQ(AccountAvatar::statusSize(40), 14.4);
    EXPECT_DOUBLE_EQ(AccountAvatar::statusOffset(10), 1.2);
}

TEST(AccountAvatar, SpokenLabelNamesColourAndStatus) {
    EXPECT_EQ(AccountAvatar::accessibilityLabel("Work", 1, AccountStatusMark::needsAttention),
              "Work, Terracotta, needs attention");
    EXPECT_EQ(AccountAvatar::accessibilityLabel("Home", 0, AccountStatusMark::none), "Home, Ink Blue");
    // A colour index past the palette still gets a name: 25 is spoken as the same colour as 1.
    EXPECT_EQ(AccountAvatar::accessibilityLabel("Old", 25, AccountStatusMark::quiet), "Old, Terracotta, quiet");
    EXPECT_EQ(symbolName(AccountStatusMark::needsAttention), "exclamationmark.triangle.fill");
    EXPECT_EQ(symbolName(AccountStatusMark::quiet), "moon.fill");
    EXPECT_EQ(symbolName(AccountStatusMark::none), "");
    // The alert tint is a fixed colour, the quiet one comes from the theme, hence the different
    // fields.
    EXPECT_EQ(tint(AccountStatusMark::needsAttention).fixed, FixedColor::alert);
    EXPECT_EQ(tint(AccountStatusMark::quiet).themed, StationeryColor::inkFaint);
}

TEST(ProfileTile, CountSpokenLabelMonogramAndFill) {
    EXPECT_EQ(ProfileTile::accessibilityLabel("Clients", 1200, AccountStatusMark::quiet), "Clients, 1200 unread, quiet");
    EXPECT_EQ(ProfileTile::accessibilityLabel("Clients", 0, AccountStatusMark::none), "Clients");
    // A count below zero is left out of the label just as zero is.
    EXPECT_EQ(ProfileTile::accessibilityLabel("Clients", -3, AccountStatusMark::needsAttention),
              "Clients, needs attention");
    EXPECT_EQ(ProfileTile::monogram("abc"), "ab");
    // The E and its combining accent are two code points but one character, so the x still fits in
    // the monogram.
    EXPECT_EQ(ProfileTile::monogram("\u00C9\u0301x\u00FC"), "\u00C9\u0301x");  // characters, not bytes
    EXPECT_EQ(ProfileTile::monogram("Q"), "Q");
    EXPECT_EQ(ProfileTile::fill(true, true), StationeryColor::accentWash);  // selection ignores hover
    EXPECT_EQ(ProfileTile::fill(false, true), StationeryColor::card);
    EXPECT_EQ(ProfileTile::fill(false, false), StationeryColor::page);
    EXPECT_DOUBLE_EQ(ProfileTile::borderWidth(true), 1.5);
    EXPECT_DOUBLE_EQ(ProfileTile::borderWidth(false), 0.75);
}

// Columns are at least the given minimum wide, with gaps of 8 between them. At 600, six need 6 ×
// 80 + 5 × 8 = 520, and seven would need 608.
TEST(TileGrid, AsManyColumnsAsFitEachAtMost120) {
    EXPECT_EQ(TileGrid::columns(300, 80), 3);  // 3 × 80 + 2 × 8 = 256
    // The two gaps take 16, and the three columns share the remaining 284.
    EXPECT_DOUBLE_EQ(TileGrid::columnWidth(300, 80), (300.0 - 16) / 3);
    EXPECT_EQ(TileGrid::columns(600, 80), 6);
    EXPECT_DOUBLE_EQ(TileGrid::columnWidth(600, 80), (600.0 - 40) / 6);
    // Eleven need 880 + 80 = 960; a twelfth would bring it to 1048.
    EXPECT_EQ(TileGrid::columns(1000, 80), 11);
    EXPECT_EQ(TileGrid::columns(150, 80), 1);  // one column would be 150 wide: capped
    EXPECT_DOUBLE_EQ(TileGrid::columnWidth(150, 80), 120);
    EXPECT_EQ(TileGrid::columns(40, 80), 1);  // a narrow grid still shows one column
}

TEST(AccountColorPicker, OnlyTheSelectedSwatchIsThick) {
    EXPECT_DOUBLE_EQ(AccountColorPicker::ringWidth(3, 3, 20), 4.4);
    EXPECT_DOUBLE_EQ(AccountColorPicker::ringWidth(2, 3, 20), 2.5);
    // A selected index of 30 is not wrapped round to some swatch, so each of the 24 must keep the
    // thin ring.
    for (long long index = 0; index < 24; ++index) {
        EXPECT_DOUBLE_EQ(AccountColorPicker::ringWidth(index, 30, 20), 2.5);  // outside the range: none selected
    }
}

}  // namespace
}  // namespace corvane
