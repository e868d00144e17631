/*
 * Runs each date text through both IMAPDate::parse and MailDate::parse and requires equal results.
 * MailDate supplies the expected value, so a text that both refuse in the same way passes too. The
 * texts come from a generated grid and a hand-written list, and a last check compares two
 * spellings of one instant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "MIME/MailDate.h"
#include "Protocols/IMAPDate.h"

using namespace corvane;

// The direct reading of the usual forms must agree with the general reader everywhere.
TEST(IMAPDate, AgreesWithTheGeneralReader) {
    const char* const months[] = {"Jan", "feb", "MAR", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const zones[] = {"+0000", "-0700", "+0530", "+1400", "-1259", "+9999"};
    std::vector<std::string> texts;
    int n = 0;
    for (const int year : {1900, 1969, 1970, 1996, 2000, 2024, 2025, 2199}) {
        for (int month = 0; month < 12; ++month) {
            // Days 29 to 31 are tried in each month, so the grid also holds dates that don't
            // exist, such as 31 Feb.
            for (const int day : {1, 9, 10, 28, 29, 30, 31}) {
                const char* zone = zones[n % 6];
                // n picks zone and time without further loops: n = 10 gives zone -1259 and
                // 22:10:48. Seconds run modulo 61 so that 60, a leap second, comes up.
                const std::string time = fmt::format("{:02}:{:02}:{:02}", (n * 7) % 24, (n * 13) % 60, (n * 17) % 61);
                ++n;
                // The day is padded with a space here and with a zero in the next form, which
                // differ only for days below 10.
                texts.push_back(fmt::format("{:>2}-{}-{} {} {}", day, months[month], year, time, zone));
                texts.push_back(fmt::format("{:02}-{}-{} {} {}", day, months[month], year, time, zone));
                texts.push_back(fmt::format("Tue, {} {} {} {} {}", day, months[month], year, time, zone));
                texts.push_back(fmt::format("{} {} {} {} {} (PDT)", day, months[month], year, time, zone));
            }
        }
    }
    // Forms the direct reading leaves to the general one.
    const std::string others[] = {
        "17-Jul-96 02:44:25 -0700",      "Wed, 17 Jul 1996 02:23 -0700",  "17 Jul 1996 02:23:25 PDT",
        "17 Jul 1996 02:23:25",          "17 July 1996 02:23:25 +0000",   "Wed,17 Jul 1996 02:23:25 +0000",
        "32 Jul 1996 02:23:25 +0000",    "0 Jul 1996 02:23:25 +0000",     "17 Jul 1899 02:23:25 +0000",
        "17 Jul 2200 02:23:25 +0000",    "17 Jul 1996 99:99:99 +0000",    "17-Jul 1996 02:23:25 +0000",
        "17 Jul 1996 02:23:25 +0000 x",  "17 Jul 1996 02:23:25 +0000 (a(b))", "Xyz, 17 Jul 1996 02:23:25 +0000",
        "UTC, 17 Jul 1996 02:23:25 +0000", "",                            "yesterday",
        "1-Jan-1970 00:00:00 +0000 ()",  "\t17 Jul 1996 02:23:25 +0000",
    };
    texts.insert(texts.end(), std::begin(others), std::end(others));
    for (const std::string& text : texts) EXPECT_EQ(IMAPDate::parse(text), MailDate::parse(text)) << text;

    EXPECT_EQ(IMAPDate::parse("17-Jul-1996 02:44:25 -0700"), MailDate::parse("Wed, 17 Jul 1996 09:44:25 +0000"));
}
