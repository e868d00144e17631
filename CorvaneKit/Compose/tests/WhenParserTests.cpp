/*
 * Checks that typed phrases such as "tomorrow 9am" turn into the right instant, seen from a fixed
 * current time in Berlin. The local helper builds both the current and the expected times from
 * wall-clock fields, and parse runs a fresh WhenParser with a clock that returns the given
 * instant, so results don't depend on the day of the run. The large table covers phrases in the
 * en_US locale, and the two smaller tests cover slashed dates by locale and the rules of the
 * Result type.
 */
#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

#include "Compose/WhenParser.h"
#include "Support/Date.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using Kind = WhenParser::Result::Kind;

// Berlin: clocks go forward on 29 March 2026 (02:00 to 03:00) and back on 25 October (03:00 to 02:00).
std::unique_ptr<icu::Calendar> berlin() { return testing::calendarIn("Europe/Berlin", icu::Locale("en_US")); }

// A Berlin wall time (the first of two in the repeated hour).
Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    auto calendar = berlin();
    // Clearing first removes the current time the calendar was created with. Otherwise its
    // milliseconds would stay in the result, since set() below stops at seconds.
    calendar->clear();
    // ICU numbers months from 0, so March is passed as 2.
    calendar->set(year, month - 1, day, hour, minute, second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar->getTime(status);
    return Date(std::chrono::milliseconds(static_cast<std::int64_t>(millis)));
}

WhenParser::Result parse(std::string_view text, Date now, const char* locale = "en_US") {
    // The calendar is a temporary that is destroyed when this declaration ends, so parse() can't
    // rely on that reference. Its locale stays en_US in all cases, which means that the separate
    // locale argument is what varies between tests.
    const WhenParser parser(
        *berlin(), icu::Locale(locale), [now] { return now; }, 9, 9, 14, 20);
    return parser.parse(text);
}

