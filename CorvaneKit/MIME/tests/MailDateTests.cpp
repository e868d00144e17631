#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MIME/MailDate.h"

using namespace corvane;
using namespace std::chrono;

namespace {

Date utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) +
           hours(hour) + minutes(minute) + seconds(second);
}

TEST(MailDateTest, ParsesRFC5322AndRealWorldForms) {
    const std::pair<std::string, Date> cases[] = {
        {"Tue, 15 Dec 2026 18:26:50 +0000 (UTC)", utc(2026, 12, 15, 18, 26, 50)},
        {"15 Dec 2026 18:26:50 GMT", utc(2026, 12, 15, 18, 26, 50)},
        {"17-Jul-1996 02:44:25 -0700", utc(1996, 7, 17, 9, 44, 25)},
        {"Tue, 15 Dec 26 18:26 EST", utc(2026, 12, 15, 23, 26, 0)},
        {"15 Dec 99", utc(1999, 12, 15)},
        {"15 December 2026 10:00 +01:00", utc(2026, 12, 15, 1, 0, 0)},  // "+01:00" is a later time
        {"Mon, 1 Jan 2024 12:00:00 +0530", utc(2024, 1, 1, 6, 30, 0)},
        {"Fri, 21 Nov 1997 09:55:06 -0600", utc(1997, 11, 21, 15, 55, 6)},  // RFC 5322 A.1.1
        {"Thu, 13 Feb 1969 23:32:54 -0330", utc(1969, 2, 14, 3, 2, 54)},    // A.1.3
        {"Thu,\n 13\n Feb\n 1969\n 23:32\n -0330 (Newfoundland Time)", utc(1969, 2, 14, 3, 2, 0)},
        {"21 Nov 97 09:55:06 GMT", utc(1997, 11, 21, 9, 55, 6)},  // A.6.2
        // A.5: the time is broken up by comments and spaces, so no time token survives.
        {"Fri, 21 Nov 1997 09(comment):   55  :  06 -0600", utc(1997, 11, 21, 6, 0, 0)},
        {"Sun, 5 Apr 2026 07:08:09 cest", utc(2026, 4, 5, 5, 8, 9)},
        {"Wed, 1 Jul 2026 12:00:00 PDT", utc(2026, 7, 1, 19, 0, 0)},
        {"1 Jul 2026 12:00:00 XYZ", utc(2026, 7, 1, 12, 0, 0)},  // unknown zones count as UTC
        {"July 4 2026", utc(2026, 7, 4)},
        {"4 Jul 0050", utc(1950, 7, 4)},
        {"Sat, 4 Jul 2026 (a (nested) comment) 10:00 +0200", utc(2026, 7, 4, 8, 0, 0)},
        {"Sat, 4 Jul 2026 10:00 +0200 (unclosed", utc(2026, 7, 4, 8, 0, 0)},
        {"Sat, 4 Jul 2026 10:00:05 +0200 11:30", utc(2026, 7, 4, 9, 30, 5)},  // later time wins, second kept
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(MailDate::parse(text), expected) << text;
}

TEST(MailDateTest, FirstNumbersWinForDayAndYear) {
    // The day is the first short number below 32, the year the first other one.
    EXPECT_EQ(MailDate::parse("2026 Dec 15"), utc(2026, 12, 15));
    EXPECT_EQ(MailDate::parse("15 Dec 2026 16 2030"), utc(2026, 12, 15));
    EXPECT_EQ(MailDate::parse("Dec 5 25"), utc(2025, 12, 5));
    EXPECT_EQ(MailDate::parse("Dec 40 2026"), std::nullopt);  // 40 is taken as the year, 2026 has no slot
}

TEST(MailDateTest, RejectsTextsWithoutDayMonthAndYear) {
    for (const auto text : {"", "Dec 2026", "Thu,\r\n 13\r\n Feb\r\n 1969\r\n", "2026-12-15T18:26:50Z",
                            "15 2026", "15 Dec", "garbage", "Tue, 15 Dec 99999999999999999999 10:00"}) {
        EXPECT_EQ(MailDate::parse(text), std::nullopt) << text;
    }
}

TEST(MailDateTest, RefusesZoneOffsetsPastEighteenHours) {
    // No zone is further from UTC: such a date is not one, rather than one up to four days off.
    const std::pair<std::string, std::optional<Date>> cases[] = {
        {"1 Jul 2026 12:00:00 +9959", std::nullopt},
        {"1 Jul 2026 12:00:00 -9959", std::nullopt},
        {"1 Jul 2026 12:00:00 +1801", std::nullopt},
        {"1 Jul 2026 12:00:00 +1800", utc(2026, 6, 30, 18, 0, 0)},
        {"1 Jul 2026 12:00:00 -1800", utc(2026, 7, 2, 6, 0, 0)},
        {"1 Jul 2026 12:00:00 +1400", utc(2026, 6, 30, 22, 0, 0)},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(MailDate::parse(text), expected) << text;
}

TEST(MailDateTest, OutOfRangeFieldsRollOver) {
    EXPECT_EQ(MailDate::parse("31 Feb 2026"), utc(2026, 3, 3));
    EXPECT_EQ(MailDate::parse("15 Dec 2026 24:00:60"), utc(2026, 12, 16, 0, 1, 0));
    EXPECT_EQ(MailDate::parse("0 Jan 2026"), utc(2025, 12, 31));
    // Beyond the range of Date: no result rather than a wrapped value.
    EXPECT_EQ(MailDate::parse("1 Jan 300000"), std::nullopt);
    EXPECT_EQ(MailDate::parse("1 Jan 2026 9223372036854775807:00"), std::nullopt);
}

TEST(MailDateTest, YearsFarFromTodayReadWriteAndStore) {
    // Far-off years are still dates: they read, write back, and survive both stored encodings
    // (seconds since 1970 in the message store, ISO 8601 in the JSON files).
    const struct {
        const char* text;
        Date expected;
        const char* written;
        const char* iso;
    } cases[] = {
        {"1 Jan 999", utc(2899, 1, 1), "Thu, 1 Jan 2899 00:00:00 +0000", "2899-01-01T00:00:00Z"},
        {"Wed, 1 Jan 3000 08:30:00 +0200", utc(3000, 1, 1, 6, 30), "Wed, 1 Jan 3000 06:30:00 +0000",
         "3000-01-01T06:30:00Z"},
        {"1 Jan 1000", utc(1000, 1, 1), "Wed, 1 Jan 1000 00:00:00 +0000", "1000-01-01T00:00:00Z"},
        {"31 Dec 1600 23:59:59 +0100", utc(1600, 12, 31, 22, 59, 59), "Sun, 31 Dec 1600 22:59:59 +0000",
         "1600-12-31T22:59:59Z"},
        {"29 Feb 2400 12:00 GMT", utc(2400, 2, 29, 12), "Tue, 29 Feb 2400 12:00:00 +0000", "2400-02-29T12:00:00Z"},
        {"Fri, 31 Dec 9999 23:59:59 -0000", utc(9999, 12, 31, 23, 59, 59), "Fri, 31 Dec 9999 23:59:59 +0000",
         "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        const auto parsed = MailDate::parse(c.text);
        ASSERT_EQ(parsed, c.expected) << c.text;
        EXPECT_EQ(MailDate::format(*parsed, "UTC"), c.written) << c.text;
        // A custom zone: a named zone's local mean time of those years has seconds the form drops.
        EXPECT_EQ(MailDate::parse(MailDate::format(*parsed, "GMT+05:30")), parsed) << c.text;
        EXPECT_EQ(dateFromSecondsSince1970(secondsSince1970(*parsed)), parsed) << c.text;
        EXPECT_EQ(iso8601::format(*parsed), c.iso) << c.text;
        EXPECT_EQ(iso8601::parse(c.iso), parsed) << c.text;
    }
}

TEST(MailDateTest, KnowsTheZoneTable) {
    const auto& zones = MailDate::zoneOffsets();
    EXPECT_EQ(zones.size(), 15u);
    EXPECT_EQ(zones.at("CST"), -21600);
    EXPECT_EQ(zones.at("BST"), 3600);
    EXPECT_EQ(zones.at("Z"), 0);
}

TEST(MailDateTest, FormatsInTheGivenZone) {
    const Date date = utc(2026, 12, 15, 18, 26, 50) + milliseconds(999);
    EXPECT_EQ(MailDate::format(date, "GMT+01:00"), "Tue, 15 Dec 2026 19:26:50 +0100");
    EXPECT_EQ(MailDate::format(date, "UTC"), "Tue, 15 Dec 2026 18:26:50 +0000");
    EXPECT_EQ(MailDate::format(date, "Europe/Berlin"), "Tue, 15 Dec 2026 19:26:50 +0100");
    EXPECT_EQ(MailDate::format(date, "America/St_Johns"), "Tue, 15 Dec 2026 14:56:50 -0330");
    EXPECT_EQ(MailDate::format(date, "Asia/Kolkata"), "Tue, 15 Dec 2026 23:56:50 +0530");
    EXPECT_EQ(MailDate::format(utc(2026, 7, 5, 1, 2, 3), "Europe/London"), "Sun, 5 Jul 2026 02:02:03 +0100");
    EXPECT_EQ(MailDate::format(utc(2026, 1, 1), "Pacific/Honolulu"), "Wed, 31 Dec 2025 14:00:00 -1000");
    EXPECT_EQ(MailDate::format(utc(1969, 12, 31, 23, 59, 59), "UTC"), "Wed, 31 Dec 1969 23:59:59 +0000");
    EXPECT_EQ(MailDate::format(date, "No/Such_Zone"), "Tue, 15 Dec 2026 18:26:50 +0000");
    // The system zone by default; whatever it is, the text reads back as the same second.
    EXPECT_EQ(MailDate::parse(MailDate::format(date)), utc(2026, 12, 15, 18, 26, 50));
}

TEST(MailDateTest, FormattedDatesReadBack) {
    for (const auto zone :
         {"UTC", "Europe/Paris", "America/Los_Angeles", "Australia/Adelaide", "Asia/Kathmandu"}) {
        for (Date date = utc(1990, 1, 1, 0, 0, 7); date < utc(2040, 1, 1);
             date += hours(24 * 97 + 7) + seconds(13)) {
            ASSERT_EQ(MailDate::parse(MailDate::format(date, zone)), date) << zone;
        }
    }
}

TEST(MailDateTest, MonthNamesReadInAnyCaseAndExactlyThreeLetters) {
    const std::pair<std::string, int> cases[] = {
        {"Jan", 1}, {"jan", 1}, {"mAY", 5}, {"DEC", 12}, {"ja", 0},
        {"janu", 0}, {"", 0},   {"j@n", 0}, {"Jan ", 0},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(MailDate::monthNumber(name), number) << name;
    for (std::size_t m = 0; m < MailDate::monthNames.size(); ++m)
        EXPECT_EQ(MailDate::monthNumber(MailDate::monthNames[m]), static_cast<int>(m) + 1);
}

}  // namespace
