#pragma once
// Points in time and their two JSON codings: ISO 8601 in whole seconds with "Z", and seconds
// since 1970 as a number.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

using Date = std::chrono::system_clock::time_point;

namespace iso8601 {
// "2026-12-16T20:46:12Z": UTC, whole seconds (fractions are dropped towards the past).
std::string format(Date date);
// Reads "YYYY-MM-DDTHH:MM:SSZ" and the same with a numeric offset ("+01:00", "-0530") or with
// fractional seconds (digits past nanoseconds are dropped); anything else, an impossible date
// ("2025-02-30") or one outside the clock's range included, is nullopt.
std::optional<Date> parse(std::string_view text);
}  // namespace iso8601

// Seconds since 1970-01-01T00:00:00Z, fractions kept.
double secondsSince1970(Date date);
// The clock holds 64-bit nanoseconds (about the years 1678 to 2261): a number outside that range
// clamps to the nearest end, and NaN gives 1970. Use the checked form for outside input.
Date dateFromSecondsSince1970(double seconds);
// nullopt for NaN, infinities and numbers outside the clock's range.
std::optional<Date> checkedDateFromSecondsSince1970(double seconds);

// `date` moved by `amount`; nullopt when the result leaves the clock's range.
std::optional<Date> checkedAdding(Date date, std::chrono::nanoseconds amount);
// `date` moved by a number of seconds, rounded to the nanosecond; nullopt for NaN, infinities and
// results outside the clock's range.
std::optional<Date> checkedAddingSeconds(Date date, double seconds);

}  // namespace corvane
