/*
 * Pins down how a Date converts to and from ISO 8601 text and a double count of seconds since
 * 1970. Expected dates are built with at, from whole seconds and a fraction, and many cases go
 * there and back to show that nothing is lost. The rest fix what happens at the edges: malformed
 * text is refused, while dates and numbers out of range are clamped or, in the checked conversion,
 * refused.
 */
#include "Support/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace std::chrono;

namespace {

Date at(std::int64_t seconds, std::int64_t nanos = 0) {
    return Date{duration_cast<Date::duration>(std::chrono::seconds{seconds}) + duration_cast<Date::duration>(nanoseconds{nanos})};
}

}  // namespace

TEST(Iso8601, FormatsWholeUtcSecondsFlooringFractions) {
    EXPECT_EQ(iso8601::format(at(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso8601::format(at(1741064767)), "2025-03-04T05:06:07Z");
    EXPECT_EQ(iso8601::format(at(1741064767, 999'999'999)), "2025-03-04T05:06:07Z");
    // Before 1970 the fraction belongs to the earlier second, not the one nearer to zero.
    EXPECT_EQ(iso8601::format(at(-1, 500'000'000)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(iso8601::format(at(-86400 * 365)), "1969-01-01T00:00:00Z");
    // The year 2000 is a leap year although it divides by 100, because it also divides by 400.
    EXPECT_EQ(iso8601::format(at(951782400)), "2000-02-29T00:00:00Z");
}

TEST(Iso8601, ParsesOffsetsFractionsAndEarlyDates) {
    struct Case {
        const char* text;
        Date expected;
    };
    // An offset is subtracted to reach UTC: 06:06:07+01:00 is 05:06:07Z, and 23:36:07-0530 falls
    // on the next day at the same 05:06:07Z. The 1901 date is the lowest second a signed 32-bit
    // count can hold.
    const Case cases[] = {
        {"2025-03-04T05:06:07Z", at(1741064767)},
        {"2025-03-04T06:06:07+01:00", at(1741064767)},
        {"2025-03-03T23:36:07-0530", at(1741064767)},
        {"2025-03-04T05:06:07.25Z", at(1741064767, 250'000'000)},
        // Digits past the microsecond are dropped.
        {"2025-03-04T05:06:07.123456789123Z", at(1741064767, 123'456'000)},
        {"2025-03-04T06:06:07.5+01:00", at(1741064767, 500'000'000)},
        {"1969-12-31T23:59:59Z", at(-1)},
        {"1901-12-13T20:45:52Z", at(-2147483648LL)},
        {"2000-02-29T00:00:00Z", at(951782400)},
    };
    for (const Case& c : cases) {
        const auto parsed = iso8601::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(Iso8601, RejectsMalformedAndImpossibleDates) {
    // Most of these miss a valid text by one detail, such as a lower-case z, a trailing space or
    // half an offset. Hour 24 and second 60 are refused too, so a leap second does not parse.
    for (const char* text :
         {"", "2025-03-04", "2025-03-04T05:06:07", "2025-03-04 05:06:07Z", "2025-03-04T05:06Z",
          "2025-3-04T05:06:07Z", "2025-03-04T05:06:07z", "2025-03-04T05:06:07.Z", "2025-03-04T05:06:07+1",
          "2025-03-04T05:06:07+01", "2025-03-04T05:06:07Z ", "2025-02-29T00:00:00Z", "2025-13-01T00:00:00Z",
          "2025-04-31T00:00:00Z", "2025-03-04T24:00:00Z", "2025-03-04T05:60:00Z", "2025-03-04T05:06:60Z",
          "2025-03-04T05:06:07+24:00", "+2025-03-04T05:06:07Z", "-0001-01-01T00:00:00Z",
          "10000-01-01T00:00:00Z"})
        EXPECT_FALSE(iso8601::parse(text)) << text;
}

TEST(Iso8601, EveryFourDigitYearIsADateAndWritesBack) {
    // The times in 1677 and 2262 lie just outside what a signed 64-bit count of nanoseconds can
    // hold, so a conversion that passed through nanoseconds would overflow on them.
    for (const char* text : {"0000-01-01T00:00:00Z", "0001-01-01T00:00:00Z", "1600-02-29T12:00:00Z",
                             "1677-09-21T00:12:42Z", "2262-04-11T23:47:17Z", "2300-01-01T00:00:00Z",
                             "9999-12-31T23:59:59Z"}) {
        const auto parsed = iso8601::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(iso8601::format(*parsed), text);
        EXPECT_EQ(dateFromSecondsSince1970(secondsSince1970(*parsed)), *parsed) << text;
    }
    // Dates past the four digits are written as the nearest end, which reads back.
    EXPECT_EQ(iso8601::format(*iso8601::parse("9999-12-31T23:59:59Z") + hours(24 * 400)), "9999-12-31T23:59:59Z");
    EXPECT_EQ(iso8601::format(*iso8601::parse("0000-01-01T00:00:00Z") - seconds(1)), "0000-01-01T00:00:00Z");
}

TEST(Iso8601, RoundTripsAcrossTheClocksRange) {
    // Nine billion seconds are about 285 years, which puts the outer values in 1684 and 2255.
    for (const std::int64_t seconds : {-9'000'000'000LL, -1LL, 0LL, 1LL, 1'741'064'767LL, 9'000'000'000LL}) {
        const std::string text = iso8601::format(at(seconds));
        EXPECT_EQ(iso8601::parse(text), at(seconds)) << text;
    }
}

TEST(SecondsSince1970, KeepsFractionsAndHandlesTheEdges) {
    // Halves and quarters are exact in binary, so these doubles can be compared for equality.
    EXPECT_EQ(secondsSince1970(at(1741064767, 500'000'000)), 1741064767.5);
    EXPECT_EQ(secondsSince1970(at(-2, 750'000'000)), -1.25);
    EXPECT_EQ(dateFromSecondsSince1970(-1.25), at(-2, 750'000'000));
    EXPECT_EQ(dateFromSecondsSince1970(1741064767.5), at(1741064767, 500'000'000));
    // Microsecond fractions of a present-day time survive the trip through a double.
    const Date precise = at(1741064767, 123'456'000);
    // Near 1.7 billion a double moves in steps of about 0.24 microseconds, so neighbouring ticks
    // stay distinct.
    EXPECT_EQ(floor<microseconds>(dateFromSecondsSince1970(secondsSince1970(precise))), precise);

    // The clock ends near 9.22e12 seconds, so 1e11 fits and 1e13 does not. The checked form
    // returns nothing for NaN, infinity or a value out of range; the plain one clamps to the
    // nearer end and turns NaN into the epoch.
    EXPECT_FALSE(checkedDateFromSecondsSince1970(std::nan("")));
    EXPECT_FALSE(checkedDateFromSecondsSince1970(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(checkedDateFromSecondsSince1970(1e11), at(100'000'000'000));
    EXPECT_FALSE(checkedDateFromSecondsSince1970(1e13));
    EXPECT_FALSE(checkedDateFromSecondsSince1970(-1e13));
    EXPECT_EQ(dateFromSecondsSince1970(1e13), Date::max());
    EXPECT_EQ(dateFromSecondsSince1970(-1e300), Date::min());
    EXPECT_EQ(dateFromSecondsSince1970(std::nan("")), Date{});
}

TEST(SecondsSince1970, ReachesBothEndsOfTheClockAndBack) {
    // A search window past the clock's ends clamps to them; the fraction must not overflow on the
    // way to seconds, and the ISO form writes the nearest four-digit year.
    const struct {
        Date date;
        double seconds;
        const char* text;
    } cases[] = {
        {Date::min(), -9'223'372'036'854.775808, "0000-01-01T00:00:00Z"},
        {Date::max(), 9'223'372'036'854.775807, "9999-12-31T23:59:59Z"},
    };
    for (const auto& [date, seconds, text] : cases) {
        EXPECT_DOUBLE_EQ(secondsSince1970(date), seconds) << text;
        // This far out a double moves in steps of about 2 milliseconds and cannot hold the last
        // microsecond, yet the way back must land exactly on the clock's end.
        EXPECT_EQ(dateFromSecondsSince1970(secondsSince1970(date)), date) << text;
        EXPECT_EQ(iso8601::format(date), text);
    }
}
