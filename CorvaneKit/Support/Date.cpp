#include "Support/Date.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace corvane {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

constexpr std::int64_t kTicksPerSecond = duration_cast<Date::duration>(seconds{1}).count();
// Whole seconds that, with any fraction added, still fit Date's tick count.
constexpr std::int64_t kMaxWholeSeconds = std::numeric_limits<Date::rep>::max() / kTicksPerSecond - 1;

// Reads exactly `count` ASCII digits at text[pos] and moves pos past them.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    pos += count;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

namespace iso8601 {

std::string format(Date date) {
    // floor, not duration_cast: a time before 1970 with a fraction belongs to the earlier second.
    // The form has four digits of year, and parse() reads back only those: a date beyond them is
    // written as the nearest end, so a file holding one stays readable.
    using std::chrono::sys_days;
    using namespace std::chrono_literals;
    constexpr std::chrono::sys_seconds first{sys_days{std::chrono::year{0} / 1 / 1}};
    constexpr std::chrono::sys_seconds last{sys_days{std::chrono::year{9999} / 12 / 31} + 86399s};
    const auto secs = std::clamp(std::chrono::floor<seconds>(date), first, last);
    const auto days = std::chrono::floor<std::chrono::days>(secs);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss<seconds> time{secs - days};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<Date> parse(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, pos, 4, year) || !expect(text, pos, '-') || !readDigits(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readDigits(text, pos, 2, day) || !expect(text, pos, 'T') ||
        !readDigits(text, pos, 2, hour) || !expect(text, pos, ':') || !readDigits(text, pos, 2, minute) ||
        !expect(text, pos, ':') || !readDigits(text, pos, 2, second))
        return std::nullopt;

    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    std::int64_t fractionMicros = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        std::int64_t scale = 100'000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past microseconds cannot be represented; they are read and dropped.
            fractionMicros += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }

    int offsetSeconds = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!readDigits(text, pos, 2, offsetHours)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (!readDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    // Four-digit years lie well inside Date's range; the check keeps it so should Date narrow.
    const auto localSeconds = std::chrono::sys_days{ymd}.time_since_epoch() + std::chrono::hours{hour} +
                              std::chrono::minutes{minute} + seconds{second} - seconds{offsetSeconds};
    const auto count = duration_cast<seconds>(localSeconds).count();
    if (count > kMaxWholeSeconds || count < -kMaxWholeSeconds) return std::nullopt;
    return Date{duration_cast<Date::duration>(seconds{count}) + microseconds{fractionMicros}};
}

}  // namespace iso8601

double secondsSince1970(Date date) {
    // Whole seconds and the fraction apart, so the fraction keeps its precision. The split is
    // done on the tick count itself: turning the floored seconds back into ticks overflows at
    // the clock's earliest end.
    const std::int64_t ticks = date.time_since_epoch().count();
    std::int64_t whole = ticks / kTicksPerSecond;
    std::int64_t fraction = ticks % kTicksPerSecond;
    if (fraction < 0) {
        fraction += kTicksPerSecond;
        --whole;
    }
    return static_cast<double>(whole) + static_cast<double>(fraction) / static_cast<double>(kTicksPerSecond);
}

std::optional<Date> checkedDateFromSecondsSince1970(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double whole = std::floor(seconds);
    if (whole > static_cast<double>(kMaxWholeSeconds) || whole < -static_cast<double>(kMaxWholeSeconds))
        return std::nullopt;
    const auto ticks = static_cast<std::int64_t>(std::llround((seconds - whole) * static_cast<double>(kTicksPerSecond)));
    return Date{duration_cast<Date::duration>(std::chrono::seconds{static_cast<std::int64_t>(whole)}) +
                Date::duration{ticks}};
}

Date dateFromSecondsSince1970(double seconds) {
    if (const auto date = checkedDateFromSecondsSince1970(seconds)) return *date;
    if (std::isnan(seconds)) return Date{};
    return seconds > 0 ? Date::max() : Date::min();
}

std::optional<Date> checkedAdding(Date date, std::chrono::nanoseconds amount) {
    Date::rep sum = 0;
    if (__builtin_add_overflow(date.time_since_epoch().count(),
                               std::chrono::round<Date::duration>(amount).count(), &sum))
        return std::nullopt;
    return Date(Date::duration(sum));
}

std::optional<Date> checkedAddingSeconds(Date date, double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    if (!(std::abs(ticks) < 9.2e18)) return std::nullopt;  // also NaN
    Date::rep sum = 0;
    if (__builtin_add_overflow(date.time_since_epoch().count(), static_cast<Date::rep>(ticks), &sum))
        return std::nullopt;
    return Date(Date::duration(sum));
}

}  // namespace corvane
