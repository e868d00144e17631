/*
 * Turns a typed phrase into an instant in two stages. parse() splits the text into lower-case
 * tokens and calls consume() from left to right, which recognises one piece at a time and notes it
 * in a State; resolve() then combines the day, time and amounts found there with the clock. A
 * piece that cannot be read, or that contradicts an earlier one, makes the whole phrase invalid.
 * All calendar arithmetic goes through one WallCalendar that lives for a single parse.
 */
#include "Compose/WhenParser.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <array>
#include <chrono>
#include <cmath>

#include "Support/WallCalendar.h"
#include "MessageList/SnoozeScheduler.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using namespace std::string_view_literals;

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    for (std::string_view w : words)
        if (w == word) return true;
    return false;
}

constexpr std::array fillerWords{"at"sv,    "on"sv,    "the"sv,  "of"sv,  "by"sv, "around"sv,
                                 "about"sv, "until"sv, "till"sv, "til"sv, "for"sv};
// Misspellings are matched by exact listing, so a new one has to be added here to be understood.
constexpr std::array tomorrowWords{"tomorrow"sv, "tmrw"sv,     "tmr"sv,      "tom"sv,
                                   "tomorow"sv,  "tommorow"sv, "tomorroww"sv};
constexpr std::array periodWords{"morning"sv, "afternoon"sv, "evening"sv, "night"sv,     "noon"sv,
                                 "midday"sv,  "midnight"sv,  "lunch"sv,   "lunchtime"sv, "eod"sv};

bool isWeekend(std::string_view word) { return word == "weekend" || word == "wknd"; }

// Lets abbreviations such as "mon." and "sept." match; only one dot is taken off.
std::string_view withoutTrailingDot(std::string_view word) {
    if (word.ends_with('.')) word.remove_suffix(1);
    return word;
}

// 1 for Sunday to 7 for Saturday.
std::optional<int> weekdayNumber(std::string_view word) {
    static constexpr std::array<std::array<std::string_view, 4>, 7> names{{
        {"sun", "sunday"},
        {"mon", "monday"},
        {"tue", "tues", "tuesday"},
        {"wed", "weds", "wednesday"},
        {"thu", "thur", "thurs", "thursday"},
        {"fri", "friday"},
        {"sat", "saturday"},
    }};
    word = withoutTrailingDot(word);
    // Rows with fewer than four names are padded with empty views, so a lone ".", empty by now,
    // would otherwise match Sunday.
    if (word.empty()) return std::nullopt;
    for (std::size_t day = 0; day < names.size(); ++day)
        for (std::string_view name : names[day])
            if (name == word) return static_cast<int>(day) + 1;
    return std::nullopt;
}

std::optional<int> monthNumber(std::string_view word) {
    static constexpr std::array names{"january"sv,   "february"sv, "march"sv,    "april"sv,
                                      "may"sv,       "june"sv,     "july"sv,     "august"sv,
                                      "september"sv, "october"sv,  "november"sv, "december"sv};
    word = withoutTrailingDot(word);
    for (std::size_t m = 0; m < names.size(); ++m)
        if (names[m] == word) return static_cast<int>(m) + 1;
    if (word == "sept") return 9;
    // Only exactly three letters count as an abbreviation, and the first three letters differ for
    // all twelve months. "sept" is the one longer short form.
    if (word.size() == 3)
        for (std::size_t m = 0; m < names.size(); ++m)
            if (names[m].substr(0, 3) == word) return static_cast<int>(m) + 1;
    return std::nullopt;
}

bool isASCIIDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::optional<int> dayOfMonth(std::string_view word) {
    for (std::string_view suffix : {"st"sv, "nd"sv, "rd"sv, "th"sv, "."sv})
        if (word.ends_with(suffix)) word.remove_suffix(suffix.size());
    // The length is checked before the digits are converted, so digitsValue() cannot overflow an
    // int here; yearNumber() relies on the same order.
    if (word.size() > 2 || !isASCIIDigits(word)) return std::nullopt;
    const int day = digitsValue(word);
    if (day < 1 || day > 31) return std::nullopt;
    return day;
}

std::optional<int> yearNumber(std::string_view word) {
    if (word.size() != 4 || !isASCIIDigits(word)) return std::nullopt;
    const int year = digitsValue(word);
    // A four-digit number outside this range is not taken as a year, and its token is left for the
    // next consume() step.
    if (year < 2000 || year > 2200) return std::nullopt;
    return year;
}

