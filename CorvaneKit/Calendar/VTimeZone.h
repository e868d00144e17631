#pragma once
// An invitation's own time-zone definition (a VTIMEZONE): observances with their start, offset
// and at most one yearly rule "the n-th (or last) weekday of a month". Answers one question: the
// UTC offset at a local wall-clock time.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Calendar/ICalendarDates.h"

namespace corvane {

struct ICalComponent;

struct VTimeZone {
    struct Observance {
        // DTSTART as local wall-clock parts.
        ICalendar::Parts start;
        // TZOFFSETTO in seconds east of UTC.
        int offsetTo = 0;
        // The rule's BYMONTH.
        std::optional<std::int64_t> month;
        // The rule's first BYDAY item: ordinal (negative counts from the month's end) and
        // weekday 1 (Sunday) to 7.
        std::optional<std::pair<std::int64_t, int>> byDay;

        // Yearly only with both month and byDay; otherwise a single onset at start.
        bool isYearly() const { return month && byDay; }
        // The local parts at which the observance begins in the year; nullopt when it names no
        // day that year (or, for a single onset, before its start year).
        std::optional<ICalendar::Parts> onset(int year) const;

        friend bool operator==(const Observance&, const Observance&) = default;
    };

    std::vector<Observance> observances;

    VTimeZone() = default;
    // The STANDARD and DAYLIGHT children in order; one without a readable DTSTART or
    // TZOFFSETTO is skipped.
    explicit VTimeZone(const ICalComponent& component);

    // The offset in seconds at the local time: the latest onset not after it wins; before every
    // onset, the first observance's offset; 0 without observances.
    int offset(const ICalendar::Parts& local) const;

    friend bool operator==(const VTimeZone&, const VTimeZone&) = default;
};

namespace ICalendar {
// "+0530" is 19800, "-080000" is -28800; nullopt without a sign or with fewer than four digits.
std::optional<int> utcOffset(std::string_view text);
}  // namespace ICalendar

}  // namespace corvane
