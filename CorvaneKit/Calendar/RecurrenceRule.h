#pragma once
// An invitation's RRULE read as the calendar repeats it: a frequency, an interval, weekdays and an
// end. BYMONTH, BYMONTHDAY and BYSETPOS are kept as written, so "the last weekday of the month"
// still means that when the rule is saved. A text without one of the four calendar frequencies, or
// with a COUNT below 1, is no rule: the event is then saved once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace corvane {

struct RecurrenceRule {
    enum class Frequency { daily, weekly, monthly, yearly };
    // 1 = Sunday to 7 = Saturday; week 0 is every such weekday, n the n-th, -n the n-th from the end.
    struct Weekday {
        int day = 1;
        std::int64_t week = 0;
        friend bool operator==(const Weekday&, const Weekday&) = default;
    };

    Frequency frequency = Frequency::daily;
    std::int64_t interval = 1;
    std::vector<Weekday> days;
    // COUNT wins over UNTIL: with a readable COUNT, UNTIL is never read.
    std::optional<std::int64_t> count;
    std::optional<Date> until;
    std::optional<std::string> byMonth;
    std::optional<std::string> byMonthDay;
    std::optional<std::string> bySetPos;

    // `zone` is where an UNTIL without "Z" lies (the person's current zone).
    static std::optional<RecurrenceRule> from(std::string_view rrule, const icu::TimeZone& zone);

    friend bool operator==(const RecurrenceRule&, const RecurrenceRule&) = default;
};

}  // namespace corvane
