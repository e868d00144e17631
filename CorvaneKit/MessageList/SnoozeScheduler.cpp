/*
 * Turns a snooze option into a concrete wake-up moment, reading time only from the injected clock
 * and wall time only through the given calendar. Choices asks date for each fixed option and keeps
 * those that yield a moment, while the picker's default reuses the tomorrow-morning result. Any
 * step that cannot be computed passes nullopt up, so callers see an option as simply not offered.
 */
#include "MessageList/SnoozeScheduler.h"

#include <unicode/calendar.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Support/IcuInstant.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {

using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// `date` plus a number of hours (any int is accepted), or nullopt outside the clock's range.
std::optional<Date> addingHours(Date date, int count) {
    // Both the multiplication into nanoseconds and the later addition are checked, since a large
    // hour count could overflow either one.
    std::int64_t amount = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(count), duration_cast<nanoseconds>(hours(1)).count(),
                               &amount))
        return std::nullopt;
    return checkedAdding(date, nanoseconds(amount));
}

// Hour `hour` (0 to 23) of the day `days` after the one that holds `now`.
std::optional<Date> hourOfDayAfter(WallCalendar& work, Date now, int32_t days, int hour) {
    // The hours are public fields that can be set to anything, so the range is checked here at
    // each use.
    if (hour < 0 || hour > 23) return std::nullopt;
    return work.hourOfDayAfter(now, days, hour);
}

}  // namespace

SnoozeScheduler::SnoozeScheduler(const icu::Calendar& calendar, std::function<Date()> now, int morningHour,
                                 int eveningHour, int laterTodayHours)
    : now(std::move(now)),
      morningHour(morningHour),
      eveningHour(eveningHour),
      laterTodayHours(laterTodayHours),
      calendar_(calendar.clone()) {}

// Works by measuring how far t is into its hour, stepping back to the hour's start and adding one
// elapsed hour: 10:20:30 goes back to 10:00 and gives 11:00. A moment exactly on the hour is
// returned unchanged.
std::optional<Date> SnoozeScheduler::fullHour(Date t) const {
    if (!calendar_) return std::nullopt;
    WallCalendar work(*calendar_);
    const IcuInstant at = IcuInstant::from(t);
    const auto minute = work.field(t, UCAL_MINUTE);
    const auto second = work.field(t, UCAL_SECOND);
    const auto millisecond = work.field(t, UCAL_MILLISECOND);
    if (!minute || !second || !millisecond) return std::nullopt;
    // The fields stop at milliseconds; at.rest adds the finer part, so a time a few nanoseconds
    // past the hour is still rounded up.
    const nanoseconds intoHour = minutes(*minute) + seconds(*second) + milliseconds(*millisecond) + at.rest;
    if (intoHour == nanoseconds(0)) return t;
    // Counted back from t rather than by setting the wall time, which in a repeated hour would
    // find the first of the two hours.
    const auto start = checkedAdding(t, -intoHour);
    if (!start) return std::nullopt;
    return addingHours(*start, 1);
}

std::optional<Date> SnoozeScheduler::date(const SnoozeOption& option) const {
    if (!calendar_ || !now) return std::nullopt;
    // The clock is read once per call, so every comparison below uses the same instant.
    const Date current = now();
    WallCalendar work(*calendar_);

    if (const auto* custom = std::get_if<SnoozeOption::Custom>(&option.value)) {
        // A picked date must lie strictly in the future; one equal to the current time gives no
        // moment.
        if (custom->date > current) return custom->date;
        return std::nullopt;
    }
    if (std::holds_alternative<SnoozeOption::LaterToday>(option.value)) {
        const auto ahead = addingHours(current, laterTodayHours);
        if (!ahead) return std::nullopt;
        const auto rounded = fullHour(*ahead);
        const auto evening = hourOfDayAfter(work, current, 0, eveningHour);
        if (!rounded || !evening) return std::nullopt;
        const auto roundedDay = work.dayNumber(*rounded);
        const auto today = work.dayNumber(current);
        // The rounded hour must fall today and strictly before the evening. With 3 hours ahead and
        // an evening hour of 18, 13:40 gives 17:00, but 14:20 rounds up to 18:00 and is not
        // offered.
        if (!roundedDay || !today || *roundedDay != *today || !(*rounded < *evening)) return std::nullopt;
        return rounded;
    }
    if (std::holds_alternative<SnoozeOption::Tonight>(option.value)) {
        const auto evening = hourOfDayAfter(work, current, 0, eveningHour);
        // Needs at least a full hour of lead: for an evening at 18:00, 17:00 still offers it and
        // 17:01 does not.
        if (!evening || *evening - current < hours(1)) return std::nullopt;
        return evening;
    }
    if (std::holds_alternative<SnoozeOption::TomorrowMorning>(option.value))
        return hourOfDayAfter(work, current, 1, morningHour);

    // Next week: the first Monday after today (weekday 1 is Sunday, 7 Saturday).
    const auto weekday = work.field(current, UCAL_DAY_OF_WEEK);
    if (!weekday) return std::nullopt;
    // Days until Monday, which is weekday 2: Wednesday (4) gives 5, Sunday (1) gives 1. Monday
    // itself gives 0, which the next line turns into 7 so that today is never chosen.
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

// Always yields a date: an empty clock counts from Date{}, and a sum past the clock's range
// becomes Date::max().
Date SnoozeScheduler::defaultCustomDate() const {
    if (const auto morning = date(SnoozeOption::tomorrowMorning())) return *morning;
    const Date current = now ? now() : Date{};
    return checkedAdding(current, seconds(86400)).value_or(Date::max());
}

}  // namespace corvane