bool isMonthFirstRegion(const char* region) {
    static constexpr std::array regions{"US"sv, "PH"sv, "FM"sv, "MH"sv, "PW"sv, "BZ"sv};
    return region && isOneOf(std::string_view(region), regions);
}

// The tokens of a typed phrase: lower-cased, "," as a space, "@" as " at ", split at spaces, tabs
// and line feeds. Empty for a blank phrase.
std::vector<std::string> tokensOf(std::string_view text) {
    std::string spaced;
    for (char c : text::lowercased(text)) {
        if (c == ',')
            spaced += ' ';
        else if (c == '@')
            spaced += " at ";
        else
            spaced += c;
    }
    std::vector<std::string> tokens;
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(spaced);
    std::size_t start = 0;
    // The loop runs one step past the end so that the last token is flushed like the others.
    // "Fri@3" gives "fri", "at" and "3".
    for (std::size_t i = 0; i <= trimmed.size(); ++i) {
        if (i < trimmed.size() && trimmed[i] != ' ' && trimmed[i] != '\t' && trimmed[i] != '\n') continue;
        if (i > start) tokens.emplace_back(trimmed.substr(start, i - start));
        start = i + 1;
    }
    return tokens;
}

}  // namespace

std::optional<Date> WhenParser::Result::date() const {
    if (kind == Kind::valid) return instant;
    return std::nullopt;
}

WhenParser::WhenParser(const icu::Calendar& calendar, const icu::Locale& locale, std::function<Date()> now,
                       int defaultHour, int morningHour, int afternoonHour, int eveningHour)
    : now(std::move(now)),
      defaultHour(defaultHour),
      morningHour(morningHour),
      afternoonHour(afternoonHour),
      eveningHour(eveningHour) {
    // Both setters are used here so that the calendar is cloned and the month order is worked out
    // in one place each.
    setCalendar(calendar);
    setLocale(locale);
}

WhenParser::WhenParser(const SnoozeScheduler& scheduler, const icu::Locale& locale)
    : WhenParser(scheduler.calendar(), locale, scheduler.now, scheduler.morningHour, scheduler.morningHour,
                 14, scheduler.eveningHour) {}

// The clone makes the parser independent of the caller's calendar. Copies of a parser share it,
// and setting another calendar on one copy leaves the others as they were.
void WhenParser::setCalendar(const icu::Calendar& calendar) { calendar_.reset(calendar.clone()); }

void WhenParser::setLocale(const icu::Locale& locale) {
    locale_ = std::make_shared<const icu::Locale>(locale);
    // The locale's own day-and-month pattern, else the regions known to write the month first.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status) && generator) {
        // Only the order of the two letters matters: "M/d" has the month at 0 and the day at 2, so
        // the month comes first. A pattern that lacks either letter falls through to the region
        // list.
        const icu::UnicodeString pattern = generator->getBestPattern(u"dM", status);
        const int32_t month = pattern.indexOf(u'M');
        const int32_t day = pattern.indexOf(u'd');
        if (U_SUCCESS(status) && month >= 0 && day >= 0) {
            monthFirst_ = month < day;
            return;
        }
    }
    monthFirst_ = isMonthFirstRegion(locale.getCountry());
}

WhenParser::Time WhenParser::periodTime(std::string_view word) const {
    if (word == "morning") return {morningHour, 0, true};
    if (word == "afternoon") return {afternoonHour, 0, true};
    // Noon, midnight and "eod" are exact, so they are not marked as period words and a later clock
    // time is refused instead of refining them.
    if (word == "noon" || word == "midday" || word == "lunch" || word == "lunchtime") return {12, 0, false};
    if (word == "midnight") return {24, 0, false};
    if (word == "eod") return {17, 0, false};
    // What is left of periodWords is "evening" and "night".
    return {eveningHour, 0, true};
}

std::optional<Date> WhenParser::time(int hour, int minute, Date day, WallCalendar& work) const {
    // Hour 24 is 0:00 of the following day, so "tomorrow midnight" is the end of tomorrow, not its
    // start.
    if (hour == 24) {
        const auto next = work.addingDays(day, 1);
        if (!next) return std::nullopt;
        return work.atTime(*next, 0, minute);
    }
    return work.atTime(day, hour, minute);
}

