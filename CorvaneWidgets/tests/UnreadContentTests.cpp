/*
 * Checks what UnreadContent::make gives the small unread widget: the notice, the count with its
 * spoken label, and one dot per account.
 */
#include <gtest/gtest.h>

#include "WidgetContentFixture.h"
#include "core/UnreadContent.h"
#include "core/WidgetColors.h"

namespace corvane {
namespace {

using namespace widgettest;

TEST(UnreadContent, WithoutAccountsShowsTheNoticeWhateverElseTheSnapshotHolds) {
    // The second snapshot has 12 unread and four items but no accounts, which alone decides for
    // the notice.
    for (const WidgetSnapshot& s : {WidgetSnapshot::empty(), snapshot(12, 0, 4)}) {
        const auto content = UnreadContent::make(s, InkAppearance::light, wording());
        EXPECT_TRUE(content.showsNotice);
        EXPECT_TRUE(content.dots.empty());
        EXPECT_EQ(content.link, "corvane://inbox");
    }
}

TEST(UnreadContent, CountAndSpokenLabel) {
    struct Case {
        std::int64_t total;
        const char* count;
        const char* label;
    };
    // Only exactly zero gets the special label; a negative total is shown and spoken as it stands.
    const Case cases[] = {{0, "0", "No unread mail"}, {1234, "1,234", "1,234 unread"}, {-2, "-2", "-2 unread"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const auto content = UnreadContent::make(snapshot(c.total, 1, 0), InkAppearance::light, wording());
        EXPECT_FALSE(content.showsNotice);
        EXPECT_EQ(content.count, c.count);
        EXPECT_EQ(content.accessibilityLabel, c.label);
        EXPECT_EQ(content.link, "corvane://inbox");
    }
}

TEST(UnreadContent, DotsForTheFirstEightAccountsFilledOnlyWithUnreadMail) {
    WidgetSnapshot s = snapshot(3, 0, 0);
    // Unread counts run -1, 1, 2, 0, 1, 2, 0, 1 for the first eight accounts, so dots 0, 3 and 6
    // are hollow. Colour indexes start at 23, so the second dot already wraps to slot 0. The last
    // two accounts must get no dot.
    for (int i = 0; i < 10; ++i) s.accounts.push_back(account(i, i == 0 ? -1 : i % 3, i + 23));
    const auto content = UnreadContent::make(s, InkAppearance::dark, wording());
    ASSERT_EQ(content.dots.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(content.dots[i].color, WidgetColors::accountColor(i + 23, InkAppearance::dark));
        EXPECT_EQ(content.dots[i].filled, i != 0 && i % 3 != 0);  // hollow at 0 and below
    }
}

}  // namespace
}  // namespace corvane
