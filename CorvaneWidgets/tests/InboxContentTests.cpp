/*
 * Checks how InboxContent::make builds the header, the empty text and the message rows from a
 * timeline entry. The tests go through a local make() that dates the entry kNow and lets the
 * drawing time differ, because the wording of a date depends on both.
 */
#include <gtest/gtest.h>

#include "WidgetContentFixture.h"
#include "core/InboxContent.h"
#include "core/WidgetColors.h"

namespace corvane {
namespace {

using namespace widgettest;

// The defaults draw a medium widget at the very moment of its entry.
InboxContent make(const WidgetSnapshot& s, WidgetFamily family = WidgetFamily::medium, Date drawingTime = kNow) {
    return InboxContent::make({kNow, s}, family, InkAppearance::light, wording(), drawingTime);
}

TEST(InboxContent, HeaderAndEmptyList) {
    struct Case {
        const char* name;
        WidgetSnapshot snapshot;
        bool notice;
        const char* unread;
        const char* empty;
        std::size_t rows;
    };
    // The snapshot arguments are total unread, accounts and items, set independently of each
    // other. In the first case the missing accounts win: 5 unread and three items still give no
    // header text and no rows. The empty text depends on the items alone, not on the total.
    const Case cases[] = {
        {"no accounts, items and unread mail", snapshot(5, 0, 3), true, "", "", 0},
        {"no items", snapshot(3, 1, 0), false, "3 unread", "Nothing new. Enjoy the quiet.", 0},
        {"nothing unread, no items", snapshot(0, 1, 0), false, "All read", "Nothing new. Enjoy the quiet.", 0},
        {"nothing unread yet items", snapshot(0, 1, 2), false, "All read", "", 2},
        {"grouped total", snapshot(12345, 1, 1), false, "12,345 unread", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = make(c.snapshot);
        EXPECT_EQ(content.showsNotice, c.notice);
        EXPECT_EQ(content.unreadText, c.unread);
        EXPECT_EQ(content.emptyText, c.empty);
        EXPECT_EQ(content.rows.size(), c.rows);
        EXPECT_EQ(content.link, "corvane://inbox");
    }
}

TEST(InboxContent, RowsPerSizeWithDividersBetweenThem) {
    const WidgetSnapshot s = snapshot(10, 1, 10);
    for (const auto& [family, rows] : {std::pair{WidgetFamily::small, 3u}, std::pair{WidgetFamily::medium, 3u},
                                       std::pair{WidgetFamily::large, 6u}}) {
        const auto content = make(s, family);
        ASSERT_EQ(content.rows.size(), rows);
        for (std::size_t n = 0; n < rows; ++n) {
            // The divider belongs to the row below it, so the first row has none.
            EXPECT_EQ(content.rows[n].divider, n > 0);
            EXPECT_EQ(content.rows[n].sender, "Sender " + std::to_string(n + 1));  // snapshot order
        }
    }
}

TEST(InboxContent, RowCarriesItsMessageLinkColourDateAndOptionalSubject) {
    WidgetSnapshot s = snapshot(2, 1, 0);
    // The slash and the space in the mailbox name test the link's escaping, and colour index 24
    // must wrap to slot 0.
    s.items.push_back({accountID(1), "Archive/2026 Q1", 42, "Ann <b>Bold</b>", std::nullopt, kNow - 30min, 24});
    s.items.push_back(item(7, kNow - 24h, "(no subject)", -1));
    // Drawn at 02:00 on 5 March, while the entry is dated 14:00 on 4 March.
    const auto content = make(s, WidgetFamily::large, kNow + 12h);
    ASSERT_EQ(content.rows.size(), 2u);
    const auto& first = content.rows[0];
    EXPECT_EQ(first.link, "corvane://message/00000000-0000-0000-0000-000000000001/Archive%2F2026%20Q1/42");
    // The id keeps the mailbox name unescaped, unlike the link. The literal is split because a hex
    // escape takes in every hex digit that follows: the A of Archive and the digits 42 would
    // otherwise become part of it.
    EXPECT_EQ(first.id, "00000000-0000-0000-0000-000000000001\x1F" "Archive/2026 Q1\x1F" "42");
    EXPECT_EQ(first.sender, "Ann <b>Bold</b>");  // verbatim
    EXPECT_FALSE(first.subject.has_value());
    EXPECT_EQ(first.dotColor, WidgetColors::accountColor(0, InkAppearance::light));
    // Worded against the entry's date even though it is drawn twelve hours later.
    EXPECT_EQ(first.date, "13:30");
    EXPECT_EQ(first.accessibilityLabel, "Ann <b>Bold</b>, 13:30");
    const auto& second = content.rows[1];
    EXPECT_EQ(second.subject, "(no subject)");
    EXPECT_EQ(second.dotColor, WidgetColors::accountColor(23, InkAppearance::light));
    // The entry's yesterday is two days back on the clock that draws it.
    EXPECT_EQ(second.date, "Tue");
    // The subject comes last in the label; the first row, which has none, ends after the date.
    EXPECT_EQ(second.accessibilityLabel, "Sender 7, Tue, (no subject)");
}

}  // namespace
}  // namespace corvane
