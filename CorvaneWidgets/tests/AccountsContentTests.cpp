/*
 * Checks how AccountsContent::make turns a snapshot into account rows: how many fit each size, and
 * how counts, colours and spoken labels come out. The snapshots come from the shared fixture,
 * whose en_GB wording fixes the digit grouping.
 */
#include <gtest/gtest.h>

#include "WidgetContentFixture.h"
#include "core/AccountsContent.h"
#include "core/WidgetColors.h"

namespace corvane {
namespace {

using namespace widgettest;

TEST(AccountsContent, RowsPerSizeInSnapshotOrder) {
    // Seven accounts exceed the limit of each size, so the row counts show the limits themselves:
    // 4, 5 and 4.
    const WidgetSnapshot s = snapshot(4, 7, 0);
    for (const auto& [family, rows] : {std::pair{WidgetFamily::small, 4u}, std::pair{WidgetFamily::medium, 5u},
                                       std::pair{WidgetFamily::large, 4u}}) {
        const auto content = AccountsContent::make(s, family, InkAppearance::light, wording());
        ASSERT_EQ(content.rows.size(), rows);
        for (std::size_t i = 0; i < rows; ++i) EXPECT_EQ(content.rows[i].name, "Account " + std::to_string(i + 1));
        EXPECT_EQ(content.link, "corvane://inbox");
    }
    // Without accounts the notice shows, even with a total of 4 and two items.
    EXPECT_TRUE(AccountsContent::make(snapshot(4, 0, 2), WidgetFamily::small, InkAppearance::light, wording()).showsNotice);
}

TEST(AccountsContent, CountStyleRingAndLabel) {
    WidgetSnapshot s = snapshot(0, 0, 0);
    // The last two values are colour index and unread count. Zero and a negative count both take
    // the secondary colour.
    s.accounts = {{accountID(1), "Personal", 1, 1234}, {accountID(2), "Work", 25, 0}, {accountID(3), "Old", -1, -3}};
    for (const InkAppearance a : {InkAppearance::light, InkAppearance::darkContrast}) {
        SCOPED_TRACE(static_cast<int>(a));
        const auto content = AccountsContent::make(s, WidgetFamily::medium, a, wording());
        ASSERT_EQ(content.rows.size(), 3u);
        EXPECT_EQ(content.rows[0].count, "1,234");
        EXPECT_EQ(content.rows[0].countColor, WidgetColors::primaryText(a));
        EXPECT_EQ(content.rows[1].countColor, WidgetColors::secondaryText(a));  // secondary even with more contrast
        EXPECT_EQ(content.rows[2].countColor, WidgetColors::secondaryText(a));
        EXPECT_EQ(content.rows[0].ringColor, WidgetColors::accountColor(1, a));
        // Index 25 wraps round the 24 slots to 1, the same ring as the first row; -1 below wraps
        // to 23.
        EXPECT_EQ(content.rows[1].ringColor, WidgetColors::accountColor(1, a));
        EXPECT_EQ(content.rows[2].ringColor, WidgetColors::accountColor(23, a));
        EXPECT_EQ(content.rows[0].accessibilityLabel, "Personal, 1,234 unread");
        EXPECT_EQ(content.rows[1].id, "00000000-0000-0000-0000-000000000002");
    }
}

}  // namespace
}  // namespace corvane
