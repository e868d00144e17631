#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Calendar/ICalComponent.h"
#include "Calendar/ICalendar.h"
#include "Calendar/VTimeZone.h"

namespace corvane {
namespace {

using P = ICalendar::Parts;

VTimeZone zone(const std::string& children) {
    const auto component = ICalendar::parse("BEGIN:VTIMEZONE\nTZID:Z\n" + children + "END:VTIMEZONE\n");
    EXPECT_TRUE(component);
    return component ? VTimeZone(*component) : VTimeZone();
}

const std::string europe =
    "BEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nTZOFFSETTO:+0200\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\n";

TEST(VTimeZoneOffset, YearlyRules) {
    const VTimeZone pair = zone(europe);
    ASSERT_EQ(pair.observances.size(), 2u);
    struct Case {
        P local;
        int offset;
    };
    for (const Case& c : std::vector<Case>{{{2024, 7, 1, 10, 0, 0}, 7200},
                                           {{2024, 1, 15, 10, 0, 0}, 3600},
                                           {{2024, 10, 27, 2, 59, 0}, 7200},
                                           {{2024, 10, 27, 3, 0, 0}, 3600},
                                           {{2024, 3, 31, 1, 59, 59}, 3600},
                                           {{2024, 3, 31, 2, 0, 0}, 7200},
                                           {{1960, 7, 1, 0, 0, 0}, 3600}})
        EXPECT_EQ(pair.offset(c.local), c.offset) << c.local.y << "-" << c.local.mo << "-" << c.local.d;
}

TEST(VTimeZoneOffset, SingleOnsetsAndTies) {
    const VTimeZone single = zone(
        "BEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETTO:-0500\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:20070311T020000\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n");
    EXPECT_EQ(single.offset({2007, 3, 11, 1, 59, 0}), -18000);
    EXPECT_EQ(single.offset({2007, 3, 11, 2, 0, 0}), -14400);
    EXPECT_EQ(single.offset({2030, 1, 1, 0, 0, 0}), -14400);
    // Two onsets at one minute: the earlier observance keeps the win.
    const VTimeZone tie = zone(
        "BEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETTO:+0100\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:20000101T000000\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n");
    EXPECT_EQ(tie.offset({2001, 1, 1, 0, 0, 0}), 3600);
    EXPECT_EQ(zone("").offset({2001, 1, 1, 0, 0, 0}), 0);
}

TEST(VTimeZoneObservance, RulesAndOnsets) {
    auto observance = [](const std::string& rule) {
        const VTimeZone z = zone("BEGIN:DAYLIGHT\nDTSTART:20000101T020000\nTZOFFSETTO:+0200\nRRULE:" + rule + "\nEND:DAYLIGHT\n");
        EXPECT_EQ(z.observances.size(), 1u);
        return z.observances.empty() ? VTimeZone::Observance{} : z.observances.front();
    };
    struct Case {
        const char* rule;
        int year;
        std::optional<P> onset;
    };
    const std::vector<Case> cases{
        {"BYMONTH=3;BYDAY=SU", 2024, P{2024, 3, 3, 2, 0, 0}},
        {"BYMONTH=3;BYDAY=1SU", 2024, P{2024, 3, 3, 2, 0, 0}},
        {"BYMONTH=3;BYDAY=2SU", 2024, P{2024, 3, 10, 2, 0, 0}},
        {"BYMONTH=3;BYDAY=-1SU", 2024, P{2024, 3, 31, 2, 0, 0}},
        {"BYMONTH=2;BYDAY=5FR", 2024, std::nullopt},  // four Fridays
        {"BYMONTH=3;BYDAY=5FR", 2024, P{2024, 3, 29, 2, 0, 0}},
        {"BYMONTH=3;BYDAY=0SU", 2024, std::nullopt},
        {"BYMONTH=3;BYDAY=2XX", 2024, P{2000, 1, 1, 2, 0, 0}},  // no weekday: single onset
        {"BYMONTH=3,10;BYDAY=SU", 2024, P{2000, 1, 1, 2, 0, 0}},
        {"BYMONTH=99999999999;BYDAY=SU", 2024, std::nullopt},
        {"BYMONTH=3;BYDAY=-9223372036854775808SU", 2024, std::nullopt},
        {"BYMONTH=3;BYDAY=9223372036854775807SU", 2024, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(observance(c.rule).onset(c.year), c.onset) << c.rule;
    EXPECT_EQ(observance("BYMONTH=3").onset(1999), std::nullopt);
}

TEST(VTimeZoneOffset, OffsetTexts) {
    struct Case {
        const char* text;
        std::optional<int> seconds;
    };
    for (const Case& c : std::vector<Case>{{"+0530", 19800},
                                           {"-0800", -28800},
                                           {"+013045", 5445},
                                           {" +0100 ", 3600},
                                           {"+0100x", 3600},
                                           {"0100", std::nullopt},
                                           {"+1", std::nullopt},
                                           {"+ab00", std::nullopt}})
        EXPECT_EQ(ICalendar::utcOffset(c.text), c.seconds) << c.text;
    // An observance whose offset does not read is skipped.
    EXPECT_TRUE(zone("BEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETTO:0100\nEND:STANDARD\n").observances.empty());
}

}  // namespace
}  // namespace corvane