TEST(WhenParser, ReadsTypedPhrases) {
    // The odd seconds separate two kinds of phrase: "in 2 hours" keeps them and gives 16:03:27,
    // while "in 2 days at 5pm" names a clock time and gives 17:00:00.
    const Date sat = local(2026, 3, 28, 14, 3, 27);  // the day before clocks go forward
    // At 10:00, "9am" has already passed and means the next day, while a bare "5" becomes 17:00
    // the same day.
    const Date wed = local(2026, 6, 10, 10, 0);
    // Before 09:00, "friday" typed on a Friday still means that day.
    const Date fri8 = local(2026, 6, 12, 8, 0);
    // An hour past 09:00, the same word moves on a week to 19 June, and so does "this friday".
    const Date fri10 = local(2026, 6, 12, 10, 0);
    // Weeks begin on Monday here, so from this Sunday "next monday" is the following day and "next
    // sunday" is a week away.
    const Date sun = local(2026, 6, 14, 10, 0);
    const Date mon = local(2026, 6, 15, 10, 0);
    // Phrases that contradict themselves are invalid instead of being half understood: two days,
    // two clock times, or an amount of hours together with a day or a time. The same goes for
    // dates that don't exist, such as April 31, and for amounts that are fractional, vague or too
    // large.
    const struct {
        Date now;
        // A time without a day rolls forward when it has passed: "eod" at 18:00 means 17:00
        // tomorrow. A named day doesn't, so "today" at 21:00 is past. Dates follow the same idea:
        // "march 5" typed on 6 March 2026 means 2027, but "1.1.25" states its year and stays past.
        const char* text;
        // Blank input is its own kind, so it can be told apart from text that wasn't understood.
        Kind kind;
        // Left empty for the empty and invalid kinds, where it isn't compared. 2:30 on 29 March
        // doesn't exist, so 3:00 is expected. On 25 October it occurs twice, and the expected
        // value is written in UTC to name the first: 00:30Z is 02:30 at the summer offset of two
        // hours.
        Date expected;
    } cases[] = {
        {wed, " \n ", Kind::empty, {}},
        {wed, "at", Kind::invalid, {}},
        {wed, "blah", Kind::invalid, {}},
        {wed, "end of month", Kind::invalid, {}},
        {wed, "yesterday", Kind::invalid, {}},
        {wed, "today tomorrow", Kind::invalid, {}},
        {wed, "tomorrow in 2 hours", Kind::invalid, {}},
        {wed, "in 2 hours at 5pm", Kind::invalid, {}},
        {wed, "noon at 1", Kind::invalid, {}},
        {wed, "at 8 tomorrow morning", Kind::invalid, {}},
        {wed, "april 31", Kind::invalid, {}},
        {wed, "2/30", Kind::invalid, {}},
        {wed, "in 1.5 days", Kind::invalid, {}},
        {wed, "in a few hours", Kind::invalid, {}},
        {wed, "in 10", Kind::invalid, {}},
        {wed, "in 0 minutes", Kind::invalid, {}},
        {wed, "in 99999999999999999999 days", Kind::invalid, {}},
        {wed, "-3:30", Kind::invalid, {}},
        // Amounts: exact seconds from now; calendar days keep the wall time over a clock change.
        {sat, "in 2 hours", Kind::valid, local(2026, 3, 28, 16, 3, 27)},
        {sat, "in 2h30m", Kind::valid, local(2026, 3, 28, 16, 33, 27)},
        {sat, "in 2 hours and 30 minutes", Kind::valid, local(2026, 3, 28, 16, 33, 27)},
        {sat, "in half an hour", Kind::valid, local(2026, 3, 28, 14, 33, 27)},
        {sat, "2h", Kind::valid, local(2026, 3, 28, 16, 3, 27)},
        {local(2026, 3, 29, 1, 30), "in 2 hours", Kind::valid, local(2026, 3, 29, 4, 30)},
        {sat, "in 1 day", Kind::valid, local(2026, 3, 29, 14, 3, 27)},
        {sat, "in 0 days", Kind::past, sat},
        {sat, "in 2 days at 5pm", Kind::valid, local(2026, 3, 30, 17, 0)},
        // Days and clock times across the spring gap and the autumn repeat.
        {sat, "tomorrow 9am", Kind::valid, local(2026, 3, 29, 9, 0)},
        {sat, "Tomorrow, 3PM", Kind::valid, local(2026, 3, 29, 15, 0)},
        {sat, "tomorrow 2:30am", Kind::valid, local(2026, 3, 29, 3, 0)},
        {local(2026, 10, 24, 12, 0), "tomorrow 2:30am", Kind::valid, *iso8601::parse("2026-10-25T00:30:00Z")},
        {sat, "midnight", Kind::valid, local(2026, 3, 29, 0, 0)},
        {sat, "tomorrow midnight", Kind::valid, local(2026, 3, 30, 0, 0)},
        {wed, "9am", Kind::valid, local(2026, 6, 11, 9, 0)},
        {wed, "5", Kind::valid, local(2026, 6, 10, 17, 0)},
        {wed, "17 uhr", Kind::valid, local(2026, 6, 10, 17, 0)},
        {wed, "at 1530", Kind::valid, local(2026, 6, 10, 15, 30)},
        {wed, "tonight 11", Kind::valid, local(2026, 6, 10, 23, 0)},
        {wed, "5pm this evening", Kind::valid, local(2026, 6, 10, 20, 0)},
        {wed, "tomorrow morning at 8", Kind::valid, local(2026, 6, 11, 8, 0)},
        {wed, "tomorrow afternoon at 3", Kind::valid, local(2026, 6, 11, 15, 0)},
        {wed, "tomorrow evening 7:30", Kind::valid, local(2026, 6, 11, 19, 30)},
        // Past times.
        {wed, "this morning", Kind::past, local(2026, 6, 10, 9, 0)},
        {local(2026, 6, 10, 16, 0), "eod", Kind::valid, local(2026, 6, 10, 17, 0)},
        {local(2026, 6, 10, 18, 0), "eod", Kind::valid,
         local(2026, 6, 11, 17, 0)},  // no day named: the next one
        {local(2026, 6, 10, 10, 0), "today", Kind::valid, local(2026, 6, 10, 13, 0)},
        {local(2026, 6, 10, 19, 30), "today", Kind::valid, local(2026, 6, 10, 20, 0)},
        {local(2026, 6, 10, 21, 0), "today", Kind::past, local(2026, 6, 10, 20, 0)},
        {local(2026, 1, 2, 12, 0), "1.1.25", Kind::past, local(2025, 1, 1, 9, 0)},
        // Weekdays.
        {wed, "next friday", Kind::valid, local(2026, 6, 19, 9, 0)},
        {sun, "next friday", Kind::valid, local(2026, 6, 19, 9, 0)},
        {sun, "next monday", Kind::valid, local(2026, 6, 15, 9, 0)},
        {sun, "next sunday", Kind::valid, local(2026, 6, 21, 9, 0)},
        {fri8, "friday", Kind::valid, local(2026, 6, 12, 9, 0)},
        {fri10, "friday", Kind::valid, local(2026, 6, 19, 9, 0)},
        {fri10, "this friday", Kind::valid, local(2026, 6, 19, 9, 0)},
        {fri10, "friday 7am", Kind::valid, local(2026, 6, 19, 7, 0)},
        {mon, "next week", Kind::valid, local(2026, 6, 22, 9, 0)},
        {sun, "next week", Kind::valid, local(2026, 6, 15, 9, 0)},
        // Month ends and named dates.
        {local(2026, 1, 31, 10, 0), "next month", Kind::valid, local(2026, 2, 1, 9, 0)},
        {local(2026, 1, 31, 12, 0), "in 1 month", Kind::valid, local(2026, 2, 28, 12, 0)},
        {local(2026, 3, 6, 10, 0), "march 5", Kind::valid, local(2027, 3, 5, 9, 0)},
        {wed, "5th of march 2031", Kind::valid, local(2031, 3, 5, 9, 0)},
        {wed, "2027-03-04", Kind::valid, local(2027, 3, 4, 9, 0)},
        {local(2026, 1, 2, 12, 0), "31.12", Kind::valid, local(2026, 12, 31, 9, 0)},
        {local(2026, 1, 2, 12, 0), "1.1", Kind::valid, local(2027, 1, 1, 9, 0)},
        {wed, "next year", Kind::valid, local(2027, 1, 1, 9, 0)},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.text, c.now);
        EXPECT_EQ(result.kind, c.kind) << c.text;
        if (c.kind == Kind::valid || c.kind == Kind::past) {
            // Both sides are compared as formatted text so that a failure prints readable times.
            EXPECT_EQ(iso8601::format(result.instant), iso8601::format(c.expected)) << c.text;
        }
    }
}

