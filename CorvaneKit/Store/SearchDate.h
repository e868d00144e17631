#pragma once
// Date values of before and after search terms: relative spans ("2d", "6m"), "today",
// "yesterday" and calendar years, months and days, as ranges of instants in a caller's calendar.
// Nothing here reads the clock: the caller passes the calendar (with its time zone) and now.
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

struct SearchTerm;

namespace SearchDate {

enum class Unit { day, weekOfYear, month, year };

// A relative span: 1 to 9999 days, weeks, months or years.
struct Relative {
    int count = 1;
    Unit unit = Unit::day;
    char letter = 'd';  // as typed, lower-cased: 'd', 'w', 'm' or 'y'

    // One to four ASCII digits (at least 1) and a unit letter, in any letter case.
    static std::optional<Relative> parse(std::string_view text);
    // "1 day", "2 days", "3 weeks", "6 months", "1 year".
    std::string description() const;

    friend bool operator==(const Relative&, const Relative&) = default;
};

// Start inclusive, end exclusive; a relative span gives start == end == now minus the span.
// Instants outside what `Date` can hold are clamped to its ends.
struct Range {
    Date start;
    Date end;
    friend bool operator==(const Range&, const Range&) = default;
};

// The range of a value (any letter case), in `calendar`'s own arithmetic and time zone; nullopt
// when the text is no search date.
std::optional<Range> parse(std::string_view text, const icu::Calendar& calendar, Date now);

// "in the last 2 days", "older than 1 year", "after today", "before Mar 2026", ... for a before
// or after term; dates are formatted in `locale` with `calendar`.
std::string describe(const SearchTerm& term, const icu::Calendar& calendar, const icu::Locale& locale,
                     Date now);

}  // namespace SearchDate

}  // namespace corvane
