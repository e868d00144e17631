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
// fractional seconds; anything else is nullopt.
std::optional<Date> parse(std::string_view text);
}  // namespace iso8601

// Seconds since 1970-01-01T00:00:00Z, fractions kept.
double secondsSince1970(Date date);
Date dateFromSecondsSince1970(double seconds);

}  // namespace corvane
