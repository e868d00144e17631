#pragma once
// The few calendar questions that profiles and quiet hours ask of the user's calendar, through
// ICU: the hour and minute of a moment, whether it falls on a weekend, and the next moment a
// given time of day comes round. The caller's calendar is copied, never changed.
#include <optional>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane::WallClock {

struct HourMinute {
    int hour = 0;
    int minute = 0;
};

// The hour (0-23) and minute of `at` in the calendar's time zone; a field the calendar cannot
// give counts as 0.
HourMinute hourMinute(Date at, const icu::Calendar& calendar);
// True when the calendar's region counts `at` as part of its weekend.
bool isWeekend(Date at, const icu::Calendar& calendar);
// The first moment later than `after` whose wall time is `minuteOfDay` (0-1439) with second 0,
// looked for on the day of `after` and then on the next day. A wall time that a clock change
// skips gives the first time after the gap; one that it repeats gives the first of the two.
// nullopt when the calendar cannot form either.
std::optional<Date> nextTimeOfDay(Date after, int minuteOfDay, const icu::Calendar& calendar);

}  // namespace corvane::WallClock
