// The readers of relative amounts, clock times and numeric dates that the typed-date parser calls
// on its tokens. Each works on lower-cased tokens without spaces and says how many it used.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "Support/WallCalendar.h"
#include "Compose/WhenParser.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using namespace std::string_view_literals;

// Minutes and hours have a fixed length and end up as seconds; days, weeks and months depend on
// the calendar and are kept as counts.
enum class UnitKind { none, minutes, hours, days, weeks, months };

// Matches the whole word in lower case, so "m" is minutes and "mo" months; an unlisted word gives
// none, which the callers take as "no amount here".
UnitKind unitKind(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, UnitKind>, 22> units{{
        {"m", UnitKind::minutes},      {"min", UnitKind::minutes},     {"mins", UnitKind::minutes},
        {"minute", UnitKind::minutes}, {"minutes", UnitKind::minutes}, {"h", UnitKind::hours},
        {"hr", UnitKind::hours},       {"hrs", UnitKind::hours},       {"hour", UnitKind::hours},
        {"hours", UnitKind::hours},    {"d", UnitKind::days},          {"day", UnitKind::days},
        {"days", UnitKind::days},      {"w", UnitKind::weeks},         {"wk", UnitKind::weeks},
        {"wks", UnitKind::weeks},      {"week", UnitKind::weeks},      {"weeks", UnitKind::weeks},
        {"mo", UnitKind::months},      {"mos", UnitKind::months},      {"month", UnitKind::months},
        {"months", UnitKind::months},
    }};
    // compactAmount passes an empty word when a token ends in its number, as "30" does.
    if (word.empty()) return UnitKind::none;
    for (const auto& [name, kind] : units)
        if (name == word) return kind;
    return UnitKind::none;
}

// Digits with at most one point and at least one digit ("1.5", ".5", "5.").
std::optional<double> decimalNumber(std::string_view word) {
    bool point = false;
    bool digit = false;
    for (char c : word) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    // from_chars reads neither a leading nor a trailing point: "5." and ".5" are padded.
    std::string padded = word.starts_with('.') ? "0" + std::string(word) : std::string(word);
    if (padded.ends_with('.')) padded += '0';
    double value = 0;
    const auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
    if (error != std::errc() || end != padded.data() + padded.size()) return std::nullopt;
    return value;
}

// Tries the spelled numbers first, where "few" counts as 3 and "couple" as 2, then digits. Neither
// form takes a sign, so a result is never negative.
std::optional<double> number(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, double>, 19> words{{
        {"one", 1},         {"two", 2},        {"three", 3},    {"four", 4},    {"five", 5},
        {"six", 6},         {"seven", 7},      {"eight", 8},    {"nine", 9},    {"ten", 10},
        {"eleven", 11},     {"twelve", 12},    {"fifteen", 15}, {"twenty", 20}, {"thirty", 30},
        {"forty-five", 45}, {"fortyfive", 45}, {"few", 3},      {"couple", 2},
    }};
    for (const auto& [name, value] : words)
        if (name == word) return value;
    return decimalNumber(word);
}

