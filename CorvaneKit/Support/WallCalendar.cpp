/*
 * Answers questions about wall time by setting a private ICU calendar to a moment and reading or
 * changing its fields. A Date goes through IcuInstant to ICU's milliseconds and back, and failures
 * on the way come out as nullopt, false or zeros. The methods share that one calendar and leave it
 * at whatever moment they used last, so each sets its own moment before relying on the fields. For
 * the same reason, two threads must not use one object at once.
 */
#include "Support/WallCalendar.h"

#include <unicode/calendar.h>

#include <limits>

#include "Support/IcuInstant.h"
#include "Support/LenientCalendarCopy.h"

namespace corvane {

namespace {

// ICU takes fields and amounts as int32_t; a larger value would change in the cast and give a
// wrong date instead of nullopt.
bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// `millis` as a Date with the part below a millisecond added back.
std::optional<Date> withRest(UDate millis, std::chrono::nanoseconds rest) {
    const auto whole = IcuInstant::dateFromWholeMillis(millis);
    if (!whole) return std::nullopt;
    return *whole + std::chrono::duration_cast<Date::duration>(rest);
}

// The wall time hour:minute:00 on the day that holds `day`.
std::optional<UDate> wallTime(icu::Calendar& calendar, UDate day, int32_t hour, int32_t minute) {
    // The date fields come from setTime, so it has to run before the hour and minute are replaced.
    // ICU works out the new moment in getTime, which is also where an hour of 25 moves to 1 on the
    // next day.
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

// The copy may be null, which is why the methods test calendar_ before they use it.
WallCalendar::WallCalendar(const icu::Calendar& calendar) : calendar_(lenientCalendarCopy(calendar)) {}

// Defined here because the header only declares icu::Calendar, and unique_ptr needs the full type
// to delete it.
WallCalendar::~WallCalendar() = default;

std::optional<Date> WallCalendar::startOfDay(Date at) { return atTime(at, 0, 0); }

std::optional<Date> WallCalendar::adding(Date at, int which, std::int64_t amount) {
    if (!calendar_ || !fitsInt32(amount)) return std::nullopt;
    const IcuInstant instant = IcuInstant::from(at);
    // ICU calls do nothing once the status holds a failure, so one check after the last call
    // covers them all.
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(instant.millis, status);
    // ICU shortens a day the target month does not have: 31 January plus one month is the last day
    // of February.
    calendar_->add(static_cast<UCalendarDateFields>(which), static_cast<int32_t>(amount), status);
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU was given whole milliseconds, so the finer part of `at` is put back to keep the addition
    // exact.
    return withRest(result, instant.rest);
}

std::optional<Date> WallCalendar::addingDays(Date at, std::int64_t days) {
    return adding(at, UCAL_DATE, days);
}

std::optional<Date> WallCalendar::addingMonths(Date at, std::int64_t months) {
    return adding(at, UCAL_MONTH, months);
}

std::optional<Date> WallCalendar::addingYears(Date at, std::int64_t years) {
    return adding(at, UCAL_YEAR, years);
}

std::optional<Date> WallCalendar::date(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (!calendar_ || !fitsInt32(year) || !fitsInt32(month - 1) || !fitsInt32(day)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Clears the time of day and other fields left by earlier calls, so that the result is the
    // start of the day.
    calendar_->clear();
    // ICU counts months from 0, so month 13 is passed as 12, which the lenient calendar reads as
    // January of the next year.
    calendar_->set(static_cast<int32_t>(year), static_cast<int32_t>(month - 1), static_cast<int32_t>(day));
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return IcuInstant::dateFromWholeMillis(result);
}

std::optional<Date> WallCalendar::atTime(Date day, std::int64_t hour, std::int64_t minute) {
    if (!calendar_ || !fitsInt32(hour) || !fitsInt32(minute)) return std::nullopt;
    const auto result = wallTime(*calendar_, IcuInstant::from(day).millis, static_cast<int32_t>(hour),
                                 static_cast<int32_t>(minute));
    if (!result) return std::nullopt;
    return IcuInstant::dateFromWholeMillis(*result);
}

std::optional<int> WallCalendar::field(Date at, int which) {
    if (!calendar_) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(IcuInstant::from(at).millis, status);
    const int32_t value = calendar_->get(static_cast<UCalendarDateFields>(which), status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}

std::optional<int> WallCalendar::weekday(Date at) { return field(at, UCAL_DAY_OF_WEEK); }

std::optional<int> WallCalendar::year(Date at) { return field(at, UCAL_YEAR); }

std::optional<int> WallCalendar::month(Date at) {
    const auto value = field(at, UCAL_MONTH);
    if (!value) return std::nullopt;
    // ICU gives 0 for January.
    return *value + 1;
}

std::optional<int> WallCalendar::dayOfMonth(Date at) { return field(at, UCAL_DATE); }

std::optional<int> WallCalendar::dayNumber(Date at) { return field(at, UCAL_JULIAN_DAY); }

bool WallCalendar::isSameDay(Date a, Date b) {
    const auto first = dayNumber(a);
    const auto second = dayNumber(b);
    // Both must be present: comparing the optionals directly would call two failed lookups the
    // same day.
    return first && second && *first == *second;
}

std::optional<std::int64_t> WallCalendar::wholeDays(Date from, Date to) {
    if (!calendar_) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(IcuInstant::from(from).millis, status);
    // This call also moves the calendar forward from `from`, so its moment cannot be relied on
    // afterwards.
    const int32_t days = calendar_->fieldDifference(IcuInstant::from(to).millis, UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    return days;
}

std::optional<Date> WallCalendar::hourOfDayAfter(Date now, std::int64_t days, std::int64_t hour) {
    // From Monday 22:15, one day and hour 9 go by way of Monday 00:00 and Tuesday 00:00 to Tuesday
    // 09:00.
    const auto today = startOfDay(now);
    if (!today) return std::nullopt;
    const auto day = addingDays(*today, days);
    if (!day) return std::nullopt;
    return atTime(*day, hour, 0);
}

WallCalendar::HourMinute WallCalendar::hourMinute(Date at) {
    if (!calendar_) return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(IcuInstant::from(at).millis, status);
    if (U_FAILURE(status)) return {};
    // Each field has its own status, so a failed hour does not stop the minute from being read.
    UErrorCode hourStatus = U_ZERO_ERROR;
    const int32_t hour = calendar_->get(UCAL_HOUR_OF_DAY, hourStatus);
    UErrorCode minuteStatus = U_ZERO_ERROR;
    const int32_t minute = calendar_->get(UCAL_MINUTE, minuteStatus);
    return {U_SUCCESS(hourStatus) ? hour : 0, U_SUCCESS(minuteStatus) ? minute : 0};
}

bool WallCalendar::isWeekend(Date at) {
    if (!calendar_) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool weekend = calendar_->isWeekend(IcuInstant::from(at).millis, status);
    return U_SUCCESS(status) && weekend;
}

std::optional<Date> WallCalendar::nextTimeOfDay(Date after, int minuteOfDay) {
    // 1439 is 23:59, the last minute of a day; 450 splits into 7 and 30.
    if (!calendar_ || minuteOfDay < 0 || minuteOfDay > 1439) return std::nullopt;
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    const auto day = wallTime(*calendar_, IcuInstant::from(after).millis, 0, 0);
    if (!day) return std::nullopt;
    if (const auto today = wallTime(*calendar_, *day, hour, minute)) {
        const auto t = IcuInstant::dateFromWholeMillis(*today);
        // Strictly later: asked at exactly 07:30 for 07:30, the answer is the next day's.
        if (t && *t > after) return t;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Forming today's time moved the calendar, so it is set back to the start of the day before
    // the step. Adding a calendar day rather than 24 hours reaches the next date even when the
    // clocks change and the day has 23 or 25 hours.
    calendar_->setTime(*day, status);
    calendar_->add(UCAL_DATE, 1, status);
    const UDate nextDay = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto tomorrow = wallTime(*calendar_, nextDay, hour, minute);
    if (!tomorrow) return std::nullopt;
    const auto t = IcuInstant::dateFromWholeMillis(*tomorrow);
    // Tested again so that a moment not later than `after` is never returned.
    if (t && *t > after) return t;
    return std::nullopt;
}

}  // namespace corvane
