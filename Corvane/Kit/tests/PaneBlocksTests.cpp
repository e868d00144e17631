/*
 * Checks the plain values behind several small interface blocks: outline paths, symbol names,
 * visibility rules, spoken labels and formatted counts. The core helpers are called as static
 * functions, so those tests need neither a window nor a running application. KitBlocks is used as
 * an object, and most of its results are maps read by key. A value shown shortened or hidden on
 * screen may still be spoken in full, so texts and labels are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include <QLocale>

#include "Kit/core/EmptyStateView.h"
#include "Kit/core/ErrorBanner.h"
#include "Kit/core/LineArt.h"
#include "Kit/core/PaperSearchField.h"
#include "Kit/core/SearchFieldChrome.h"
#include "Kit/core/SectionHeader.h"
#include "Kit/qt/KitBlocks.h"

namespace corvane {
namespace {

// The tray's points are fractions of its inset rectangle R: the top edge starts at 1 + 0.12 × 98 =
// 12.76 and ends the same distance from the right, at 99 - 11.76 = 87.24. The notch starts at 1 +
// 0.3 × 98 = 30.4 and its floor lies at 10 + 0.63 × 30 = 28.9.
TEST(LineArt, EnvelopeAndTrayOutlinesInTheirInsetRectangles) {
    // The height is 0.78 of the width: 0.78 × 56 = 43.68.
    EXPECT_DOUBLE_EQ(LineArt::height(56), 43.68);
    // Inset 1 left and right and 0.12 × 43.68 = 5.2416 top and bottom, corners of 3; the flap's
    // point at 0.55 of the inset height.
    EXPECT_EQ(LineArt::envelopePath(56, 43.68),
              "M 4.000 5.242 L 52.000 5.242 A 3 3 0 0 1 55.000 8.242 L 55.000 35.438 A 3 3 0 0 1 52.000 38.438 "
              "L 4.000 38.438 A 3 3 0 0 1 1.000 35.438 L 1.000 8.242 A 3 3 0 0 1 4.000 5.242 Z "
              "M 3.000 7.242 L 28.000 23.500 L 53.000 7.242");
    // Inset 0.2 × 50 = 10 top and bottom: R = (1, 10, 98, 30), rim at 10 + 13.5.
    EXPECT_EQ(LineArt::trayPath(100, 50),
              "M 12.760 10.000 L 87.240 10.000 L 99.000 23.500 L 99.000 40.000 L 1.000 40.000 L 1.000 23.500 Z "
              "M 1.000 23.500 L 30.400 23.500 L 36.280 28.900 L 63.720 28.900 L 69.600 23.500 L 99.000 23.500");
    // The magnifier brings its own symbol name and works with an empty one, while the symbol kind
    // passes the given name through.
    EXPECT_EQ(LineArt::symbolName(LineArt::Kind::magnifier, ""), "magnifyingglass");
    EXPECT_EQ(LineArt::symbolName(LineArt::Kind::symbol, "tray"), "tray");
}

TEST(EmptyStateView, ButtonsNeedTitleAndAction) {
    EXPECT_FALSE(EmptyStateView::showsButton(true, false));
    EXPECT_FALSE(EmptyStateView::showsButton(false, true));
    EXPECT_TRUE(EmptyStateView::showsButton(true, true));
    EXPECT_TRUE(EmptyStateView::showsButtonRow(true, false));  // the row keeps its padding without actions
    EXPECT_FALSE(EmptyStateView::showsButtonRow(false, false));
}

TEST(ErrorBanner, WarningsAreSpokenAsProblems) {
    using S = ErrorBanner::Severity;
    // Only the warning gets a spoken prefix; an info message is read exactly as written.
    EXPECT_EQ(ErrorBanner::accessibilityLabel("Couldn't send.", S::warning), "Problem: Couldn't send.");
    EXPECT_EQ(ErrorBanner::accessibilityLabel("Offline.", S::info), "Offline.");
    EXPECT_EQ(ErrorBanner::symbolName(S::warning), "exclamationmark.triangle.fill");
    EXPECT_EQ(ErrorBanner::symbolName(S::info), "info.circle");
    EXPECT_DOUBLE_EQ(ErrorBanner::backgroundOpacity(S::warning), 0.1);
    EXPECT_DOUBLE_EQ(ErrorBanner::backgroundOpacity(S::info), 0.07);
}

TEST(SectionHeader, ToggleFlipsOrAsksTheOwnerWithOption) {
    using T = SectionHeader::Toggle;
    struct Case {
        std::optional<bool> expanded;
        bool option, hasToggleAll;
        T::Kind kind;
        // Compared only when the kind is not nothing, so the false in the first two rows is a
        // filler.
        bool state;
    };
    // A header without an expanded state does nothing, even with Option and an owner. Otherwise
    // the new state is the opposite of the current one, whether it goes to this header or to all
    // of them.
    const Case cases[] = {
        {std::nullopt, false, false, T::nothing, false},
        {std::nullopt, true, true, T::nothing, false},
        {true, false, true, T::setExpanded, false},
        {false, false, false, T::setExpanded, true},
        {false, true, true, T::toggleAll, true},  // Option on a collapsed header asks all to expand
        {true, true, true, T::toggleAll, false},
        {true, true, false, T::setExpanded, false},  // Option without an owner toggles this one only
    };
    for (const auto& c : cases) {
        auto toggle = SectionHeader::toggle(c.expanded, c.option, c.hasToggleAll);
        EXPECT_EQ(toggle.kind, c.kind);
        if (c.kind != T::nothing) {
            EXPECT_EQ(toggle.newState, c.state);
        }
    }
    // EXPECT_STREQ tells a null pointer from an empty string, so a header that has no expanded
    // state must still return a real, empty text.
    EXPECT_STREQ(SectionHeader::accessibilityValue(std::nullopt), "");
    EXPECT_STREQ(SectionHeader::accessibilityValue(true), "expanded");
    EXPECT_STREQ(SectionHeader::accessibilityValue(false), "collapsed");
    EXPECT_EQ(SectionHeader::chevronRotation(true), 90);
}

TEST(PaperSearchField, SpacesCountAsTextAndFocusThickensTheBorder) {
    // The text is not trimmed before the check: three spaces can be cleared, and only an empty
    // field hides the button.
    EXPECT_TRUE(PaperSearchField::showsClearButton("   "));
    EXPECT_FALSE(PaperSearchField::showsClearButton(""));
    EXPECT_DOUBLE_EQ(SearchFieldChrome::borderWidth(true), 2);
    EXPECT_DOUBLE_EQ(SearchFieldChrome::borderWidth(false), 0.75);
}

TEST(KitBlocks, SizesInDecimalFileUnitsAndMapsForQml) {
    // The expected sizes are written with a decimal point, so the locale is fixed first. This
    // default is process-wide and stays set after the test.
    QLocale::setDefault(QLocale::c());
    KitBlocks blocks;
    EXPECT_EQ(blocks.byteCount(345), QStringLiteral("345 bytes"));
    // Units step by 1000, not 1024: 12300 / 1000 = 12.3, where 1024 would give 12.0.
    EXPECT_EQ(blocks.byteCount(12300), QStringLiteral("12.3 kB"));
    EXPECT_EQ(blocks.byteCount(2500000), QStringLiteral("2.5 MB"));

    // The upper-case extension still finds the spreadsheet symbol. In a row the size is hidden
    // although it is known, but the label keeps it; the last argument adds "app or script".
    auto chip = blocks.attachmentChip(QStringLiteral("Q3 plan.XLSX"), 12300, QStringLiteral("row"), true);
    EXPECT_EQ(chip.value("symbol").toString(), QStringLiteral("tablecells"));
    EXPECT_FALSE(chip.value("showsSize").toBool());
    EXPECT_EQ(chip.value("label").toString(), QStringLiteral("Attachment Q3 plan.XLSX, 12.3 kB, app or script"));
    // A size of -1 means unknown: it is neither shown nor put in the label.
    auto unknown = blocks.attachmentChip(QStringLiteral("a.pdf"), -1, QStringLiteral("regular"), false);
    EXPECT_FALSE(unknown.value("showsSize").toBool());
    EXPECT_EQ(unknown.value("label").toString(), QStringLiteral("Attachment a.pdf"));

    auto avatar = blocks.accountAvatar(QStringLiteral("Work"), 25, 10, QStringLiteral("needsAttention"));
    EXPECT_EQ(avatar.value("initials").toString(), QStringLiteral("W"));
    EXPECT_EQ(avatar.value("statusColor").toString(), QStringLiteral("alert"));
    EXPECT_EQ(avatar.value("label").toString(), QStringLiteral("Work, Terracotta, needs attention"));
    // Indexes 25 and 1 share a colour, so the palette's length must divide 24.
    EXPECT_EQ(blocks.accountColor(25, false), blocks.accountColor(1, false));  // wraps around the palette

    // The visible count stops at "999+", while the label still says 1000.
    auto tile = blocks.profileTile(QStringLiteral("Clients"), 1000, QStringLiteral("quiet"), false, true);
    EXPECT_EQ(tile.value("countText").toString(), QStringLiteral("999+"));
    EXPECT_EQ(tile.value("label").toString(), QStringLiteral("Clients, 1000 unread, quiet"));
    EXPECT_EQ(tile.value("fill").toString(), QStringLiteral("card"));
    EXPECT_EQ(tile.value("statusColor").toString(), QStringLiteral("inkFaint"));
    // Zero unread gives an empty count text, not "0".
    EXPECT_EQ(blocks.profileTile(QStringLiteral("Clients"), 0, QStringLiteral("none"), true, true)
                  .value("countText").toString(), QString());

    auto badge = blocks.countBadge(1000, true, true, QStringLiteral("unread"));
    EXPECT_EQ(badge.value("text").toString(), QStringLiteral("999+"));
    EXPECT_EQ(badge.value("label").toString(), QStringLiteral("1000 unread"));
    EXPECT_EQ(badge.value("textColor").toString(), QStringLiteral("white"));
    // The Command sign is spoken as Control when the second argument is false.
    EXPECT_EQ(blocks.keycapLabel(blocks.keysFromText(QStringLiteral("\u2318K")), false), QStringLiteral("Control K"));
}

}  // namespace
}  // namespace corvane
