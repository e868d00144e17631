/*
 * Takes each inbox tab through its raw value, title, symbol and JSON form and back, from one table
 * in the order of allCases().
 */
#include <gtest/gtest.h>

#include "Organize/InboxTab.h"

using namespace corvane;

TEST(InboxTab, CasesTextsAndCoding) {
    const struct {
        InboxTab tab;
        const char* raw;
        const char* title;
        const char* symbol;
    } rows[] = {
        {InboxTab::primary, "primary", "Primary", "person.2"},
        {InboxTab::updates, "updates", "Updates", "bell"},
        {InboxTab::promotions, "promotions", "Promotions", "tag"},
        {InboxTab::paperTrail, "paperTrail", "Paper Trail", "doc.text"},
    };
    // The sizes must agree before the loop indexes both lists by the same i; a tab added without a
    // row here stops the test.
    ASSERT_EQ(InboxTab::allCases().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(InboxTab::allCases()[i], row.tab);
        EXPECT_EQ(row.tab.rawValue(), row.raw);
        EXPECT_EQ(row.tab.title(), row.title);
        EXPECT_EQ(row.tab.symbol(), row.symbol);
        EXPECT_EQ(InboxTab::fromRawValue(row.raw), row.tab);
        const auto coded = encodeJson(row.tab);
        ASSERT_TRUE(coded);
        EXPECT_EQ(*coded, std::string("\"") + row.raw + "\"");
        const auto decoded = decodeJson<InboxTab>(*coded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, row.tab);
    }
    // Raw values are matched exactly: a capital letter or a space is enough to be refused, and
    // JSON with an unknown value fails to decode.
    EXPECT_EQ(InboxTab::fromRawValue("Primary"), std::nullopt);
    EXPECT_EQ(InboxTab::fromRawValue("paper trail"), std::nullopt);
    EXPECT_FALSE(decodeJson<InboxTab>("\"social\""));
}
