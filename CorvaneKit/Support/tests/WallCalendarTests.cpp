#include "Support/WallCalendar.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;
using testing::calendarIn;

TEST(WallCalendar, NextTimeOfDayTakesTheNextExistingAndTheFirstRepeatedTime) {
    const auto berlin = calendarIn("Europe/Berlin");
    const auto newYork = calendarIn("America/New_York");
    const struct {
        const icu::Calendar* calendar;
        const char* after;
        int minute;
        const char* expected;
    } cases[] = {
        {berlin.get(), "2026-06-10T21:00:00+02:00", 1320, "2026-06-10T22:00:00+02:00"},
        {berlin.get(), "2026-06-10T22:00:00+02:00", 1320, "2026-06-11T22:00:00+02:00"},  // later than, not at
        {berlin.get(), "2026-06-10T23:00:00+02:00", 420, "2026-06-11T07:00:00+02:00"},
        // 02:30 does not exist on the spring day: the first time after the gap.
        {berlin.get(), "2026-03-29T00:30:00+01:00", 150, "2026-03-29T03:00:00+02:00"},
        // 02:30 happens twice on the autumn day: the first one.
        {berlin.get(), "2026-10-25T01:00:00+02:00", 150, "2026-10-25T02:30:00+02:00"},
        // Past the first 02:30 but before the second: tomorrow's, not the repeat.
        {berlin.get(), "2026-10-25T02:45:00+02:00", 150, "2026-10-26T02:30:00+01:00"},
        // Across New York's spring change: seven hours of elapsed time, still 07:00 on the wall.
        {newYork.get(), "2026-03-07T23:00:00-05:00", 420, "2026-03-08T07:00:00-04:00"},
        {newYork.get(), "2026-11-01T00:30:00-04:00", 90, "2026-11-01T01:30:00-04:00"},
    };
    // One calendar asked all the questions in turn answers as a fresh one does each time.
    WallCalendar berlinWall(*berlin);
    WallCalendar newYorkWall(*newYork);
    for (const auto& c : cases) {
        const auto next = WallCalendar(*c.calendar).nextTimeOfDay(at(c.after), c.minute);
        ASSERT_TRUE(next) << c.after;
        EXPECT_EQ(iso8601::format(*next), iso8601::format(at(c.expected)))
            << c.after << " minute " << c.minute;
        WallCalendar& shared = c.calendar == berlin.get() ? berlinWall : newYorkWall;
        EXPECT_EQ(shared.nextTimeOfDay(at(c.after), c.minute), next) << c.after;
        const std::string expected(c.expected);  // its wall time is written in its own zone
        const WallCalendar::HourMinute wall = shared.hourMinute(*next);
        EXPECT_EQ(wall.hour * 60 + wall.minute,
                  std::stoi(expected.substr(11, 2)) * 60 + std::stoi(expected.substr(14, 2)))
            << c.after;
    }
    EXPECT_FALSE(WallCalendar(*berlin).nextTimeOfDay(at("2026-06-10T21:00:00Z"), 1440));
}

// Days are the calendar's, not 86,400-second periods: over a clock change a week is a week.
TEST(WallCalendar, WholeDaysCountCalendarDaysBetweenTheMoments) {
    const auto berlin = calendarIn("Europe/Berlin");
    WallCalendar wall(*berlin);
    const struct {
        const char* from;
        const char* to;
        std::int64_t days;
    } cases[] = {
        {"2026-03-23T10:00:00+01:00", "2026-03-30T10:00:00+02:00", 7},   // 6 days 23 hours apart
        {"2026-03-23T10:30:00+01:00", "2026-03-30T10:00:00+02:00", 6},
        {"2026-10-19T10:00:00+02:00", "2026-10-26T09:30:00+01:00", 6},   // 7 days and half an hour apart
        {"2026-03-28T23:50:00+01:00", "2026-03-30T08:00:00+02:00", 1},   // two dates back, one whole day
        {"2026-03-30T10:00:00+02:00", "2026-03-23T10:00:00+01:00", -7},
        {"2026-06-10T12:00:00+02:00", "2026-06-10T23:59:00+02:00", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(wall.wholeDays(at(c.from), at(c.to)), c.days) << c.from << " to " << c.to;
}

}  // namespace
}  // namespace corvane
