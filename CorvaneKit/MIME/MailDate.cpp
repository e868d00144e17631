/*
 * Reads mail dates with a tolerant token scan and its own calendar arithmetic, and writes them
 * through ICU's calendar. Reading strips comments, cuts the text into tokens, recognises each by
 * its shape rather than its position, and sums the fields into seconds from 1970 in UTC. Both
 * directions count in the proleptic Gregorian calendar, so old dates agree between them. The
 * tokens are views into the caller's text or a local buffer and must not outlive either.
 */
#include "MIME/MailDate.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "Support/Text.h"

namespace corvane::MailDate {
namespace {


// Comments do not nest here: the first ")" after the first "(" closes it.
// A text without "(" is its own result and is not copied; otherwise the result is written into
// storage.
std::string_view withoutComments(std::string_view text, std::string& storage) {
    if (text.find('(') == std::string_view::npos) return text;
    std::string& out = storage;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = text.find('(', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(')', open + 1);
        // An unclosed "(" ends the loop with pos still before it, so the rest is kept, parenthesis
        // included.
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

// Cuts at spaces, TABs, lone CRs, lone LFs and commas; a CR LF pair is one character that does
// not cut. Tokens with an inner hyphen ("17-Jul-1996") are split into their pieces.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> result;
    result.reserve(8);  // a date has six or seven
    std::size_t start = 0;
    std::size_t i = 0;
    auto cut = [&](std::size_t at) {
        // Neighbouring separators, as in ", ", would otherwise yield empty tokens; parse calls
        // front() on tokens and relies on there being none.
        if (at <= start) return;
        const std::string_view token = text.substr(start, at - start);
        // A leading sign keeps the token whole, so the zone "-0700" does not lose its minus.
        if (token.find('-') == std::string_view::npos || token.front() == '-' || token.front() == '+') {
            result.push_back(token);
            return;
        }
        std::size_t from = 0;
        while (from <= token.size()) {
            std::size_t hyphen = token.find('-', from);
            if (hyphen == std::string_view::npos) hyphen = token.size();
            if (hyphen > from) result.push_back(token.substr(from, hyphen - from));
            from = hyphen + 1;
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
            cut(i);
            start = i + 1;
        }
        ++i;
    }
    cut(text.size());
    return result;
}

// Days from 1970-01-01 to the first of the month in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month) {
    // January and February count as the last months of the previous year, which puts the leap day
    // at the year's end.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Days before the month in a year that starts in March: March gives 0, April (153 * 1 + 2) / 5
    // = 31, January 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For January 1970 the year is 1969, so era is 4 and dayOfEra 135080: 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Adds value * factor to total. After a false result total may hold a wrapped value and must not
// be used.
bool checkedMulAdd(std::int64_t& total, std::int64_t value, std::int64_t factor) {
    std::int64_t product = 0;
    return !__builtin_mul_overflow(value, factor, &product) &&
           !__builtin_add_overflow(total, product, &total);
}

}  // namespace

const std::map<std::string, int, std::less<>>& zoneOffsets() {
    // Built once, on the first call. Lookup is case-sensitive, so the caller upper-cases the name
    // first.
    static const std::map<std::string, int, std::less<>> table{
        {"UT", 0},       {"UTC", 0},      {"GMT", 0},      {"Z", 0},        {"EST", -18000},
        {"EDT", -14400}, {"CST", -21600}, {"CDT", -18000}, {"MST", -25200}, {"MDT", -21600},
        {"PST", -28800}, {"PDT", -25200}, {"CET", 3600},   {"CEST", 7200},  {"BST", 3600},
    };
    return table;
}

int monthNumber(std::string_view name) {
    // The result is the index plus one, which leaves 0 free to mean "no month" in parse's
    // condition.
    for (std::size_t m = 0; m < monthNames.size(); ++m)
        if (text::equalsIgnoringAsciiCase(name, monthNames[m])) return static_cast<int>(m) + 1;
    return 0;
}

std::optional<std::int64_t> numericZoneOffset(bool west, std::int64_t hhmm) {
    constexpr std::int64_t kWidestOffset = 18 * 3600;
    // Hours and minutes are the decimal halves: 530 gives 5 * 3600 + 30 * 60 = 19800. Minutes
    // above 59 simply add up, so 175 gives 8100.
    const std::int64_t seconds = (hhmm / 100) * 3600 + (hhmm % 100) * 60;
    if (seconds > kWidestOffset || seconds < -kWidestOffset) return std::nullopt;
    return west ? -seconds : seconds;
}

// A later time, month or zone replaces an earlier one, while day and year keep the first value
// found. Tokens that match nothing, such as weekday names, are ignored.
std::optional<Date> parse(std::string_view text) {
    std::string storage;
    const std::string_view cleaned = withoutComments(text, storage);
    std::optional<std::int64_t> day;
    std::optional<int> month;
    std::optional<std::int64_t> year;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t offset = 0;

    for (const auto token : tokens(cleaned)) {
        if (token.find(':') != std::string_view::npos) {
            std::vector<std::string_view> pieces;
            pieces.reserve(3);
            std::size_t from = 0;
            while (from <= token.size()) {
                std::size_t colon = token.find(':', from);
                if (colon == std::string_view::npos) colon = token.size();
                if (colon > from) pieces.push_back(token.substr(from, colon - from));
                from = colon + 1;
            }
            if (pieces.size() >= 2) {
                const auto h = text::parseInteger(pieces[0]);
                const auto m = text::parseInteger(pieces[1]);
                // Hour and minute are taken together or not at all; seconds are optional and leave
                // the earlier value when missing or unreadable.
                if (h && m) {
                    hour = *h;
                    minute = *m;
                    if (pieces.size() >= 3) {
                        if (const auto s = text::parseInteger(pieces[2])) second = *s;
                    }
                }
            }
            continue;
        }
        // Tested before the plain numbers, or "+0100" could be taken for a year. A signed token
        // that is no number falls through to the tests below.
        if (token.size() == 5 && (token.front() == '+' || token.front() == '-')) {
            if (const auto n = text::parseInteger(token.substr(1))) {
                const auto zone = numericZoneOffset(token.front() == '-', *n);
                if (!zone) return std::nullopt;
                offset = *zone;
                continue;
            }
        }
        if (token.size() >= 3) {
            // Only the first three letters count, so "July" and "Sept" are read as 7 and 9.
            if (const int m = monthNumber(token.substr(0, 3))) {
                month = m;
                continue;
            }
        }
        // Zone names are short; upper-casing can only shrink "ß"-like expansions so far.
        if (token.size() <= 16 && !(token.front() >= '0' && token.front() <= '9')) {
            const auto& zones = zoneOffsets();
            const auto zone = zones.find(text::uppercased(token));
            if (zone != zones.end()) {
                offset = zone->second;
                continue;
            }
        }
        if (const auto t = text::parseInteger(token)) {
            // The first short number below 32 is the day; the next number is the year, even a
            // small one: "17 Jul 05" gives day 17 and year 2005.
            if (!day && *t < 32 && token.size() < 3) {
                day = *t;
            } else if (!year) {
                // Short years are widened: 26 becomes 2026, 96 becomes 1996 and 126 becomes 2026.
                // From 1000 on the number stands.
                if (*t <= 49) {
                    year = *t + 2000;
                } else if (*t <= 999) {
                    year = *t + 1900;
                } else {
                    year = *t;
                }
            }
        }
    }
    if (!day || !month || !year) return std::nullopt;
    // Far beyond what Date can hold; keeps the arithmetic below from overflowing.
    if (*year < -1'000'000 || *year > 1'000'000) return std::nullopt;

    // Out-of-range fields roll over into the neighbouring units.
    std::int64_t seconds = 0;
    // The day is counted from the first of the month, hence the minus one; 31 February lands in
    // March. The offset is subtracted because it is seconds east: 02:44:25 -0700 becomes 09:44:25
    // UTC.
    if (!checkedMulAdd(seconds, daysFromCivil(*year, static_cast<unsigned>(*month)), 86400) ||
        !checkedMulAdd(seconds, *day - 1, 86400) || !checkedMulAdd(seconds, hour, 3600) ||
        !checkedMulAdd(seconds, minute, 60) || !checkedMulAdd(seconds, second, 1) ||
        !checkedMulAdd(seconds, offset, -1)) {
        return std::nullopt;
    }
    using Duration = Date::duration;
    // The range is checked in whole seconds, before the conversion to Date's own unit could
    // overflow.
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(Duration::max()).count() - 1;
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return Date(std::chrono::duration_cast<Duration>(std::chrono::seconds(seconds)));
}

std::string format(Date date, std::string_view timeZone) {
    std::unique_ptr<icu::TimeZone> zone(
        timeZone.empty() ? icu::TimeZone::createDefault()
                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                               icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence release() and, for the fallback, a clone of
    // ICU's shared GMT object.
    icu::GregorianCalendar calendar(zone ? zone.release() : icu::TimeZone::getGMT()->clone(), status);
    // Proleptic Gregorian, like the reader.
    calendar.setGregorianChange(-std::numeric_limits<double>::max(), status);
    // Floor rather than truncation, so that times before 1970 also round to the earlier
    // millisecond.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch()).count();
    calendar.setTime(static_cast<UDate>(milliseconds), status);

    const int32_t weekday = calendar.get(UCAL_DAY_OF_WEEK, status);
    const int32_t day = calendar.get(UCAL_DATE, status);
    const int32_t month = calendar.get(UCAL_MONTH, status);
    // The extended year runs on through zero and below, without a separate era.
    const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
    const int32_t hour = calendar.get(UCAL_HOUR_OF_DAY, status);
    const int32_t minute = calendar.get(UCAL_MINUTE, status);
    const int32_t second = calendar.get(UCAL_SECOND, status);
    const int32_t offsetMs = calendar.get(UCAL_ZONE_OFFSET, status) + calendar.get(UCAL_DST_OFFSET, status);
    // ICU calls do nothing once status holds a failure, so one check covers them all. It has to
    // precede the array lookups below, which rely on valid fields.
    if (U_FAILURE(status)) return {};

    // The sign is written separately, so the magnitude is split: -12600000 ms gives 210 minutes
    // and "-0330".
    const int32_t offsetMinutes = std::abs(offsetMs) / 60000;
    // ICU numbers weekdays from Sunday = 1, so (1 + 6) % 7 = 0 picks "Sun"; its months already
    // start at 0.
    return fmt::format("{}, {} {} {:04} {:02}:{:02}:{:02} {}{:02}{:02}", weekdayNames[(weekday + 6) % 7], day,
                       monthNames[month], year, hour, minute, second, offsetMs >= 0 ? '+' : '-',
                       offsetMinutes / 60, offsetMinutes % 60);
}

}  // namespace corvane::MailDate
