#include "Support/WallCalendar.h"

#include <unicode/calendar.h>

#include <limits>

#include "Support/IcuInstant.h"
#include "Support/WorkingCalendar.h"

namespace corvane {

namespace {

bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// `millis` as a Date with the part below a millisecond added back.
std::optional<Date> withRest(UDate millis, std::chrono::nanoseconds rest) {
    const auto whole = IcuInstant::dateFromWholeMillis(millis);
    if (!whole) return std::nullopt;
    return *whole + std::chrono::duration_cast<Date::duration>(rest);
}

}  // namespace

WallCalendar::WallCalendar(const icu::Calendar& calendar) : calendar_(workingCalendar(calendar)) {}

WallCalendar::~WallCalendar() = default;

std::optional<Date> WallCalendar::startOfDay(Date at) { return atTime(at, 0, 0); }

std::optional<Date> WallCalendar::adding(Date at, int which, std::int64_t amount) {
    if (!calendar_ || !fitsInt32(amount)) return std::nullopt;
    const IcuInstant instant = IcuInstant::from(at);
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(instant.millis, status);
    calendar_->add(static_cast<UCalendarDateFields>(which), static_cast<int32_t>(amount), status);
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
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
    calendar_->clear();
    calendar_->set(static_cast<int32_t>(year), static_cast<int32_t>(month - 1), static_cast<int32_t>(day));
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return IcuInstant::dateFromWholeMillis(result);
}

std::optional<Date> WallCalendar::atTime(Date day, std::int64_t hour, std::int64_t minute) {
    if (!calendar_ || !fitsInt32(hour) || !fitsInt32(minute)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(IcuInstant::from(day).millis, status);
    calendar_->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(hour));
    calendar_->set(UCAL_MINUTE, static_cast<int32_t>(minute));
    calendar_->set(UCAL_SECOND, 0);
    calendar_->set(UCAL_MILLISECOND, 0);
    const UDate result = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return IcuInstant::dateFromWholeMillis(result);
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
    return *value + 1;
}

std::optional<int> WallCalendar::dayOfMonth(Date at) { return field(at, UCAL_DATE); }

std::optional<int> WallCalendar::dayNumber(Date at) { return field(at, UCAL_JULIAN_DAY); }

bool WallCalendar::isSameDay(Date a, Date b) {
    const auto first = dayNumber(a);
    const auto second = dayNumber(b);
    return first && second && *first == *second;
}

std::optional<Date> WallCalendar::hourOfDayAfter(Date now, std::int64_t days, std::int64_t hour) {
    const auto today = startOfDay(now);
    if (!today) return std::nullopt;
    const auto day = addingDays(*today, days);
    if (!day) return std::nullopt;
    return atTime(*day, hour, 0);
}

}  // namespace corvane