std::optional<Date> WhenParser::nextWeekday(int weekday, Date today, WallCalendar& work) const {
    const auto w0 = work.weekday(today);
    if (!w0) return std::nullopt;
    // Days to the next Monday, with Sunday as 1. On Wednesday (4) that is 5; on Monday (2) it is 0
    // and becomes 7, so the result lies after today.
    const int d = (9 - *w0) % 7;
    const auto monday = work.addingDays(today, d == 0 ? 7 : d);
    if (!monday) return std::nullopt;
    // Counts from that Monday, with Sunday last: Friday (6) adds 4 and Sunday (1) adds 6. "next
    // friday" typed on a Wednesday is therefore 5 + 4 = 9 days away, not 2.
    return work.addingDays(*monday, (weekday + 5) % 7);
}

std::optional<Date> WhenParser::monthDay(std::optional<int> year, int month, int day, Date today,
                                         WallCalendar& work) const {
    const auto currentYear = work.year(today);
    if (!currentYear) return std::nullopt;
    const auto date = work.date(year.value_or(*currentYear), month, day);
    // Catches a day the month does not have: if the calendar carries april 31 over to may 1, the
    // day read back is 1 and the date is refused.
    if (!date || work.dayOfMonth(*date) != day) return std::nullopt;
    // Today itself does not roll over. On march 10, "march 5" and plain "march" both mean next
    // year, while "march 10" stays in this one.
    if (!year && *date < today) return work.date(*currentYear + 1, month, day);
    return date;
}

