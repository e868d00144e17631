#pragma once
// Calendar steps on wall times, on a working copy of the caller's calendar: start of day, adding
// days and months without wrapping, building a day from year, month and day (lenient, so month 13
// is January of the next year), setting a time of day, reading fields. Wall times that clocks skip
// move to the next valid time; repeated ones take their first occurrence. Any step that ICU or the
// clock's range cannot carry gives nullopt. The caller's calendar is never changed.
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
    // The local day number: equal for instants on one calendar day, consecutive for next days.
    std::optional<int> dayNumber(Date at);
    // hour:00:00 on the day `days` after the one that holds `now`.
    std::optional<Date> hourOfDayAfter(Date now, std::int64_t days, std::int64_t hour);
    // Any field of the calendar at `at` (`which` is an ICU UCalendarDateFields value).
    std::optional<int> field(Date at, int which);

private:
    std::optional<Date> adding(Date at, int field, std::int64_t amount);

    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace corvane
