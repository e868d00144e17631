#include "List/core/SnoozedMenu.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

#include "MailStore/core/SnoozeTimeText.h"
#include "Support/Clock.h"
#include "Support/Date.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// English (US) in New York (ICU puts a narrow no-break space before AM and PM), so the texts and the day boundaries are fixed; restored afterwards.
class SnoozedMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/New_York"));
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
        icu::TimeZone::setDefault(*savedZone_);
    }
    asio::io_context context;
    // Monday 2026-03-09, 10:00 in New York (14:00 UTC, daylight time since the day before).
    VirtualClock clock{context, *iso8601::parse("2026-03-09T14:00:00Z")};

private:
    icu::Locale savedLocale_ = icu::Locale::getDefault();
    std::unique_ptr<icu::TimeZone> savedZone_{icu::TimeZone::createDefault()};
};

TEST_F(SnoozedMenuTest, TheWakeTimeReadsAsWeekdayWithinSixWholeDaysElseAsDayAndMonth) {
    struct Case {
        Date moment;
        std::string text;
    };
    const auto now = clock.now();
    const Case cases[] = {
        {now + 2h, "Mon 12:00\u202FPM"},                   // later today
        {now - 3h, "Mon 7:00\u202FAM"},                    // already past, awaiting the timer
        {now - 30 * 24h, "Sat 9:00\u202FAM"},              // long past: still the weekday form
        {now + 3 * 24h + 23h, "Fri 9:00\u202FAM"},         // Friday, three days and 23 hours on
        {now + 5 * 24h + 23h, "Sun 9:00\u202FAM"},         // five whole days and 23 hours: weekday
        {now + 6 * 24h, "Mar 15, 10:00\u202FAM"},          // exactly six days
        {now + 40 * 24h, "Apr 18, 10:00\u202FAM"},         // no year, even a month ahead
    };
    for (const auto& c : cases) EXPECT_EQ(snoozeTimeText(c.moment, now), c.text) << iso8601::format(c.moment);

    // The clock moving on changes the form: six days ahead becomes five.
    const auto wake = now + 6 * 24h + 1h;
    EXPECT_EQ(SnoozedMenu::itemTitle("Budget review", wake, clock.now()), "Budget review — Mar 15, 11:00\u202FAM");
    clock.advance(25h);
    EXPECT_EQ(SnoozedMenu::itemTitle("Budget review", wake, clock.now()), "Budget review — Sun 11:00\u202FAM");
    EXPECT_EQ(SnoozedMenu::itemTitle("", wake, clock.now()), "(no subject) — Sun 11:00\u202FAM");
}

TEST_F(SnoozedMenuTest, TheBadgeCountsInTheLabelTooltipAndAccessibleLabel) {
    struct Case {
        std::size_t count;
        std::string label, tooltip, accessible;
    };
    const Case cases[] = {
        {1, "1 snoozed", "1 snoozed message", "1 snoozed messages"},
        {2, "2 snoozed", "2 snoozed messages", "2 snoozed messages"},
        {1200, "1200 snoozed", "1200 snoozed messages", "1200 snoozed messages"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnoozedMenu::label(c.count), c.label);
        EXPECT_EQ(SnoozedMenu::tooltip(c.count), c.tooltip);
        EXPECT_EQ(SnoozedMenu::accessibleLabel(c.count), c.accessible);
    }
}

}  // namespace
}  // namespace corvane