// A whole count of days or months that fits, or nullopt (1.5 days, or beyond 64 bits).
std::optional<std::int64_t> wholeCount(double amount, double factor) {
    // The amount is tested before the factor is applied: 2 weeks with factor 7 gives 14, while 1.5
    // weeks is refused rather than turned into 10.5 days.
    if (amount != std::floor(amount)) return std::nullopt;
    const double count = amount * factor;
    // The limit lies just under 2^63 (about 9.223e18), from which on the cast to a signed 64-bit
    // integer would be undefined.
    if (!(count < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(count);
}

// What one compact token adds up to: minutes and hours summed as seconds, plus the one calendar
// unit it may hold, with weeks already turned into days.
struct Compact {
    double seconds = 0;
    std::optional<std::pair<WhenParser::Unit, std::int64_t>> pair;
};

// "2h30m", "1.5h", "3d", "2w", "1mo": runs of a number and a unit, at most one of days, weeks
// or months.
std::optional<Compact> compactAmount(std::string_view token) {
    if (token.empty()) return std::nullopt;
    Compact out;
    while (!token.empty()) {
        std::size_t numberEnd = 0;
        while (numberEnd < token.size() &&
               ((token[numberEnd] >= '0' && token[numberEnd] <= '9') || token[numberEnd] == '.'))
            ++numberEnd;
        // A token that doesn't begin with a digit or point, such as "tomorrow", gives an empty
        // number here and is refused. As each round needs a number, the loop always shortens the
        // token and so ends.
        const auto amount = decimalNumber(token.substr(0, numberEnd));
        if (!amount) return std::nullopt;
        std::size_t unitEnd = numberEnd;
        while (unitEnd < token.size() && token[unitEnd] >= 'a' && token[unitEnd] <= 'z') ++unitEnd;
        const UnitKind kind = unitKind(token.substr(numberEnd, unitEnd - numberEnd));
        if (kind == UnitKind::none) return std::nullopt;
        if (kind == UnitKind::minutes || kind == UnitKind::hours) {
            // For "2h30m" the two rounds add 2 * 3600 and 30 * 60, which makes 9000 seconds.
            out.seconds += *amount * (kind == UnitKind::minutes ? 60 : 3600);
        } else {
            // A second calendar unit, as in "1w2d", refuses the whole token, because Compact has
            // room for one pair.
            if (out.pair) return std::nullopt;
            const auto count = wholeCount(*amount, kind == UnitKind::weeks ? 7 : 1);
            if (!count) return std::nullopt;
            out.pair = {kind == UnitKind::months ? WhenParser::Unit::month : WhenParser::Unit::day, *count};
        }
        token.remove_prefix(unitEnd);
    }
    return out;
}

bool isASCIIDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Reads as many amounts in a row as it can from start and returns the index of the first token it
// didn't use, or nullopt if it read none. Seconds add up in state, while calendar counts are
// appended in the order written. "2 hours 5" gives 7200 seconds and index 2, as the "5" has no
// unit.
std::optional<std::size_t> WhenParser::readAmounts(const Tokens& tokens, std::size_t start,
                                                   State& state) const {
    if (start >= tokens.size()) return std::nullopt;
    std::size_t i = start;
    bool read = false;
    while (true) {
        const std::string_view t = tokens[i];
        std::size_t next = 0;
        if (t == "and" && read) {
            next = i + 1;
        } else if (t == "half" && i + 2 < tokens.size() && (tokens[i + 1] == "an" || tokens[i + 1] == "a") &&
                   (tokens[i + 2] == "hour" || tokens[i + 2] == "hr" || tokens[i + 2] == "h")) {
            state.relativeSeconds += 1800;
            next = i + 3;
        } else if (const auto compact = compactAmount(t)) {
            state.relativeSeconds += compact->seconds;
            if (compact->pair) state.relative.push_back(*compact->pair);
            next = i + 1;
        } else {
            // A bare "2" lacks the unit compactAmount needs, so it lands here and the next token
            // must supply one.
            const auto amount = t == "a" || t == "an" || t == "one" ? std::optional<double>(1) : number(t);
            if (!amount || i + 1 >= tokens.size()) break;
            const UnitKind kind = unitKind(tokens[i + 1]);
            if (kind == UnitKind::none) break;
            if (kind == UnitKind::minutes || kind == UnitKind::hours) {
                state.relativeSeconds += *amount * (kind == UnitKind::minutes ? 60 : 3600);
            } else {
                const auto count = wholeCount(*amount, kind == UnitKind::weeks ? 7 : 1);
                // A fractional day, week or month ends the whole reading with nullopt, even after
                // earlier amounts; an unknown word just stops it.
                if (!count) return std::nullopt;
                state.relative.emplace_back(kind == UnitKind::months ? Unit::month : Unit::day, *count);
            }
            next = i + 2;
        }
        if (next >= tokens.size()) return next;
        read = true;
        i = next;
    }
    if (read) return i;
    return std::nullopt;
}

// Reads a time of day at token i, which must exist, and says whether it took one token or two: the
// second is a separate am/pm or o'clock word. Without am/pm an ambiguous hour is guessed, and
// pmHint widens the range that moves past noon.
std::optional<std::pair<WhenParser::Time, std::size_t>> WhenParser::readTime(const Tokens& tokens,
                                                                             std::size_t i,
                                                                             bool pmHint) const {
    static constexpr std::array meridiemWords{"am"sv, "a.m."sv, "pm"sv, "p.m."sv, "a"sv, "p"sv};
    static constexpr std::array oclockWords{"h"sv, "uhr"sv, "o'clock"sv, "oclock"sv};
    static constexpr std::array<std::pair<std::string_view, char>, 6> suffixes{
        {{"a.m.", 'a'}, {"p.m.", 'p'}, {"am", 'a'}, {"pm", 'p'}, {"a", 'a'}, {"p", 'p'}}};

    std::size_t used = 1;
    char meridiem = 0;
    if (i + 1 < tokens.size()) {
        const std::string_view following = tokens[i + 1];
        if (std::find(meridiemWords.begin(), meridiemWords.end(), following) != meridiemWords.end()) {
            meridiem = following[0];
            used = 2;
        } else if (std::find(oclockWords.begin(), oclockWords.end(), following) != oclockWords.end()) {
            used = 2;
        }
    }
    std::string_view t = tokens[i];
    for (const auto& [suffix, letter] : suffixes) {
        if (!t.ends_with(suffix)) continue;
        const std::string_view core = t.substr(0, t.size() - suffix.size());
        // The suffix counts only after something that starts with a digit: "7pm" becomes "7" with
        // 'p', while a bare "am" is left whole.
        if (!core.empty() && core[0] >= '0' && core[0] <= '9') {
            meridiem = letter;
            t = core;
        }
        break;
    }

    std::int64_t hour = 0;
    std::int64_t minute = 0;
    bool clockForm = false;
    if (const std::size_t colon = t.find(':'); colon != std::string_view::npos) {
        const auto h = text::parseInteger(t.substr(0, colon));
        const std::string_view minuteText = t.substr(colon + 1);
        // Exactly two characters are required, so "7:5" and "7:05:00" are no times.
        const auto m = minuteText.size() == 2 ? text::parseInteger(minuteText) : std::nullopt;
        if (!h || !m || *m < 0 || *m > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        clockForm = true;
    } else if (t.size() == 4 && isASCIIDigits(t) && meridiem == 0 && i > 0 && tokens[i - 1] == "at") {
        // Four digits are a time only straight after "at" and without am/pm: "at 1530" is 15:30,
        // while 1530 elsewhere is refused below.
        const int value = std::stoi(std::string(t));
        if (value >= 2400 || value % 100 > 59) return std::nullopt;
        hour = value / 100;
        minute = value % 100;
        clockForm = true;
    } else if (t.size() <= 2 && isASCIIDigits(t)) {
        hour = std::stoi(std::string(t));
    } else {
        return std::nullopt;
    }
    // A written "-3:30" is no time of day (the calendar would read it as the evening before).
    if (hour < 0) return std::nullopt;

    if (meridiem != 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        if (meridiem == 'a' && hour == 12) hour = 0;
        if (meridiem == 'p' && hour != 12) hour += 12;
    } else if (hour > 23) {
        return std::nullopt;
    } else if (!(clockForm && (hour >= 13 || hour == 0 || (hour >= 7 && hour <= 12)))) {
        // Still open here are bare hours and clock times with an hour from 1 to 6. With pmHint, 1
        // to 11 move up by 12; without it just 1 to 6 do. So "3:30" becomes 15:30 and "8:30"
        // stays, hint or not, but a bare "8" becomes 20 with the hint. Bare 0, 12 and 13 to 23
        // stay.
        if (pmHint && hour >= 1 && hour <= 11)
            hour += 12;
        else if (hour >= 1 && hour <= 6)
            hour += 12;
    }
    return std::pair{Time{static_cast<int>(hour), static_cast<int>(minute), false}, used};
}

// Returns the date and whether its year was written, which tells a stated year from an inferred
// one. The year-first form is tried before the forms with "/" or ".".
std::optional<std::pair<Date, bool>> WhenParser::numericDate(std::string_view token,
                                                             WallCalendar& work) const {
    // 2025-03-04: year, month and day; the calendar's lenient reading of the month stands.
    if (const auto pieces = text::nonEmptyPieces(token, '-'); pieces.size() == 3 && pieces[0].size() == 4) {
        const auto year = text::parseInteger(pieces[0]);
        const auto month = text::parseInteger(pieces[1]);
        const auto day = text::parseInteger(pieces[2]);
        if (year && month && day) {
            const auto date = work.date(*year, *month, *day);
            // A day beyond the month's end rolls into the next month, so the days no longer agree:
            // 2025-02-30 comes back as 2 March and is refused.
            if (!date || work.dayOfMonth(*date) != *day) return std::nullopt;
            return std::pair{*date, true};
        }
    }

    char separator = 0;
    if (token.find('/') != std::string_view::npos)
        separator = '/';
    else if (token.find('.') != std::string_view::npos)
        separator = '.';
    else
        return std::nullopt;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = token.find(separator, start);
        pieces.push_back(
            token.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // One closing separator is allowed, so "4.3." reads like "4.3"; an empty piece elsewhere fails
    // the digit check below.
    if (pieces.back().empty()) pieces.pop_back();
    if (pieces.size() < 2 || pieces.size() > 3) return std::nullopt;
    for (std::string_view piece : pieces)
        if (!isASCIIDigits(piece)) return std::nullopt;

    const auto a = text::parseInteger(pieces[0]);
    const auto b = text::parseInteger(pieces[1]);
    if (!a || !b) return std::nullopt;
    // The setting touches only the slash: "3/4" is 4 March with monthFirst_ and 3 April without,
    // but "3.4" is 3 April either way.
    const bool monthThenDay = separator == '/' && monthFirst_;
    const std::int64_t month = monthThenDay ? *a : *b;
    const std::int64_t day = monthThenDay ? *b : *a;
    // Checked before the calendar is asked, since its lenient reading would accept a month 13.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;

    if (!now) return std::nullopt;
    const auto today = work.startOfDay(now());
    if (!today) return std::nullopt;
    const bool yearWritten = pieces.size() == 3;
    std::int64_t year = 0;
    if (yearWritten) {
        const auto written = text::parseInteger(pieces[2]);
        if (!written) return std::nullopt;
        // Two digits mean this century, so "25" is 2025; a year of one or three digits gets no
        // such help and fails the range check.
        year = *written + (pieces[2].size() == 2 ? 2000 : 0);
        if (year < 2000 || year > 2200) return std::nullopt;
    } else {
        const auto current = work.year(*today);
        if (!current) return std::nullopt;
        year = *current;
    }
    const auto date = work.date(year, month, day);
    if (!date || work.dayOfMonth(*date) != day) return std::nullopt;
    // today is the start of the day, so today's own date stays in this year and an earlier one
    // moves to the next. On 10 June 2025, "3.4" becomes 3 April 2026 and "10.6" stays in 2025.
    if (!yearWritten && *date < *today) {
        const auto following = work.date(year + 1, month, day);
        if (!following) return std::nullopt;
        return std::pair{*following, false};
    }
    return std::pair{*date, yearWritten};
}

}  // namespace corvane
