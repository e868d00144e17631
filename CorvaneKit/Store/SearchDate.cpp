/*
 * Reads the date value of a search term as a pair of instants and words the same value for
 * display. Three forms are tried in turn: a relative span such as "2w", the words "today" and
 * "yesterday", and a numeric year, month or day. Both parse() and describe() rest on icuRange(),
 * which works in ICU milliseconds; parse() then converts to Date, and describe() uses the number
 * of typed pieces to choose how much of the date to show. The arithmetic runs on copies of the
 * caller's calendar, whose time zone decides where a day begins. When a value can't be read,
 * parse() returns nullopt and describe() repeats it as typed.
 */
#include "Store/SearchDate.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Store/SearchTerm.h"
#include "Support/Date.h"
#include "Support/IcuInstant.h"
#include "Support/LenientCalendarCopy.h"
#include "Support/Text.h"

namespace corvane::SearchDate {

namespace {

using std::chrono::nanoseconds;

// Instants past the ends of Date clamp to them. ICU's arithmetic gives whole milliseconds.
Date fromIcu(UDate millis, nanoseconds rest = nanoseconds(0)) {
    // No value here means the milliseconds don't fit a Date, so their sign picks the end to clamp
    // to.
    const auto whole = IcuInstant::dateFromWholeMillis(millis);
    if (!whole) return millis < 0 ? Date::min() : Date::max();
    return checkedAdding(*whole, rest).value_or(Date::max());
}

UCalendarDateFields field(Unit unit) {
    switch (unit) {
        case Unit::day:
            return UCAL_DATE;
        case Unit::weekOfYear:
            return UCAL_WEEK_OF_YEAR;
        case Unit::month:
            return UCAL_MONTH;
        case Unit::year:
            return UCAL_YEAR;
    }
    return UCAL_DATE;
}

// `calendar` is scratch space: its time is overwritten and left at the result. ICU calls do
// nothing once `status` holds a failure, so one check at the end covers all three. Adding months
// pins the day to the month's length: 31 March less one month is the last day of February.
std::optional<UDate> adding(icu::Calendar& calendar, UDate from, UCalendarDateFields unit, int amount) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(from, status);
    calendar.add(unit, amount, status);
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return result;
}

// The first instant of the calendar day that holds `at`.
std::optional<UDate> startOfDay(icu::Calendar& calendar, UDate at) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(at, status);
    // Where a clock change skips midnight, 00:00 doesn't exist on that day. A lenient calendar
    // still resolves it to an instant, while a strict one would report an error, so callers pass a
    // lenient copy.
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return result;
}

// The first instant of the period after the one that starts at `start`. Adding the period alone
// would keep a late wall time where the period began after a skipped midnight.
std::optional<UDate> nextPeriodStart(icu::Calendar& calendar, UDate start, UCalendarDateFields period) {
    // For a day that began at 01:00, adding one day gives 01:00 on the next; startOfDay() then
    // moves that back to 00:00, so the range doesn't end an hour late.
    const auto later = adding(calendar, start, period, 1);
    if (!later) return std::nullopt;
    return startOfDay(calendar, *later);
}

// Splits at '-', '/' and '.', and drops empty pieces, so "2024-/03." gives "2024" and "03". The
// loop runs one step past the last byte to close the final piece. The pieces are views into
// `text`.
std::vector<std::string_view> datePieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-' || text[i] == '/' || text[i] == '.') {
            if (i > start) pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// For a date or a day word, `end` is the first instant of the following period; for a span it
// equals `start`. In a calendar date, 1, 2 or 3 `pieces` mean a year, a month or a day.
struct IcuRange {
    UDate start;
    UDate end;
    std::size_t pieces = 0;  // 0 for a span or a day word
    nanoseconds rest{0};     // sub-millisecond part of a span's instant
};