// Reads one piece of the phrase at token i and returns the index after it, or nullopt when nothing
// fits. The order of the tests matters: amounts go before days and clock times, since "2 weeks"
// starts with a bare number, and clock times go last, so that the 5 of "5 march" is a day. State
// may be partly written on failure, which does no harm because parse() then discards it.
std::optional<std::size_t> WhenParser::consume(const Tokens& tokens, std::size_t i, State& state,
                                               WallCalendar& work) const {
    const std::string_view t = tokens[i];
    const std::optional<std::string_view> n =
        i + 1 < tokens.size() ? std::optional<std::string_view>(tokens[i + 1]) : std::nullopt;
    // Today is read from the clock anew for each token that needs it.
    std::optional<Date> todayCache;
    const auto today = [&]() -> std::optional<Date> {
        if (!todayCache && now) todayCache = work.startOfDay(now());
        return todayCache;
    };
    const auto setDay = [&](std::optional<Date> date) {
        // A phrase names one day at most, so "tomorrow friday" fails here.
        if (!date || state.day) return false;
        state.day = date;
        return true;
    };
    const auto plusDays = [&](std::int64_t days) -> std::optional<Date> {
        const auto start = today();
        if (!start) return std::nullopt;
        return work.addingDays(*start, days);
    };
    const auto comingDay = [&](int weekday) -> std::optional<Date> {
        const auto start = today();
        const auto w0 = start ? work.weekday(*start) : std::nullopt;
        if (!w0) return std::nullopt;
        // Days until the weekday, 0 when it is today: Friday (6) from Wednesday (4) is 2, Sunday
        // (1) from Saturday (7) is 1.
        return work.addingDays(*start, (weekday - *w0 + 7) % 7);
    };
    const auto advance = [&](bool ok, std::size_t k) -> std::optional<std::size_t> {
        if (!ok) return std::nullopt;
        return i + k;
    };

    if (isOneOf(t, fillerWords)) return i + 1;
    if (t == "in" || t == "after") return readAmounts(tokens, i + 1, state);
    // Amounts are understood without "in" too, as in "2 hours".
    if (const auto next = readAmounts(tokens, i, state)) return next;
    if (t == "today" || t == "tod") {
        state.dayIsExplicitToday = true;
        return advance(setDay(today()), 1);
    }
    if (t == "tonight" || t == "tonite") {
        state.eveningContext = true;
        if (!setDay(today())) return std::nullopt;
        // A time already read is kept, and the evening hour is marked as vague so that a later
        // clock time can replace it.
        if (!state.time) state.time = Time{eveningHour, 0, true};
        return i + 1;
    }
    if (isOneOf(t, tomorrowWords)) return advance(setDay(plusDays(1)), 1);
    if (isOneOf(t, periodWords)) {
        // A period word may replace an earlier period word but not an exact time.
        if (state.time && !state.time->isPeriodWord) return std::nullopt;
        state.time = periodTime(t);
        if (t == "evening" || t == "night" || t == "eod") state.eveningContext = true;
        return i + 1;
    }
    if (t == "this") {
        if (!n) return std::nullopt;
        if (*n == "morning" || *n == "afternoon" || *n == "evening") {
            if (!setDay(today())) return std::nullopt;
            state.time = periodTime(*n);
            state.eveningContext = *n == "evening";
            return i + 2;
        }
        if (isWeekend(*n)) return advance(setDay(comingDay(7)), 2);
        if (const auto w = weekdayNumber(*n)) {
            state.dayFromWeekday = true;
            return advance(setDay(comingDay(*w)), 2);
        }
        // "this" goes only with the words above; "this week" names no single day and is refused.
        return std::nullopt;
    }
    if (t == "next") {
        if (!n) return std::nullopt;
        std::optional<Date> day;
        if (*n == "week" || *n == "wk") {
            // An unreadable clock leaves the day empty, and setDay() below turns that into a
            // failure.
            if (const auto start = today()) day = nextWeekday(2, *start, work);  // Monday
        } else if (*n == "month" || *n == "mo" || *n == "year") {
            const auto start = today();
            const auto year = start ? work.year(*start) : std::nullopt;
            const auto month = start ? work.month(*start) : std::nullopt;
            if (year && month) {
                if (*n == "year") {
                    // Counting from the first of the year or month gives "next year" and "next
                    // month" their first day, and adding a month cannot land on a day that is
                    // missing, as it could from the 31st.
                    if (const auto first = work.date(*year, 1, 1)) day = work.addingYears(*first, 1);
                } else if (const auto first = work.date(*year, *month, 1)) {
                    day = work.addingMonths(*first, 1);
                }
            }
        } else if (isWeekend(*n)) {
            // A week after the coming Saturday: 10 days from a Wednesday, 7 from a Saturday.
            if (const auto saturday = comingDay(7)) day = work.addingDays(*saturday, 7);
        } else if (const auto w = weekdayNumber(*n)) {
            if (const auto start = today()) day = nextWeekday(*w, *start, work);
        } else {
            return std::nullopt;
        }
        return advance(setDay(day), 2);
    }
    if (isWeekend(t)) return advance(setDay(comingDay(7)), 1);
    if (const auto w = weekdayNumber(t)) {
        state.dayFromWeekday = true;
        return advance(setDay(comingDay(*w)), 1);
    }
    // A month name and its day ("march 5", "march 5 2031"), or the month alone (its first day).
    if (const auto m = monthNumber(t)) {
        const auto start = today();
        if (!start) return std::nullopt;
        // The token after the month may belong to something else: in "march 9am" it is no day, so
        // the month stands for its first day and "9am" is read in the next step.
        std::optional<int> day = n ? dayOfMonth(*n) : std::nullopt;
        std::optional<int> year = day && i + 2 < tokens.size() ? yearNumber(tokens[i + 2]) : std::nullopt;
        const auto date = monthDay(year, *m, day.value_or(1), *start, work);
        if (!date) return std::nullopt;
        state.explicitYear = state.explicitYear || year.has_value();
        return advance(setDay(date), day ? (year ? 3 : 2) : 1);
    }
    // A day and its month ("5th march", "5th of march 2031").
    if (const auto d = dayOfMonth(t); d && n) {
        const std::size_t monthIndex = *n == "of" && i + 2 < tokens.size() ? i + 2 : i + 1;
        // A number with no month after it is not an error yet; it can still be a clock time below.
        if (const auto m = monthNumber(tokens[monthIndex])) {
            const auto start = today();
            if (!start) return std::nullopt;
            const std::optional<int> year =
                monthIndex + 1 < tokens.size() ? yearNumber(tokens[monthIndex + 1]) : std::nullopt;
            const auto date = monthDay(year, *m, *d, *start, work);
            if (!date) return std::nullopt;
            state.explicitYear = state.explicitYear || year.has_value();
            // Counts the tokens used: "5th of march 2031" has the month at offset 2, and with the
            // year that makes 4.
            return advance(setDay(date), monthIndex + (year ? 2 : 1) - i);
        }
    }
    if (const auto date = numericDate(t, work)) {
        state.explicitYear = date->second;
        return advance(setDay(date->first), 1);
    }

    // A clock time, merged with a period word read before it.
    const bool pmHint =
        state.eveningContext || (state.time && state.time->isPeriodWord && state.time->hour >= 12);
    // The hint is set by an evening word or by a period word whose hour is 12 or later, so
    // "afternoon" gives it as well.
    const auto clock = readTime(tokens, i, pmHint);
    if (!clock) return std::nullopt;
    Time read = clock->first;
    // Two exact times contradict each other; only a vague one may be replaced.
    if (state.time && !state.time->isPeriodWord) return std::nullopt;
    // With 14 standing for the afternoon, an hour that comes back as 3 becomes 15. After
    // "morning", or when the hour is already 12 or more, it is left alone.
    if (state.time && !(state.time->hour < 12 || read.hour > 11)) read.hour += 12;
    state.time = read;
    return i + clock->second;
}

