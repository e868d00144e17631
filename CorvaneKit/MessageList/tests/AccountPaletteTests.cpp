/*
 * Checks how an account comes to its ink colour, and the colour arithmetic that judges those inks.
 * A slot number, however large or negative, wraps round the table of inks; an account's slot is
 * its saved colour index or, without one, its place in the list, and an id that isn't in the list
 * gets slot 0. The contrast test joins both halves: ink and background come from AccountPalette
 * and InkMath measures them against each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/MailAccount.h"
#include "MessageList/AccountPalette.h"
#include "MessageList/InkMath.h"

namespace corvane {
namespace {

TEST(AccountPalette, SlotsWrapAround) {
    const struct {
        std::int64_t slot;
        std::string_view name;
    } cases[] = {{0, "Ink Blue"},    {23, "Aubergine"},  {24, "Ink Blue"},
                 {25, "Terracotta"}, {-1, "Aubergine"},  {-24, "Ink Blue"},
                 {-25, "Aubergine"}, {std::numeric_limits<std::int64_t>::min(), "Walnut"}};
    // The wrap is a floored modulo over 24 inks, not C++'s remainder, which keeps the sign: -25 %
    // 24 is -1, and adding 24 gives 23, Aubergine. The smallest int64 leaves -8 and so slot 16;
    // taking its absolute value first would overflow.
    for (const auto& c : cases) EXPECT_EQ(AccountPalette::ink(c.slot).name, c.name) << c.slot;

    std::vector<Uuid> accounts(31);
    for (Uuid& id : accounts) id = Uuid::random();
    accounts.push_back(accounts[30]);
    // The id stands at positions 30 and 31 and the first one counts: 30 - 24 = 6, where the second
    // would give 7.
    EXPECT_EQ(AccountPalette::index(accounts[30], accounts), 6u);
    EXPECT_EQ(AccountPalette::index(accounts[3], accounts), 3u);
    EXPECT_EQ(AccountPalette::index(Uuid::random(), accounts), 0u);
    EXPECT_EQ(AccountPalette::index(accounts[0], {}), 0u);
}

TEST(AccountPalette, AnAccountsSlotIsItsSavedColourElseItsPosition) {
    // With 27 accounts the last ones lie past the end of the palette, so positions 25 and 26,
    // which have no saved colour, wrap to slots 1 and 2.
    std::vector<MailAccount> accounts(27);
    for (MailAccount& account : accounts) account.id = Uuid::random();
    accounts[1].colorIndex = 25;
    accounts[2].colorIndex = -1;
    accounts[3].colorIndex = std::numeric_limits<std::int64_t>::min();
    accounts[4].colorIndex = -24;
    MailAccount again = accounts[5];  // a later account with the same id counts for nothing
    // 7 differs from position 5, so the expected slot 5 shows that the first account with the id
    // decides, even though only the later one has a saved colour.
    again.colorIndex = 7;
    accounts.push_back(again);
    const std::pair<std::size_t, std::size_t> expected[] = {{0, 0}, {1, 1}, {2, 23}, {3, 16},
                                                            {4, 0}, {5, 5}, {25, 1}, {26, 2}};
    for (const auto& [position, slot] : expected)
        EXPECT_EQ(AccountPalette::slot(accounts[position].id, accounts), slot) << position;
    EXPECT_EQ(AccountPalette::slot(Uuid::random(), accounts), 0u);
    EXPECT_EQ(AccountPalette::slot(accounts[0].id, {}), 0u);
    EXPECT_EQ(AccountPalette::slot(-25), 23u);
}

// Every contrast colour must stay readable on its background; a mistyped table value shows here.
TEST(AccountPalette, ContrastColoursAreReadable) {
    std::set<std::string_view> names;
    for (const AccountInk& ink : AccountPalette::inks) {
        names.insert(ink.name);
        for (const InkAppearance appearance : InkAppearance::allCases()) {
            const double ratio = InkMath::contrastRatio(ink.color(appearance), AccountPalette::background(appearance));
            if (appearance == InkAppearance::lightContrast || appearance == InkAppearance::darkContrast) {
                EXPECT_GE(ratio, 4.5) << ink.name << " " << int(appearance);
            }
        }
    }
    // The set drops repeats, so two inks sharing a name would make it smaller than the table.
    EXPECT_EQ(names.size(), AccountPalette::count);
    EXPECT_EQ(AccountPalette::inks[10], (AccountInk{"Burgundy", 0x8C3B4A, 0xBE6575, 0x8C3B4A, 0xC26D7B}));
    EXPECT_EQ(AccountPalette::background(InkAppearance::darkContrast), 0x1E1E1Eu);
    EXPECT_EQ(AccountPalette::background(InkAppearance::lightContrast), 0xFFFFFFu);
    EXPECT_EQ(AccountPalette::inks[1].color(InkAppearance::lightContrast), 0xAB5738u);
    EXPECT_TRUE(InkAppearance(InkAppearance::dark).isDark());
    EXPECT_FALSE(InkAppearance(InkAppearance::lightContrast).isDark());
}

TEST(InkMath, LuminanceContrastAndLab) {
    // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21, whichever colour is
    // passed first.
    EXPECT_DOUBLE_EQ(InkMath::contrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(InkMath::contrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(InkMath::contrastRatio(0x3361AD, 0x3361AD), 1.0);
    EXPECT_NEAR(InkMath::relativeLuminance(0x808080), 0.2158605, 1e-5);
    // 10 / 255 is about 0.039, below the point where the sRGB curve turns from a division by 12.92
    // into a power.
    EXPECT_NEAR(InkMath::relativeLuminance(0x0A0A0A), 10.0 / 255.0 / 12.92, 1e-12) << "the linear segment";

    EXPECT_EQ(InkMath::lab(0x000000), (InkMath::Lab{0, 0, 0}));
    const InkMath::Lab white = InkMath::lab(0xFFFFFF);
    EXPECT_NEAR(white.l, 100.0, 1e-9);
    EXPECT_NEAR(white.a, 0.0053, 5e-5);
    EXPECT_NEAR(white.b, -0.0104, 5e-5);
    const InkMath::Lab red = InkMath::lab(0xFF0000);
    EXPECT_NEAR(red.l, 53.24, 0.05);  // the published sRGB red, within the rounding of these constants
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);

    EXPECT_DOUBLE_EQ(InkMath::distance(0x3361AD, 0x3361AD), 0.0);
    EXPECT_NEAR(InkMath::distance(0x000000, 0xFFFFFF), 100.0, 1e-3);
    EXPECT_DOUBLE_EQ(InkMath::distance(0xBF613D, 0x5C875C), InkMath::distance(0x5C875C, 0xBF613D));

    // The top byte is never read.
    EXPECT_DOUBLE_EQ(InkMath::relativeLuminance(0xFF3361AD), InkMath::relativeLuminance(0x3361AD));
    EXPECT_EQ(InkMath::lab(0x7F3361AD), InkMath::lab(0x3361AD));
    EXPECT_DOUBLE_EQ(InkMath::contrastRatio(0xFFFFFFFF, 0xFF000000), 21.0);
}

}  // namespace
}  // namespace corvane
