/*
 * Answers calendar questions by turning a moment into ICU milliseconds and reading or setting
 * fields on a working copy of the calendar. The search for the next time of day goes to midnight,
 * then to that day's candidate, then to the following day's, and a candidate counts only if it is
 * strictly later than the start.
 */
#include "Organize/WallClock.h"

#include <unicode/calendar.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Support/IcuInstant.h"
#include "Support/WorkingCalendar.h"

namespace corvane::WallClock {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The wall time hour:minute:00 on the day that holds `day`.
std::optional<UDate> atTimeOfDay(icu::Calendar& calendar, UDate day, int hour, int minute) {
    // ICU calls that take a status do nothing once it holds a failure, so the one check after
    // getTime covers setTime as well. The calendar is left on the time that was set.
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(day, status);
    calendar.set(UCAL_HOUR_OF_DAY, hour);
    calendar.set(UCAL_MINUTE, minute);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return result;
}

}  // namespace

HourMinute hourMinute(Date at, const icu::Calendar& calendar) {
    const auto copy = workingCalendar(calendar);
    if (!copy) return {};
    UErrorCode status = U_ZERO_ERROR;
    copy->setTime(IcuInstant::from(at).millis, status);
    if (U_FAILURE(status)) return {};
    // Each field has its own status, so failing to read one doesn't zero the other.
    UErrorCode hourStatus = U_ZERO_ERROR;
    const int32_t hour = copy->get(UCAL_HOUR_OF_DAY, hourStatus);
    UErrorCode minuteStatus = U_ZERO_ERROR;
    const int32_t minute = copy->get(UCAL_MINUTE, minuteStatus);
    return {U_SUCCESS(hourStatus) ? hour : 0, U_SUCCESS(minuteStatus) ? minute : 0};
}

bool isWeekend(Date at, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const bool weekend = calendar.isWeekend(IcuInstant::from(at).millis, status);
    return U_SUCCESS(status) && weekend;
}

std::optional<Date> nextTimeOfDay(Date after, int minuteOfDay, const icu::Calendar& calendar) {
    const auto copy = workingCalendar(calendar);
    if (!copy || minuteOfDay < 0 || minuteOfDay > 1439) return std::nullopt;
    // Minute 420 gives 7 and 0: from 22:30, today's 07:00 is past, so tomorrow's is returned.
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    const UDate from = IcuInstant::from(after).millis;
    const auto day = atTimeOfDay(*copy, from, 0, 0);
    if (!day) return std::nullopt;
    if (const auto today = atTimeOfDay(*copy, *day, hour, minute)) {
        const auto t = IcuInstant::dateFromWholeMillis(*today);
        if (t && *t > after) return t;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The attempt for today moved the calendar, so it goes back to midnight first. Adding a date
    // rather than 24 hours stays right on days that a clock change makes shorter or longer.
    copy->setTime(*day, status);
    copy->add(UCAL_DATE, 1, status);
    const UDate nextDay = copy->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto tomorrow = atTimeOfDay(*copy, nextDay, hour, minute);
    if (!tomorrow) return std::nullopt;
    const auto t = IcuInstant::dateFromWholeMillis(*tomorrow);
    if (t && *t > after) return t;
    return std::nullopt;
}

}  // namespace corvane::WallClock
