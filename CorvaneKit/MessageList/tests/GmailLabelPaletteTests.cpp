#include <gtest/gtest.h>

#include "MessageList/AccountPalette.h"
#include "MessageList/GmailLabelPalette.h"

namespace corvane {
namespace {

TEST(GmailLabelPalette, SlotsByNameAndByColour) {
    EXPECT_EQ(GmailLabels::paletteIndex("abc", std::nullopt), 3U);
    EXPECT_EQ(GmailLabels::paletteIndex("ABC", std::nullopt), 3U);
    EXPECT_EQ(GmailLabels::paletteIndex("", std::nullopt), 5U);
    EXPECT_EQ(GmailLabels::paletteIndex("Work", std::nullopt), 8U);
    // Lower-cased beyond ASCII too: the same letters share an ink.
    EXPECT_EQ(GmailLabels::paletteIndex("\xC3\x89T\xC3\x89", std::nullopt),
              GmailLabels::paletteIndex("\xC3\xA9t\xC3\xA9", std::nullopt));

    for (std::size_t i = 0; i < AccountPalette::count; ++i)
        EXPECT_EQ(GmailLabels::paletteIndex("ignored", AccountPalette::inks[i].light), i);
    for (const std::uint32_t color : {0x000000U, 0xFFFFFFU, 0xFF0000U, 0x00FF00U, 0x123456U, 0xFF3361ADU})
        EXPECT_LT(GmailLabels::paletteIndex("", color), AccountPalette::count);
    EXPECT_EQ(GmailLabels::paletteIndex("", 0xFF3361ADU), 0U);  // the top byte is not read
    EXPECT_EQ(GmailLabels::paletteIndex("", 0x3462AE), 0U);     // nearest to Ink Blue
}

}  // namespace
}  // namespace corvane