// Combines what was read in one of three ways: amounts counted from now, a time without a day, or
// a chosen day with or without a time.
WhenParser::Result WhenParser::resolve(const State& state, WallCalendar& work) const {
    if (!now) return Result::invalid();
    const Date current = now();
    const auto today = work.startOfDay(current);
    std::optional<Date> candidate;

    if (!state.relative.empty() || state.relativeSeconds != 0) {
        // An amount counts from now, so it cannot be joined with a named day.
        if (state.day) return Result::invalid();
        auto base = checkedAddingSeconds(current, state.relativeSeconds);
        // Days and months are added in the order typed, after any seconds. The order can change
        // the result, because months differ in length.
        for (const auto& [unit, count] : state.relative) {
            if (!base) break;
            base = unit == Unit::day ? work.addingDays(*base, count) : work.addingMonths(*base, count);
        }
        if (!base) return Result::invalid();
        if (state.time) {
            // "in 2 days at 9am" sets the time on the day reached, but hours or minutes already
            // fix the moment and leave no room for a clock time.
            if (state.relativeSeconds != 0) return Result::invalid();
            const auto start = work.startOfDay(*base);
            base = start ? time(state.time->hour, state.time->minute, *start, work) : std::nullopt;
            if (!base) return Result::invalid();
        }
        candidate = base;
    } else if (!state.day) {
        if (!state.time || !today) return Result::invalid();
        candidate = time(state.time->hour, state.time->minute, *today, work);
        // A time that is over, or is exactly now, moves to tomorrow: at 10:00, "9am" means
        // tomorrow at 9:00.
        if (candidate && !(*candidate > current))
            if (const auto tomorrow = work.addingDays(*today, 1))
                if (const auto later = time(state.time->hour, state.time->minute, *tomorrow, work))
                    candidate = later;
    } else {
        const Date day = *state.day;
        if (!state.time && state.dayIsExplicitToday) {
            // "today" without a time takes the scheduler's later-today moment. If it offers none,
            // the evening hour is used, which may turn out to be past.
            const SnoozeScheduler scheduler(*calendar_, now, morningHour, eveningHour, 3);
            candidate = scheduler.date(SnoozeOption::laterToday());
            if (!candidate) candidate = work.atTime(day, eveningHour, 0);
        } else {
            const int hour = state.time ? state.time->hour : defaultHour;
            const int minute = state.time ? state.time->minute : 0;
            const auto at = [&](Date on) {
                return state.time ? time(hour, minute, on, work) : work.atTime(on, hour, 0);
            };
            candidate = at(day);
            // Only a weekday name that fell on today moves on a week: on a Friday at 10:00, "fri
            // 9am" is next week's Friday, while "today 9am" is reported as past.
            if (candidate && !(*candidate > current) && state.dayFromWeekday && work.isSameDay(day, current))
                if (const auto week = work.addingDays(day, 7))
                    if (const auto later = at(*week)) candidate = later;
        }
    }

    if (!candidate) return Result::invalid();
    // An instant equal to now counts as past.
    return *candidate > current ? Result::valid(*candidate) : Result::past(*candidate);
}

WhenParser::Result WhenParser::parse(std::string_view text) const {
    const Tokens tokens = tokensOf(text);
    if (tokens.empty()) return Result::empty();
    WallCalendar work(*calendar_);
    State state;
    std::size_t index = 0;
    while (index < tokens.size()) {
        const auto next = consume(tokens, index, state, work);
        // Requiring the index to grow guarantees that the loop ends.
        if (!next || *next <= index) break;
        index = *next;
    }
    // Any token left over spoils the phrase, so "tomorrow banana" is invalid and not read as
    // "tomorrow". Filler words alone are all consumed but give neither day nor time, and resolve()
    // refuses them.
    if (index < tokens.size()) return Result::invalid();
    return resolve(state, work);
}

}  // namespace corvane
