#include "MessageList/SnoozeScheduler.h"

#include <unicode/calendar.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Support/IcuInstant.h"
#include "Support/WorkingCalendar.h"

namespace corvane {

namespace {

using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// `date + amount`, or nullopt when the sum leaves the clock's range.
std::optional<Date> adding(Date date, nanoseconds amount) {
    const auto count = date.time_since_epoch().count();
    Date::rep sum = 0;
    if (__builtin_add_overflow(count, duration_cast<Date::duration>(amount).count(), &sum))
        return std::nullopt;
    return Date(Date::duration(sum));
}

// `date` plus a number of hours, checked the same way (any int is accepted).
std::optional<Date> addingHours(Date date, int count) {
    std::int64_t amount = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(count), duration_cast<nanoseconds>(hours(1)).count(),
                               &amount))
        return std::nullopt;
    return adding(date, nanoseconds(amount));
}

// A working copy of the caller's calendar with the wall-time policies of the snooze times.
class Work {
public:
    explicit Work(const icu::Calendar& calendar) : calendar_(workingCalendar(calendar)) {}

    // A field of the calendar at `at`.
    std::optional<int32_t> field(UDate at, UCalendarDateFields which) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(at, status);
        const int32_t value = calendar_->get(which, status);
        if (U_FAILURE(status)) return std::nullopt;
        return value;
    }

    // Hour `hour`, minute 0, second 0 of the day that holds `day`.
    std::optional<UDate> atHour(UDate day, int hour) {
        if (!calendar_ || hour < 0 || hour > 23) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(day, status);
        calendar_->set(UCAL_HOUR_OF_DAY, hour);
        calendar_->set(UCAL_MINUTE, 0);
        calendar_->set(UCAL_SECOND, 0);
        calendar_->set(UCAL_MILLISECOND, 0);
        const UDate result = calendar_->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        return result;
    }

    // The first instant of the day that holds `at` (after the gap when midnight is skipped).
    std::optional<UDate> startOfDay(UDate at) { return atHour(at, 0); }

    std::optional<UDate> addingDays(UDate from, int32_t days) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(from, status);
        calendar_->add(UCAL_DATE, days, status);
        const UDate result = calendar_->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        return result;
    }

    std::optional<int32_t> dayNumber(UDate at) { return field(at, UCAL_JULIAN_DAY); }

private:
    std::unique_ptr<icu::Calendar> calendar_;
};

// Hour `hour` of the day `days` after the one that holds `now`.
std::optional<Date> hourOfDayAfter(Work& work, Date now, int32_t days, int hour) {
    const auto today = work.startOfDay(IcuInstant::from(now).millis);
    if (!today) return std::nullopt;
    const auto day = work.addingDays(*today, days);
    if (!day) return std::nullopt;
    const auto at = work.atHour(*day, hour);
    if (!at) return std::nullopt;
    return IcuInstant::dateFromWholeMillis(*at);
}

}  // namespace

SnoozeScheduler::SnoozeScheduler(const icu::Calendar& calendar, std::function<Date()> now, int morningHour,
                                 int eveningHour, int laterTodayHours)
    : now(std::move(now)),
      morningHour(morningHour),
      eveningHour(eveningHour),
      laterTodayHours(laterTodayHours),
      calendar_(calendar.clone()) {}

std::optional<Date> SnoozeScheduler::fullHour(Date t) const {
    if (!calendar_) return std::nullopt;
    Work work(*calendar_);
    const IcuInstant at = IcuInstant::from(t);
    const auto minute = work.field(at.millis, UCAL_MINUTE);
    const auto second = work.field(at.millis, UCAL_SECOND);
    const auto millisecond = work.field(at.millis, UCAL_MILLISECOND);
    if (!minute || !second || !millisecond) return std::nullopt;
    const nanoseconds intoHour = minutes(*minute) + seconds(*second) + milliseconds(*millisecond) + at.rest;
    if (intoHour == nanoseconds(0)) return t;
    // Counted back from t rather than by setting the wall time, which in a repeated hour would
    // find the first of the two hours.
    const auto start = adding(t, -intoHour);
    if (!start) return std::nullopt;
    return addingHours(*start, 1);
}

std::optional<Date> SnoozeScheduler::date(const SnoozeOption& option) const {
    if (!calendar_ || !now) return std::nullopt;
    const Date current = now();
    Work work(*calendar_);

    if (const auto* custom = std::get_if<SnoozeOption::Custom>(&option.value)) {
        if (custom->date > current) return custom->date;
        return std::nullopt;
    }
    if (std::holds_alternative<SnoozeOption::LaterToday>(option.value)) {
        const auto ahead = addingHours(current, laterTodayHours);
        if (!ahead) return std::nullopt;
        const auto rounded = fullHour(*ahead);
        const auto evening = hourOfDayAfter(work, current, 0, eveningHour);
        if (!rounded || !evening) return std::nullopt;
        const auto roundedDay = work.dayNumber(IcuInstant::from(*rounded).millis);
        const auto today = work.dayNumber(IcuInstant::from(current).millis);
        if (!roundedDay || !today || *roundedDay != *today || !(*rounded < *evening)) return std::nullopt;
        return rounded;
    }
    if (std::holds_alternative<SnoozeOption::Tonight>(option.value)) {
        const auto evening = hourOfDayAfter(work, current, 0, eveningHour);
        if (!evening || *evening - current < hours(1)) return std::nullopt;
        return evening;
    }
    if (std::holds_alternative<SnoozeOption::TomorrowMorning>(option.value))
        return hourOfDayAfter(work, current, 1, morningHour);

    // Next week: the first Monday after today (weekday 1 is Sunday, 7 Saturday).
    const auto weekday = work.field(IcuInstant::from(current).millis, UCAL_DAY_OF_WEEK);
    if (!weekday) return std::nullopt;
    const int32_t ahead = ((9 - *weekday) % 7 + 7) % 7;
    const auto monday = hourOfDayAfter(work, current, ahead == 0 ? 7 : ahead, morningHour);
    if (!monday) return std::nullopt;
    // On a Sunday that Monday is already offered as Tomorrow Morning.
    if (monday == hourOfDayAfter(work, current, 1, morningHour)) return std::nullopt;
    return monday;
}

std::vector<SnoozeChoice> SnoozeScheduler::choices() const {
    std::vector<SnoozeChoice> choices;
    for (SnoozeOption option : {SnoozeOption::laterToday(), SnoozeOption::tonight(),
                                SnoozeOption::tomorrowMorning(), SnoozeOption::nextWeek()})
        if (const auto moment = date(option)) choices.push_back(SnoozeChoice{std::move(option), *moment});
    return choices;
}

Date SnoozeScheduler::defaultCustomDate() const {
    if (const auto morning = date(SnoozeOption::tomorrowMorning())) return *morning;
    const Date current = now ? now() : Date{};
    return adding(current, seconds(86400)).value_or(Date::max());
}

}  // namespace corvane
