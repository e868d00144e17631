#pragma once
// Every question the library asks of the user's calendar about wall time (the date and time a
// clock on the wall shows in the calendar's zone), answered on one lenient copy of that calendar:
// reading fields, the hour and minute of a moment, weekends, the start of a day, whole days
// between two moments, adding days and months without wrapping, building a day from year, month
// and day (lenient, so month 13 is January of the next year), setting a time of day, and the next
// moment a time of day comes round. Wall times that clocks skip move to the next valid time; repeated ones take their first
// occurrence. Any step that ICU or the clock's range cannot carry gives nullopt. The caller's
// calendar is never changed. Make one per task and ask it many questions: copying the calendar
// is the cost. (Support/LenientCalendarCopy.h makes the copy, for the few places that call ICU
// themselves.)
#include <cstdint>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class WallCalendar {
public:
    struct HourMinute {
        int hour = 0;
        int minute = 0;
    };

    explicit WallCalendar(const icu::Calendar& calendar);
    ~WallCalendar();
    WallCalendar(const WallCalendar&) = delete;
    WallCalendar& operator=(const WallCalendar&) = delete;

    std::optional<Date> startOfDay(Date at);
    // Calendar addition: the wall time stays, the instant moves (23 or 25 hours over a change).
    std::optional<Date> addingDays(Date at, std::int64_t days);
    std::optional<Date> addingMonths(Date at, std::int64_t months);
    std::optional<Date> addingYears(Date at, std::int64_t years);
    // The start of the day of that year, month (1 = January) and day, read leniently.
    std::optional<Date> date(std::int64_t year, std::int64_t month, std::int64_t day);
    // hour:minute:00 on the day that holds `day` (hour read leniently, so 25 is 1 the next day).
    std::optional<Date> atTime(Date day, std::int64_t hour, std::int64_t minute);

    // 1 for Sunday to 7 for Saturday.
    std::optional<int> weekday(Date at);
    std::optional<int> year(Date at);
    std::optional<int> month(Date at);  // 1 to 12
    std::optional<int> dayOfMonth(Date at);
    bool isSameDay(Date a, Date b);
    // Whole calendar days from `from` to `to`, negative when `to` comes first: how many days the
    // calendar adds to `from` before it would pass `to`. A day across a clock change counts as
    // one, and 6 days and 23 hours count as 6. The one count of days between two moments that
    // every date text uses (from the starts of their days, where days back are counted by date).
    std::optional<std::int64_t> wholeDays(Date from, Date to);
    // The local day number: equal for instants on one calendar day, consecutive for next days.
    std::optional<int> dayNumber(Date at);
    // hour:00:00 on the day `days` after the one that holds `now`.
    std::optional<Date> hourOfDayAfter(Date now, std::int64_t days, std::int64_t hour);
    // Any field of the calendar at `at` (`which` is an ICU UCalendarDateFields value).
    std::optional<int> field(Date at, int which);
    // The hour (0-23) and minute of `at`; a field the calendar cannot give counts as 0.
    HourMinute hourMinute(Date at);
    // True when the calendar's region counts `at` as part of its weekend.
    bool isWeekend(Date at);
    // The first moment later than `after` whose wall time is `minuteOfDay` (0-1439) with second
    // 0, looked for on the day of `after` and then on the next day; a skipped wall time gives the
    // first time after the gap, a repeated one the first of the two. nullopt when the calendar
    // cannot form either, or for a minute outside the day.
    std::optional<Date> nextTimeOfDay(Date after, int minuteOfDay);

private:
    std::optional<Date> adding(Date at, int field, std::int64_t amount);

    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace corvane
