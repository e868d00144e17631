#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/WidgetWording.h"

namespace corvane {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

Date utc(int month, int day, hours hour, minutes minute = 0min) {
    return sys_days{year{2026} / month / day} + hour + minute;
}

// Wednesday 4 March 2026, 14:00 in London (GMT until the end of March).
const Date kNow = utc(3, 4, 14h);

TEST(WidgetWording, MessageDatesFollowTheFirstRuleThatApplies) {
    const WidgetWording wording("en_GB", "Europe/London");
    struct Case {
        const char* name;
        Date date;
        Date drawingTime;
        const char* expected;
    };
    const Case cases[] = {
        {"same day", utc(3, 4, 9h, 41min), kNow, "09:41"},
        {"same day, later than now", utc(3, 4, 23h, 59min), kNow, "23:59"},
        {"yesterday", utc(3, 3, 0h, 5min), kNow, "Yesterday"},
        {"two days", utc(3, 2, 10h), kNow, "Mon"},
        {"six days and 23 hours", utc(2, 25, 15h), kNow, "Wed"},
        {"exactly seven days", utc(2, 25, 14h), kNow, "25 Feb"},
        {"last year", utc(1, 1, 9h) - days(365), kNow, "1 Jan"},
        {"a later day counts negative days", utc(3, 6, 10h), kNow, "Fri"},
        {"weeks ahead is still a negative count", utc(4, 20, 10h), kNow, "Mon"},
        // Drawn the next morning: the entry's day still gives the time, but "Yesterday" is
        // judged against the clock, so the day before the entry is two days back by then.
        {"entry's day, drawn the day after", utc(3, 4, 10h), utc(3, 5, 9h), "10:00"},
        {"day before the entry, drawn the day after", utc(3, 3, 10h), utc(3, 5, 9h), "Tue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wording.dateText(c.date, kNow, c.drawingTime), c.expected);
    }
    // Against a later entry the day before the entry is yesterday only if the clock agrees.
    EXPECT_EQ(wording.dateText(utc(3, 4, 10h), utc(3, 5, 8h), utc(3, 5, 9h)), "Yesterday");
}

TEST(WidgetWording, DaysAreTheUsersLocalDaysInTheirLocalesOrder) {
    // 03:00 UTC on the 4th is 22:00 on the 3rd in New York: yesterday there, not today.
    const WidgetWording newYork("en_US", "America/New_York");
    EXPECT_EQ(newYork.dateText(utc(3, 4, 3h), kNow, kNow), "Yesterday");
    const std::string time = newYork.dateText(utc(3, 4, 13h, 41min), kNow, kNow);
    EXPECT_EQ(time.substr(0, 4), "8:41");
    EXPECT_NE(time.find("AM"), std::string::npos);
    EXPECT_EQ(newYork.dateText(utc(2, 20, 15h), kNow, kNow), "Feb 20");
    EXPECT_EQ(WidgetWording("de_DE", "Europe/Berlin").dateText(utc(2, 20, 15h), kNow, kNow), "20. Feb.");
    EXPECT_EQ(WidgetWording("de_DE", "Europe/Berlin").dateText(utc(3, 2, 15h), kNow, kNow), "Mo");
}

TEST(WidgetWording, CountsUseTheLocalesGrouping) {
    struct Case {
        const char* locale;
        std::int64_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", 0, "0"},
        {"en_US", 1234, "1,234"},
        {"en_US", -5, "-5"},
        {"de_DE", 1234567, "1.234.567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
        EXPECT_EQ(WidgetWording(c.locale, "UTC").count(c.value), c.expected);
    }
    EXPECT_EQ(WidgetWording("en_US", "UTC").unread(1234), "1,234 unread");
}

}  // namespace
}  // namespace corvane
