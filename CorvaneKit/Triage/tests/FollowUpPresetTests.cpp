/*
 * Checks which day counts exist as presets and that a due date is counted in calendar days of the
 * given time zone, not in blocks of 24 hours.
 */
#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

#include "Support/tests/TestCalendar.h"
#include "Triage/FollowUpPreset.h"

namespace corvane {
namespace {

TEST(FollowUpPreset, OnlyTheOfferedDayCounts) {
    EXPECT_EQ(FollowUpPreset::fromRawValue(2), std::nullopt);
    EXPECT_EQ(FollowUpPreset::fromRawValue(7), FollowUpPreset::oneWeek);
    EXPECT_EQ(FollowUpPreset::oneWeek, FollowUpPreset::fromRawValue(7));
    EXPECT_EQ(encodeJson(FollowUpPreset(FollowUpPreset::threeDays)), "3");
    EXPECT_FALSE(decodeJson<FollowUpPreset>("2"));
}

TEST(FollowUpPreset, DueDateCountsCalendarDays) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    // Noon on the Saturday before the clocks go forward: noon on Sunday is 23 hours later.
    const Date saturdayNoon = testing::at("2026-03-28T11:00:00Z");
    EXPECT_EQ(FollowUpPreset(FollowUpPreset::oneDay).dueDate(saturdayNoon, *berlin),
              testing::at("2026-03-29T10:00:00Z"));
    // The week crosses the clock change too: noon moves from UTC+1 to UTC+2, so 11:00Z turns into
    // 10:00Z. The 7 microseconds would be lost if the date were rounded to whole milliseconds on
    // the way.
    const Date withFraction = saturdayNoon + std::chrono::milliseconds(250) + std::chrono::microseconds(7);
    EXPECT_EQ(
        FollowUpPreset(FollowUpPreset::oneWeek).dueDate(withFraction, *berlin),
        testing::at("2026-04-04T10:00:00Z") + std::chrono::milliseconds(250) + std::chrono::microseconds(7));
}

}  // namespace
}  // namespace corvane
