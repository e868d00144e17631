#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "MessageList/SnoozeScheduler.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;
using testing::at;
using testing::calendarIn;

// The snooze times of the app: morning 8, evening 20, three hours for Later Today.
SnoozeScheduler scheduler(const char* zone, Date now, int morning = 8, int evening = 20, int later = 3) {
    return SnoozeScheduler(
        *calendarIn(zone), [now] { return now; }, morning, evening, later);
}

std::string describe(const std::vector<SnoozeChoice>& choices) {
    std::string text;
    for (const SnoozeChoice& c : choices)
        text += std::string(c.option.title()) + " " + iso8601::format(c.date) + "; ";
    return text;
}

// Berlin in June: summer time all week, no change. 2026-06-09 is a Tuesday.
TEST(SnoozeScheduler, ChoicesThroughAnOrdinaryDay) {
    const auto later = SnoozeOption::laterToday();
    const auto tonight = SnoozeOption::tonight();
    const auto morning = SnoozeOption::tomorrowMorning();
    const auto week = SnoozeOption::nextWeek();
    struct Case {
        const char* now;
        std::vector<SnoozeChoice> choices;
    };
    const Case cases[] = {
        {"2026-06-09T09:10:00+02:00",
         {{later, at("2026-06-09T13:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T13:00:00+02:00",  // a full hour is not moved
         {{later, at("2026-06-09T16:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T12:59:59.5+02:00",
         {{later, at("2026-06-09T16:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T13:00:00.000001+02:00",  // a microsecond past the hour is past it
         {{later, at("2026-06-09T17:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T16:00:00+02:00",
         {{later, at("2026-06-09T19:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T16:00:01+02:00",  // 19:00:01 becomes 20:00, not before the evening
         {{tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T19:00:00+02:00",  // exactly one hour before the evening
         {{tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T19:00:01+02:00",
         {{morning, at("2026-06-10T08:00:00+02:00")}, {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T21:00:00+02:00",
         {{morning, at("2026-06-10T08:00:00+02:00")}, {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T23:30:00+02:00",  // 02:30 tomorrow is not today
         {{morning, at("2026-06-10T08:00:00+02:00")}, {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-09T00:30:00+02:00",  // just after midnight: tomorrow is Wednesday
         {{later, at("2026-06-09T04:00:00+02:00")},
          {tonight, at("2026-06-09T20:00:00+02:00")},
          {morning, at("2026-06-10T08:00:00+02:00")},
          {week, at("2026-06-15T08:00:00+02:00")}}},
        {"2026-06-14T10:00:00+02:00",  // Sunday: next week's Monday is already tomorrow morning
         {{later, at("2026-06-14T13:00:00+02:00")},
          {tonight, at("2026-06-14T20:00:00+02:00")},
          {morning, at("2026-06-15T08:00:00+02:00")}}},
    };
    for (const Case& c : cases) {
        const auto s = scheduler("Europe/Berlin", at(c.now));
        EXPECT_EQ(s.choices(), c.choices) << c.now << ": " << describe(s.choices());
        EXPECT_EQ(s.defaultCustomDate(), s.date(SnoozeOption::tomorrowMorning())) << c.now;
    }
}

// The weekday is the calendar's, not UTC's: the New York rows fall on another UTC day.
TEST(SnoozeScheduler, NextWeekIsTheMondayAfterTodayOnEveryWeekday) {
    struct Case {
        const char* zone;
        const char* now;
        std::optional<Date> nextWeek;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-06-08T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},  // Monday: a week on
        {"Europe/Berlin", "2026-06-09T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},
        {"Europe/Berlin", "2026-06-10T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},
        {"Europe/Berlin", "2026-06-11T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},
        {"Europe/Berlin", "2026-06-12T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},
        {"Europe/Berlin", "2026-06-13T10:00:00+02:00", at("2026-06-15T08:00:00+02:00")},  // Saturday
        {"Europe/Berlin", "2026-06-14T10:00:00+02:00", std::nullopt},                     // Sunday
        {"Europe/Berlin", "2026-06-14T23:59:59+02:00", std::nullopt},
        {"Europe/Berlin", "2026-06-15T00:00:00+02:00", at("2026-06-22T08:00:00+02:00")},
        {"America/New_York", "2026-06-08T00:30:00-04:00", at("2026-06-15T08:00:00-04:00")},  // Monday
        {"America/New_York", "2026-06-13T22:00:00-04:00", at("2026-06-15T08:00:00-04:00")},  // Saturday
        {"America/New_York", "2026-06-14T23:30:00-04:00", std::nullopt},                     // Sunday
        // Seven calendar days across the spring change, not seven times 24 hours.
        {"Europe/Berlin", "2026-03-23T10:00:00+01:00", at("2026-03-30T08:00:00+02:00")},
        {"America/New_York", "2026-03-02T10:00:00-05:00", at("2026-03-09T08:00:00-04:00")},
        {"America/New_York", "2026-10-26T10:00:00-04:00", at("2026-11-02T08:00:00-05:00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scheduler(c.zone, at(c.now)).date(SnoozeOption::nextWeek()), c.nextWeek)
            << c.zone << " " << c.now;
}

// Spring: Berlin skips 02:00-03:00 on 29 March 2026, New York on 8 March. Autumn: Berlin repeats
// 02:00-03:00 on 25 October, New York 01:00-02:00 on 1 November.
TEST(SnoozeScheduler, DaylightSavingGapsAndOverlaps) {
    struct Case {
        const char* what;
        const char* zone;
        const char* now;
        int morning;
        int later;
        SnoozeOption option;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {"morning in the gap: the first time after it", "Europe/Berlin", "2026-03-28T12:00:00+01:00", 2, 3,
         SnoozeOption::tomorrowMorning(), at("2026-03-29T03:00:00+02:00")},
        {"morning in the gap: the first time after it", "America/New_York", "2026-03-07T12:00:00-05:00", 2, 3,
         SnoozeOption::tomorrowMorning(), at("2026-03-08T03:00:00-04:00")},
        {"morning after the gap", "Europe/Berlin", "2026-03-28T12:00:00+01:00", 8, 3,
         SnoozeOption::tomorrowMorning(), at("2026-03-29T08:00:00+02:00")},
        {"tomorrow is the next calendar day, not 24 hours on", "Europe/Berlin", "2026-03-28T23:30:00+01:00",
         8, 3, SnoozeOption::tomorrowMorning(), at("2026-03-29T08:00:00+02:00")},
        {"morning in the overlap: the first of the two", "Europe/Berlin", "2026-10-24T12:00:00+02:00", 2, 3,
         SnoozeOption::tomorrowMorning(), at("2026-10-25T02:00:00+02:00")},
        {"morning in the overlap: the first of the two", "America/New_York", "2026-10-31T12:00:00-04:00", 1,
         3, SnoozeOption::tomorrowMorning(), at("2026-11-01T01:00:00-04:00")},
        {"later today across the gap", "Europe/Berlin", "2026-03-29T00:30:00+01:00", 8, 3,
         SnoozeOption::laterToday(), at("2026-03-29T05:00:00+02:00")},
        {"later today across the gap", "America/New_York", "2026-03-08T00:30:00-05:00", 8, 3,
         SnoozeOption::laterToday(), at("2026-03-08T05:00:00-04:00")},
        {"later today landing in the repeated hour's second pass", "Europe/Berlin",
         "2026-10-25T00:30:00+02:00", 8, 3, SnoozeOption::laterToday(), at("2026-10-25T03:00:00+01:00")},
        {"later today landing in the repeated hour's second pass", "America/New_York",
         "2026-11-01T00:30:00-04:00", 8, 2, SnoozeOption::laterToday(), at("2026-11-01T02:00:00-05:00")},
        {"later today from the repeated hour's first pass to the second", "Europe/Berlin",
         "2026-10-25T00:30:00+02:00", 8, 2, SnoozeOption::laterToday(), at("2026-10-25T02:00:00+01:00")},
        {"tonight on a 23-hour day", "Europe/Berlin", "2026-03-29T10:00:00+02:00", 8, 3,
         SnoozeOption::tonight(), at("2026-03-29T20:00:00+02:00")},
        {"tonight on a 25-hour day, an hour ahead", "America/New_York", "2026-11-01T19:00:00-05:00", 8, 3,
         SnoozeOption::tonight(), at("2026-11-01T20:00:00-05:00")},
        {"sunday of the change: no next week", "Europe/Berlin", "2026-03-29T10:00:00+02:00", 8, 3,
         SnoozeOption::nextWeek(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scheduler(c.zone, at(c.now), c.morning, 20, c.later).date(c.option), c.expected)
            << c.what << " (" << c.zone << " " << c.now << ")";
}

TEST(SnoozeScheduler, FullHourCountsInTheCalendarsZone) {
    struct Case {
        const char* zone;
        const char* t;
        const char* expected;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-06-09T11:00:00Z", "2026-06-09T11:00:00Z"},
        {"Europe/Berlin", "2026-06-09T11:00:00.001Z", "2026-06-09T12:00:00Z"},
        {"Europe/Berlin", "2026-10-25T00:30:00Z", "2026-10-25T01:00:00Z"},  // 02:30 summer time
        {"Europe/Berlin", "2026-10-25T01:30:00Z", "2026-10-25T02:00:00Z"},  // 02:30 winter time
        {"America/New_York", "2026-11-01T05:30:00Z", "2026-11-01T06:00:00Z"},
        {"America/New_York", "2026-11-01T06:30:00Z", "2026-11-01T07:00:00Z"},
        {"Asia/Kolkata", "2026-06-09T04:00:00Z", "2026-06-09T04:30:00Z"},  // 09:30 becomes 10:00
        {"Asia/Kolkata", "2026-06-09T04:30:00Z", "2026-06-09T04:30:00Z"},
        {"Asia/Kathmandu", "2026-06-09T04:00:00Z", "2026-06-09T04:15:00Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scheduler(c.zone, Date{}).fullHour(at(c.t)), at(c.expected)) << c.zone << " " << c.t;
    EXPECT_EQ(scheduler("Europe/Berlin", Date{}).fullHour(Date::max()), std::nullopt);
}

TEST(SnoozeScheduler, CustomDatesAndThePickersStart) {
    const Date now = at("2026-06-09T09:10:00.25+02:00");
    auto s = scheduler("Europe/Berlin", now);
    EXPECT_EQ(s.date(SnoozeOption::custom(now)), std::nullopt);
    EXPECT_EQ(s.date(SnoozeOption::custom(now - seconds(1))), std::nullopt);
    EXPECT_EQ(s.date(SnoozeOption::custom(now + microseconds(1))), now + microseconds(1));
    EXPECT_EQ(s.date(SnoozeOption::custom(now + seconds(1))), now + seconds(1));
    EXPECT_EQ(s.defaultCustomDate(), at("2026-06-10T08:00:00+02:00"));

    // Hours the calendar cannot place give no moment; the picker then starts a day ahead.
    s.morningHour = 24;
    s.eveningHour = -1;
    EXPECT_EQ(s.date(SnoozeOption::tomorrowMorning()), std::nullopt);
    EXPECT_EQ(s.defaultCustomDate(), now + seconds(86400));
    EXPECT_EQ(s.choices(), std::vector<SnoozeChoice>{});
    s.eveningHour = 20;
    s.laterTodayHours = std::numeric_limits<int>::max();
    EXPECT_EQ(s.date(SnoozeOption::laterToday()), std::nullopt);

    // The fields can be changed after creation, and a copy keeps working on its own.
    const SnoozeScheduler copy = s;
    s.morningHour = 9;
    s.now = [now] { return now + std::chrono::hours(24); };
    EXPECT_EQ(s.date(SnoozeOption::tomorrowMorning()), at("2026-06-11T09:00:00+02:00"));
    EXPECT_EQ(copy.date(SnoozeOption::tomorrowMorning()), std::nullopt);
}

TEST(SnoozeOption, TextsAndEquality) {
    struct Case {
        SnoozeOption option;
        std::string_view title;
        std::string_view symbol;
    };
    const Case cases[] = {
        {SnoozeOption::laterToday(), "Later Today", "clock"},
        {SnoozeOption::tonight(), "Tonight", "moon"},
        {SnoozeOption::tomorrowMorning(), "Tomorrow Morning", "sunrise"},
        {SnoozeOption::nextWeek(), "Next Week", "calendar"},
        {SnoozeOption::custom(Date{}), "Custom\u2026", "calendar.badge.clock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.option.title(), c.title);
        EXPECT_EQ(c.option.symbolName(), c.symbol);
    }
    const Date a = at("2026-06-09T09:10:00Z");
    EXPECT_NE(SnoozeOption::custom(a), SnoozeOption::custom(a + seconds(1)));
    EXPECT_NE(SnoozeOption::tonight(), SnoozeOption::laterToday());
    EXPECT_NE((SnoozeChoice{SnoozeOption::tonight(), a}),
              (SnoozeChoice{SnoozeOption::tonight(), a + seconds(1)}));
    const std::unordered_set<SnoozeOption> options{SnoozeOption::custom(a), SnoozeOption::custom(a),
                                                   SnoozeOption::custom(a + seconds(1)),
                                                   SnoozeOption::tonight()};
    EXPECT_EQ(options.size(), 3u);
}

}  // namespace
}  // namespace corvane
