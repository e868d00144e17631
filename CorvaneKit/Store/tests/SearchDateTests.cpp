/*
 * Checks how a typed date turns into a span, a range of instants or a phrase for display. Parsing
 * takes a calendar and a fixed "now", so the expected values depend neither on the clock nor on
 * the machine's time zone. The tests go from the short spans such as "2d" to calendar dates, then
 * to far-off years and days of unusual length, and end with the wording and with the check for
 * relative terms.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Store/SearchDate.h"
#include "Store/SearchTerm.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;

// Builds the term directly, without the query parser, so a failure here points at the date code.
SearchTerm dateTerm(SearchField field, std::string value) {
    return SearchTerm{field, std::move(value), false, false, {}};
}

// A span is a number from 1 to 9999 directly followed by d, w, m or y in either case; the letter
// is kept in lower case. A zero count is refused however many zeros are typed, as are a space, a
// missing number and digits outside ASCII.
TEST(SearchDateRelative, ParseAndWords) {
    using R = SearchDate::Relative;
    using U = SearchDate::Unit;
    struct Case {
        std::string typed;
        std::optional<R> span;
        std::string words;
    };
    const std::vector<Case> cases{
        {"2d", R{2, U::day, 'd'}, "2 days"},
        {"2D", R{2, U::day, 'd'}, "2 days"},
        {"1d", R{1, U::day, 'd'}, "1 day"},
        {"3W", R{3, U::weekOfYear, 'w'}, "3 weeks"},
        {"6m", R{6, U::month, 'm'}, "6 months"},
        {"1y", R{1, U::year, 'y'}, "1 year"},
        {"9999d", R{9999, U::day, 'd'}, "9999 days"},
        {"0d", std::nullopt, ""},
        {"00d", std::nullopt, ""},
        {"10000d", std::nullopt, ""},
        {"2h", std::nullopt, ""},
        {"d", std::nullopt, ""},
        {"2 d", std::nullopt, ""},
        {"\u0662d", std::nullopt, ""},  // an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::parse(c.typed), c.span) << c.typed;
        // Refused inputs have no span to dereference, so their words stay empty and unused.
        if (c.span) {
            EXPECT_EQ(c.span->description(), c.words);
        }
    }
}

// A range runs from the first instant of the named period to the first instant of the next one, in
// the calendar's zone. Spans such as "2d" name a single moment, so their start and end are equal.
TEST(SearchDateParse, RangesInTheCalendarsZone) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const Date now = at("2026-11-20T10:00:00Z");
    using Range = SearchDate::Range;
    struct Case {
        std::string typed;
        std::optional<Range> range;
    };
    // March 2026 in Berlin starts at 00:00 on the 1st, one hour ahead of UTC, hence 23:00Z the day
    // before; it ends at 00:00 on 1 April, two hours ahead, hence 22:00Z. Runs of separators count
    // as one and stray ones at the ends are ignored, but the year must come first with four
    // digits. Impossible days are refused, not rolled over: 2026-02-29 does not become 1 March.
    const std::vector<Case> cases{
        {"2d", Range{at("2026-11-18T10:00:00Z"), at("2026-11-18T10:00:00Z")}},
        {"3w", Range{at("2026-10-30T10:00:00Z"), at("2026-10-30T10:00:00Z")}},
        {"TODAY", Range{at("2026-11-19T23:00:00Z"), at("2026-11-20T23:00:00Z")}},
        {"yesterday", Range{at("2026-11-18T23:00:00Z"), at("2026-11-19T23:00:00Z")}},
        {"2026", Range{at("2025-12-31T23:00:00Z"), at("2026-12-31T23:00:00Z")}},
        {"1970", Range{at("1969-12-31T23:00:00Z"), at("1970-12-31T23:00:00Z")}},
        {"2026-", Range{at("2025-12-31T23:00:00Z"), at("2026-12-31T23:00:00Z")}},
        {"-2026", Range{at("2025-12-31T23:00:00Z"), at("2026-12-31T23:00:00Z")}},
        {"2026-3",
         Range{at("2026-02-28T23:00:00Z"), at("2026-03-31T22:00:00Z")}},  // summer time from 29 March
        {"2026/03", Range{at("2026-02-28T23:00:00Z"), at("2026-03-31T22:00:00Z")}},
        {"2026.03.05", Range{at("2026-03-04T23:00:00Z"), at("2026-03-05T23:00:00Z")}},
        {"2026-003-0005", Range{at("2026-03-04T23:00:00Z"), at("2026-03-05T23:00:00Z")}},
        {"2026//03--29", Range{at("2026-03-28T23:00:00Z"), at("2026-03-29T22:00:00Z")}},  // a 23-hour day
        {"2024-02-29", Range{at("2024-02-28T23:00:00Z"), at("2024-02-29T23:00:00Z")}},
        {"2026-02-29", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-01-32", std::nullopt},
        {"26-01-05", std::nullopt},
        {"05-01-2026", std::nullopt},
        {"2026-01-05-07", std::nullopt},
        {"1969", std::nullopt},
        {"0999", std::nullopt},
        {"\u0662\u0660\u0662\u0666", std::nullopt},
        {"2026-99999999999999999999", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    // Printing the typed text tells which row failed, since the rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(SearchDate::parse(c.typed, *berlin, now), c.range) << c.typed;
    // Past the clock's last instant, but still a year the language accepts.
    EXPECT_TRUE(SearchDate::parse("9999", *berlin, now).has_value());
}

// Instants centuries from 1970, where a count of nanoseconds no longer fits 64 bits.
TEST(SearchDateParse, InstantsCenturiesAway) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const auto utc = testing::calendarIn("UTC");
    const Date now = at("2026-11-20T10:00:00Z");
    using Range = SearchDate::Range;
    EXPECT_EQ(SearchDate::parse("9999", *berlin, now),
              (Range{at("9998-12-31T23:00:00Z"), at("9999-12-31T23:00:00Z")}));
    // The end is the first instant of the year 10000, which a four-digit year cannot express, so
    // it is given as the start plus a day.
    EXPECT_EQ(SearchDate::parse("9999-12-31", *utc, now),
              (Range{at("9999-12-31T00:00:00Z"), at("9999-12-31T00:00:00Z") + std::chrono::hours(24)}));
    // Signed 64-bit nanoseconds reach about 292 years either side of 1970, back to 1677. This
    // result falls in 1676, just outside.
    EXPECT_EQ(SearchDate::parse("350y", *utc, now),
              (Range{at("1676-11-20T10:00:00Z"), at("1676-11-20T10:00:00Z")}));
}

TEST(SearchDateParse, CalendarArithmeticAndDayEdges) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    // A month back from 31 March is the last day of February, not a roll into March.
    // (Berlin is on summer time on 31 March, so the wall time 12:00 is 11:00 UTC in February.)
    EXPECT_EQ(SearchDate::parse("1m", *berlin, at("2026-03-31T10:00:00Z"))->start,
              at("2026-02-28T11:00:00Z"));
    // The sub-second part of now is kept.
    const Date fine = at("2026-11-20T10:00:00.123456789Z");
    // No clock change lies between the two days, so one calendar day is exactly 24 hours here and
    // the fraction must come through unchanged.
    EXPECT_EQ(SearchDate::parse("1d", *berlin, fine)->start, fine - std::chrono::hours(24));
    // 23:59 local is still today; just after midnight, yesterday is the whole previous day.
    EXPECT_EQ(SearchDate::parse("today", *berlin, at("2026-11-20T22:59:00Z"))->start,
              at("2026-11-19T23:00:00Z"));
    // 23:00:30Z is 00:00:30 on 21 November in Berlin, so yesterday is the 20th, although the UTC
    // date is still the 20th.
    EXPECT_EQ(SearchDate::parse("yesterday", *berlin, at("2026-11-20T23:00:30Z")),
              (SearchDate::Range{at("2026-11-19T23:00:00Z"), at("2026-11-20T23:00:00Z")}));
    // Beirut skips its midnight when summer time starts: that day begins at 01:00, and the day
    // before it ends there.
    const auto beirut = testing::calendarIn("Asia/Beirut");
    // The day starts at 01:00 local, three hours ahead of UTC, which is 22:00Z on the 28th. The
    // next midnight is 21:00Z on the 29th, so this day lasts 23 hours.
    EXPECT_EQ(SearchDate::parse("2026-03-29", *beirut, at("2026-11-20T10:00:00Z")),
              (SearchDate::Range{at("2026-03-28T22:00:00Z"), at("2026-03-29T21:00:00Z")}));
    // Equals the start of the 29th above: neighbouring days meet without a gap or an overlap, even
    // where midnight is missing.
    EXPECT_EQ(SearchDate::parse("2026-03-28", *beirut, at("2026-11-20T10:00:00Z"))->end,
              at("2026-03-28T22:00:00Z"));
}

TEST(SearchDateDescribe, Texts) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    // Passed explicitly so that the texts do not change with the default locale of the machine.
    const icu::Locale english("en_US");
    const Date now = at("2026-11-20T10:00:00Z");
    struct Case {
        SearchField field;
        std::string value;
        std::string text;
    };
    // A span is worded by its field: "in the last" for after, "older than" for before. A date
    // drops its year when that is the year of now, so 5 November 2026 is "Nov 5" while 2025 is
    // spelled out. A value that cannot be parsed is shown as typed, capitals included.
    const std::vector<Case> cases{
        {SearchField::after, "2d", "in the last 2 days"},
        {SearchField::before, "1y", "older than 1 year"},
        {SearchField::after, "today", "after today"},
        {SearchField::before, "Yesterday", "before yesterday"},
        {SearchField::before, "2026", "before 2026"},
        {SearchField::after, "2026-03", "after Mar 2026"},
        {SearchField::after, "2026-11-05", "after Nov 5"},
        {SearchField::before, "2025-11-05", "before Nov 5, 2025"},
        {SearchField::before, "Soon", "before Soon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchDate::describe(dateTerm(c.field, c.value), *berlin, english, now), c.text) << c.value;
    // The locale changes the form of the date, while the word "after" stays English.
    EXPECT_EQ(
        SearchDate::describe(dateTerm(SearchField::after, "2026-11-05"), *berlin, icu::Locale("de_DE"), now),
        "after 5. Nov.");
}

// Both the field and the value count: "3w" as plain text is a word to look for, and "2026" is a
// date but not a span.
TEST(SearchDateRelative, IsRelativeDateOnlyForDateFields) {
    EXPECT_TRUE(dateTerm(SearchField::before, "3w").isRelativeDate());
    EXPECT_FALSE(dateTerm(SearchField::after, "2026").isRelativeDate());
    EXPECT_FALSE(dateTerm(SearchField::text, "3w").isRelativeDate());
}

}  // namespace
}  // namespace corvane
