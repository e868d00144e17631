#pragma once
// Points in time and their two JSON codings: ISO 8601 in whole seconds with "Z", and seconds
// since 1970 as a number.
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Microseconds in 64 bits reach about 292,000 years either side of 1970, so every year a mail date
// or a stored file can name is a point in time (nanoseconds would stop at 1678 and 2262).
using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// The system clock's time now, floored to the microsecond. Inline, like toTimeT, so that the
// modules the app loads have their own copy.
inline Date currentDate() { return std::chrono::floor<Date::duration>(std::chrono::system_clock::now()); }

namespace iso8601 {
// "2026-12-16T20:46:12Z": UTC, whole seconds (fractions are dropped towards the past). A date
// before the year 0000 or after 9999 is written as the first or last second of those years.
std::string format(Date date);
// Reads "YYYY-MM-DDTHH:MM:SSZ" and the same with a numeric offset ("+01:00", "-0530") or with
// fractional seconds (digits past microseconds are dropped); anything else, an impossible date
// ("2025-02-30") or one outside the clock's range included, is nullopt.
std::optional<Date> parse(std::string_view text);
}  // namespace iso8601

// Whole seconds since 1970, floored, for the C time functions. The standard to_time_t goes
// through the system clock's nanoseconds and wraps past 2262.
inline std::time_t toTimeT(Date date) {
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
}

// Seconds since 1970-01-01T00:00:00Z, fractions kept.
double secondsSince1970(Date date);
// Rounded to the microsecond. A number outside Date's range clamps to the nearest end, and NaN
// gives 1970. Use the checked form for outside input.
Date dateFromSecondsSince1970(double seconds);
// nullopt for NaN, infinities and numbers outside the clock's range.
std::optional<Date> checkedDateFromSecondsSince1970(double seconds);

// `date` moved by `amount` rounded to the microsecond; nullopt when the result leaves Date's range.
std::optional<Date> checkedAdding(Date date, std::chrono::nanoseconds amount);
// `date` moved by a number of seconds, rounded to the microsecond; nullopt for NaN, infinities and
// results outside the clock's range.
std::optional<Date> checkedAddingSeconds(Date date, double seconds);

}  // namespace corvane
