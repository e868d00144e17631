#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include "Calendar/RecurrenceRule.h"
#include "CalendarTestSupport.h"

namespace corvane {
namespace {

using Frequency = RecurrenceRule::Frequency;
using Weekday = RecurrenceRule::Weekday;

std::unique_ptr<icu::TimeZone> berlin() { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("Europe/Berlin")); }

TEST(RecurrenceRule, TextsWithoutACalendarFrequencyAreNoRule) {
    for (const char* text : {"", "INTERVAL=2", "FREQ=", "FREQ=HOURLY;COUNT=3", "FREQ=MINUTELY", "FREQ=SECONDLY",
                             "FREQ=DAILY;COUNT=0", "FREQ=WEEKLY;COUNT=-2", "FREQ=DAILY;FREQ=FORTNIGHTLY"})
        EXPECT_FALSE(RecurrenceRule::from(text, *berlin())) << text;
}

TEST(RecurrenceRule, FrequencyIntervalAndWeekdays) {
    struct Case {
        const char* text;
        Frequency frequency;
        std::int64_t interval;
        std::vector<Weekday> days;
    };
    const std::vector<Case> cases{
        {"FREQ=weekly;byday=mo,we", Frequency::weekly, 1, {{2, 0}, {4, 0}}},
        {"FREQ=DAILY;FREQ=WEEKLY", Frequency::weekly, 1, {}},
        {" FREQ = DAILY ", Frequency::daily, 1, {}},
        {"FREQ=YEARLY;INTERVAL=0", Frequency::yearly, 1, {}},
        {"FREQ=DAILY;INTERVAL=-3", Frequency::daily, 1, {}},
        {"FREQ=DAILY;INTERVAL=abc", Frequency::daily, 1, {}},
        {"FREQ=DAILY;INTERVAL=+4", Frequency::daily, 4, {}},
        {"FREQ=DAILY;INTERVAL=007", Frequency::daily, 7, {}},
        {"FREQ=MONTHLY;BYDAY=1MO,-1FR,XX", Frequency::monthly, 1, {{2, 1}, {6, -1}}},
        {"FREQ=MONTHLY;BYDAY=+2TU,xMO,,S", Frequency::monthly, 1, {{3, 2}, {2, 0}}},
        {"FREQ=WEEKLY;BYDAY=XX", Frequency::weekly, 1, {}},
    };
    for (const auto& c : cases) {
        const auto rule = RecurrenceRule::from(c.text, *berlin());
        ASSERT_TRUE(rule) << c.text;
        EXPECT_EQ(rule->frequency, c.frequency) << c.text;
        EXPECT_EQ(rule->interval, c.interval) << c.text;
        EXPECT_EQ(rule->days, c.days) << c.text;
    }
}

TEST(RecurrenceRule, Ends) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> count;
        std::optional<Date> until;
    };
    const std::vector<Case> cases{
        {"FREQ=DAILY;;COUNT=3", 3, std::nullopt},
        {"FREQ=DAILY;COUNT=5;UNTIL=20260301T120000Z", 5, std::nullopt},
        {"FREQ=DAILY;COUNT=five;UNTIL=20260301T120000Z", std::nullopt, testing::at("2026-03-01T12:00:00Z")},
        // Without "Z" the end lies in the person's zone (Berlin, UTC+1 in winter).
        {"FREQ=DAILY;UNTIL=20260301", std::nullopt, testing::at("2026-02-28T23:00:00Z")},
        {"FREQ=DAILY;UNTIL=20260301T093000", std::nullopt, testing::at("2026-03-01T08:30:00Z")},
        {"FREQ=DAILY;UNTIL=20260301T0930", std::nullopt, testing::at("2026-02-28T23:00:00Z")},
        {"FREQ=DAILY;UNTIL=2026-03-01", std::nullopt, std::nullopt},
        {"FREQ=DAILY;UNTIL=20261301", std::nullopt, std::nullopt},
        {"FREQ=DAILY", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rule = RecurrenceRule::from(c.text, *berlin());
        ASSERT_TRUE(rule) << c.text;
        EXPECT_EQ(rule->count, c.count) << c.text;
        EXPECT_EQ(rule->until, c.until) << c.text;
    }
}

TEST(RecurrenceRule, MonthAndPositionPartsAreKeptAsWritten) {
    const auto rule = RecurrenceRule::from("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;BYMONTH=3,9;BYMONTHDAY=1,15", *berlin());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->bySetPos, "-1");
    EXPECT_EQ(rule->byMonth, "3,9");
    EXPECT_EQ(rule->byMonthDay, "1,15");
    EXPECT_EQ(rule->days.size(), 5u);
    const auto plain = RecurrenceRule::from("FREQ=MONTHLY", *berlin());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->bySetPos || plain->byMonth || plain->byMonthDay);
}

}  // namespace
}  // namespace corvane