// A calendar year, month or day: 1 to 3 pieces of ASCII digits, a four-digit year from 1970.
std::optional<IcuRange> calendarDate(std::string_view text, const icu::Calendar& calendar) {
    const std::vector<std::string_view> pieces = datePieces(text);
    if (pieces.empty() || pieces.size() > 3) return std::nullopt;
    // A month or day that wasn't typed stays 1, so "2024" starts on 1 January.
    std::int64_t numbers[3] = {0, 1, 1};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto number = text::parseDigits(pieces[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    // The length is checked as well as the value, so "02024" is refused although its number is in
    // range.
    if (pieces[0].size() != 4 || numbers[0] < 1970 || numbers[0] > 9999) return std::nullopt;
    if (numbers[1] < 1 || numbers[1] > 12 || numbers[2] < 1 || numbers[2] > 31) return std::nullopt;

    auto cal = lenientCalendarCopy(calendar);
    if (!cal) return std::nullopt;
    // Drops the fields the copy brought along, so that only the ones set below decide the instant.
    cal->clear();
    cal->set(UCAL_YEAR, static_cast<int32_t>(numbers[0]));
    // ICU counts months from 0: a typed 3 for March is set as 2.
    cal->set(UCAL_MONTH, static_cast<int32_t>(numbers[1] - 1));
    cal->set(UCAL_DATE, static_cast<int32_t>(numbers[2]));
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = cal->getTime(status);
    // A day the month does not have rolls into the next month: refuse it.
    const int32_t day = cal->get(UCAL_DATE, status);
    // For 2023-02-30 the calendar answers 2 March, so `day` is 2 rather than 30.
    if (U_FAILURE(status) || day != numbers[2]) return std::nullopt;
    // The last piece typed sets the length of the range: "2024-03" runs to the start of 1 April,
    // "2024-03-05" to the start of 6 March.
    const UCalendarDateFields period = pieces.size() == 1   ? UCAL_YEAR
                                       : pieces.size() == 2 ? UCAL_MONTH
                                                            : UCAL_DATE;
    const auto end = nextPeriodStart(*cal, start, period);
    if (!end) return std::nullopt;
    return IcuRange{start, *end, pieces.size()};
}

// No text fits two of the forms, since a span ends in a letter and date pieces are all digits. A
// nullopt stands both for text that is no date and for an ICU failure.
std::optional<IcuRange> icuRange(std::string_view typed, const icu::Calendar& calendar, Date now) {
    const std::string lower = text::lowercased(typed);
    const IcuInstant at = IcuInstant::from(now);
    if (const auto span = Relative::parse(lower)) {
        auto cal = lenientCalendarCopy(calendar);
        if (!cal) return std::nullopt;
        const auto instant = adding(*cal, at.millis, field(span->unit), -span->count);
        if (!instant) return std::nullopt;
        // A span is a single moment, not a day: "2w" is the present wall time 14 days ago. `rest`
        // carries the part of `now` below a millisecond, which the calendar arithmetic leaves out.
        return IcuRange{*instant, *instant, 0, at.rest};
    }
    if (lower == "today" || lower == "yesterday") {
        auto cal = lenientCalendarCopy(calendar);
        if (!cal) return std::nullopt;
        UDate day = at.millis;
        if (lower == "yesterday") {
            // Steps back a calendar day, not 24 hours: at 23:30 on a 25-hour day, 24 hours earlier
            // is 00:30 of the same day.
            const auto before = adding(*cal, day, UCAL_DATE, -1);
            if (!before) return std::nullopt;
            day = *before;
        }
        const auto start = startOfDay(*cal, day);
        if (!start) return std::nullopt;
        const auto end = nextPeriodStart(*cal, *start, UCAL_DATE);
        if (!end) return std::nullopt;
        return IcuRange{*start, *end, 0};
    }
    return calendarDate(lower, calendar);
}

std::string formatted(UDate instant, const char* skeleton, const icu::Calendar& calendar,
                      const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The skeleton only names the wanted fields; the generator picks their order and punctuation
    // for the locale. The check below covers both this call and the format's constructor, and the
    // empty string returned on failure makes describe() fall back to the typed text.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    format.setCalendar(calendar);  // copies it, time zone included
    icu::UnicodeString out;
    format.format(instant, out);
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

// The era is compared too, because some calendars, the Japanese one for instance, restart their
// year numbers with each era. A failure counts as a different year, so describe() then shows the
// year.
bool sameYear(UDate a, UDate b, const icu::Calendar& calendar) {
    auto cal = lenientCalendarCopy(calendar);
    if (!cal) return false;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(a, status);
    const int32_t eraA = cal->get(UCAL_ERA, status), yearA = cal->get(UCAL_YEAR, status);
    cal->setTime(b, status);
    const int32_t eraB = cal->get(UCAL_ERA, status), yearB = cal->get(UCAL_YEAR, status);
    return U_SUCCESS(status) && eraA == eraB && yearA == yearB;
}

}  // namespace

std::optional<Relative> Relative::parse(std::string_view typed) {
    const std::string lower = text::lowercased(typed);
    // One to four digits and a letter: the count can't pass 9999, so the int below can't overflow.
    if (lower.size() < 2 || lower.size() > 5) return std::nullopt;
    int count = 0;
    for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
        if (lower[i] < '0' || lower[i] > '9') return std::nullopt;
        count = count * 10 + (lower[i] - '0');
    }
    // Refuses "0d" and "000d", so a span reaches back at least one unit.
    if (count < 1) return std::nullopt;
    switch (lower.back()) {
        case 'd':
            return Relative{count, Unit::day, 'd'};
        case 'w':
            return Relative{count, Unit::weekOfYear, 'w'};
        case 'm':
            return Relative{count, Unit::month, 'm'};
        case 'y':
            return Relative{count, Unit::year, 'y'};
        default:
            return std::nullopt;
    }
}

std::string Relative::description() const {
    const char* word = letter == 'd' ? "day" : letter == 'w' ? "week" : letter == 'm' ? "month" : "year";
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::optional<Range> parse(std::string_view text, const icu::Calendar& calendar, Date now) {
    const auto range = icuRange(text, calendar, now);
    if (!range) return std::nullopt;
    // `rest` is zero except for a span, so it goes on both ends without moving the bounds of a
    // calendar period.
    return Range{fromIcu(range->start, range->rest), fromIcu(range->end, range->rest)};
}

std::string describe(const SearchTerm& term, const icu::Calendar& calendar, const icu::Locale& locale,
                     Date now) {
    // Any field other than `after` is worded as "before": "2w" becomes "in the last 2 weeks" or
    // "older than 2 weeks".
    const bool after = term.field == SearchField::after;
    if (const auto span = Relative::parse(term.value))
        return (after ? "in the last " : "older than ") + span->description();
    const std::string prefix = after ? "after " : "before ";
    const std::string lower = text::lowercased(term.value);
    if (lower == "today" || lower == "yesterday") return prefix + lower;
    if (const auto range = icuRange(lower, calendar, now); range && range->pieces > 0) {
        // The date shows no more than was typed, and a full day in the current year goes without
        // its year: with `now` in 2025, 2025-03-05 uses "dMMM" and 2024-03-05 "dMMMyyyy".
        const char* skeleton = range->pieces == 1                                    ? "yyyy"
                               : range->pieces == 2                                  ? "MMMyyyy"
                               : sameYear(range->start, IcuInstant::from(now).millis, calendar) ? "dMMM"
                                                                                     : "dMMMyyyy";
        std::string date = formatted(range->start, skeleton, calendar, locale);
        if (!date.empty()) return prefix + date;
    }
    return prefix + term.value;
}

}  // namespace corvane::SearchDate