TEST(WhenParser, SlashedDatesFollowTheLocale) {
    const Date now = local(2026, 1, 10, 12, 0);
    // The same text is 4 March for en_US and 3 April for en_GB and de_DE. A trailing slash, as in
    // the de_DE case, is accepted.
    EXPECT_EQ(parse("3/4", now, "en_US"), WhenParser::Result::valid(local(2026, 3, 4, 9, 0)));
    EXPECT_EQ(parse("3/4", now, "en_GB"), WhenParser::Result::valid(local(2026, 4, 3, 9, 0)));
    EXPECT_EQ(parse("3/4/", now, "de_DE"), WhenParser::Result::valid(local(2026, 4, 3, 9, 0)));
    // Dots mean day first even in en_US, so this is 4 March and not 3 April.
    EXPECT_EQ(parse("4.3.", now, "en_US"), WhenParser::Result::valid(local(2026, 3, 4, 9, 0)));
    // Day-first order makes 25 the month. The parser reports that as invalid and doesn't try the
    // other order.
    EXPECT_EQ(parse("12/25", now, "en_GB").kind, Kind::invalid);
    // The two-digit year is read as 2025, and a stated year isn't moved forward.
    EXPECT_EQ(parse("12/25/25", now, "en_US"), WhenParser::Result::past(local(2025, 12, 25, 9, 0)));
    EXPECT_EQ(parse("3//4", now, "en_US").kind, Kind::invalid);
    // A year this far back is invalid, not past.
    EXPECT_EQ(parse("1/1/1999", now, "en_US").kind, Kind::invalid);
}

TEST(WhenParser, OnlyAValidResultHasADate) {
    const Date at = local(2026, 1, 1);
    EXPECT_EQ(WhenParser::Result::valid(at).date(), at);
    // A past result still holds its instant, as the table above checks, but date() withholds it,
    // so a caller using date() can't take a past time for a usable one.
    EXPECT_EQ(WhenParser::Result::past(at).date(), std::nullopt);
    // Equality includes the kind, so the same instant as valid and as past differs.
    EXPECT_NE(WhenParser::Result::valid(at), WhenParser::Result::past(at));
}

}  // namespace
}  // namespace corvane
