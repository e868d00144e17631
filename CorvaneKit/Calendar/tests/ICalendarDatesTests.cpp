/*
 * Checks the date layer below the invitation reader: splitting date text into parts, resolving a
 * property to an instant, durations, zone names, UNTIL values and writing dates back. Most tests
 * are tables of input and expected value, with instants given in UTC through at(). Where a value
 * has no zone of its own, the calendar passed in supplies it, so the tests use Berlin and Tokyo,
 * whose midnights fall on the previous day in UTC and show a zone that was ignored.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Calendar/ICalComponent.h"
#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Calendar/VTimeZone.h"
#include "CalendarTestSupport.h"

namespace corvane {
namespace {

using testing::at;
using testing::calendarIn;

TEST(ICalendarParts, Reading) {
    using P = ICalendar::Parts;
    struct Case {
        const char* text;
        std::optional<P> parts;
    };
    // The month must lie in 1 to 12 and the day in 1 to 31, but the day is not held against the
    // month's length, so 31 February passes. A trailing Z has no effect on the parts.
    const std::vector<Case> cases{
        {"20250311", P{2025, 3, 11, 0, 0, 0}},
        {"20250311T140509Z", P{2025, 3, 11, 14, 5, 9}},
        {"20250311t1405", P{2025, 3, 11, 0, 0, 0}},  // no seconds: midnight
        {"20250231", P{2025, 2, 31, 0, 0, 0}},
        {"2025-03-11", std::nullopt},
        {"20251311", std::nullopt},
        {"20250132", std::nullopt},
        {"2025031", std::nullopt},
        // Digits alone: no field carries a sign.
        {"-9990101", std::nullopt},
        {"+9990101", std::nullopt},
        {"2025+3+1", std::nullopt},
        {"20250311T+1-1+1", P{2025, 3, 11, 0, 0, 0}},  // no time of day: midnight
    };
    for (const auto& c : cases) EXPECT_EQ(P::read(c.text), c.parts) << c.text;
}

TEST(ICalendarResolve, ValueForms) {
    // Plays the user's own calendar. Berlin is one hour ahead of UTC in January and two in July,
    // so a plain date of 15 January begins at 23:00 UTC on the 14th.
    const auto berlin = calendarIn("Europe/Berlin");
    ICalendar::ZoneDefinitions zones;
    // A single observance without a rule, so the offset is five and a half hours all year: 09:00
    // there is 03:30 UTC.
    zones.emplace("Custom Zone", VTimeZone(*ICalendar::parse("BEGIN:VTIMEZONE\nTZID:Custom Zone\nBEGIN:STANDARD\n"
                                                             "DTSTART:19700101T000000\nTZOFFSETTO:+0530\nEND:STANDARD\n"
                                                             "END:VTIMEZONE\n")));
    struct Case {
        const char* line;
        std::optional<ICalendar::Resolved> resolved;
    };
    // Each result holds the instant, the all-day flag and the zone name, if one was found. A
    // trailing Z wins over TZID. An abbreviation such as CET is not looked up, so the time falls
    // back to the user's zone and no name is given. At the edges, 05:00 on the first day of year 0
    // in the custom zone is 23:30 UTC the day before, outside the four-digit years.
    const std::vector<Case> cases{
        {"DTSTART:20250115", ICalendar::Resolved{at("2025-01-14T23:00:00Z"), true, std::nullopt}},
        {"DTSTART;VALUE=DATE-TIME:20250115", ICalendar::Resolved{at("2025-01-14T23:00:00Z"), true, std::nullopt}},
        {"DTSTART;VALUE=date:20250115T120000", ICalendar::Resolved{at("2025-01-14T23:00:00Z"), true, std::nullopt}},
        {"DTSTART:2025-01-15", std::nullopt},
        {"DTSTART;TZID=America/New_York:20250115T090000Z", ICalendar::Resolved{at("2025-01-15T09:00:00Z"), false, std::nullopt}},
        {"DTSTART;TZID=Europe/Berlin:20250115T090000", ICalendar::Resolved{at("2025-01-15T08:00:00Z"), false, "Europe/Berlin"}},
        {"DTSTART;TZID=w. europe standard time:20250115T090000",
         ICalendar::Resolved{at("2025-01-15T08:00:00Z"), false, "Europe/Berlin"}},
        {"DTSTART;TZID=\"Europe/Berlin\":20250115T090000",
         ICalendar::Resolved{at("2025-01-15T08:00:00Z"), false, "Europe/Berlin"}},
        {"DTSTART;TZID=/example.org/2025a/America/New_York:20250115T090000",
         ICalendar::Resolved{at("2025-01-15T14:00:00Z"), false, "America/New_York"}},
        {"DTSTART;TZID=CET:20250115T090000", ICalendar::Resolved{at("2025-01-15T08:00:00Z"), false, std::nullopt}},
        {"DTSTART:20250715T090000", ICalendar::Resolved{at("2025-07-15T07:00:00Z"), false, std::nullopt}},
        {"DTSTART;TZID=Custom Zone:20250115T090000", ICalendar::Resolved{at("2025-01-15T03:30:00Z"), false, "GMT+05:30"}},
        {"DTSTART;TZID=\" Custom Zone\":20250115T090000", ICalendar::Resolved{at("2025-01-15T03:30:00Z"), false, "GMT+05:30"}},
        {"DTSTART:20250115T0900", ICalendar::Resolved{at("2025-01-14T23:00:00Z"), false, std::nullopt}},
        // Berlin's spring gap: 02:30 is read with the offset before the gap; the autumn's repeated
        // 02:30 is its first occurrence.
        {"DTSTART;TZID=Europe/Berlin:20250330T023000", ICalendar::Resolved{at("2025-03-30T01:30:00Z"), false, "Europe/Berlin"}},
        {"DTSTART;TZID=Europe/Berlin:20251026T023000", ICalendar::Resolved{at("2025-10-26T00:30:00Z"), false, "Europe/Berlin"}},
        // The last four-digit year is still a date.
        {"DTSTART:99991231T000000Z", ICalendar::Resolved{at("9999-12-31T00:00:00Z"), false, std::nullopt}},
        // Gregorian before 1582 as well, back to the year 0; an instant whose UTC date leaves the
        // four-digit years cannot be written back and does not read.
        {"DTSTART:15821004T120000Z", ICalendar::Resolved{at("1582-10-04T12:00:00Z"), false, std::nullopt}},
        {"DTSTART:00000101T000000Z", ICalendar::Resolved{at("0000-01-01T00:00:00Z"), false, std::nullopt}},
        {"DTSTART;TZID=Custom Zone:00000101T050000", std::nullopt},
        {"DTSTART;TZID=Europe/Berlin:00000101T000000", std::nullopt},
        {"DTSTART;TZID=America/New_York:99991231T235959", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto property = ICalProperty::fromLine(c.line);
        ASSERT_TRUE(property) << c.line;
        EXPECT_EQ(ICalendar::resolve(*property, zones, *berlin), c.resolved) << c.line;
    }
}

TEST(ICalendarResolve, FixedOffsetZonesAreUsableIds) {
    EXPECT_EQ(ICalendar::fixedOffsetZone(0), "GMT");
    EXPECT_EQ(ICalendar::fixedOffsetZone(-28800), "GMT-08:00");
    // 5445 seconds are 3600 + 1800 + 45, so the seconds show up in the id only when there are
    // some.
    EXPECT_EQ(ICalendar::fixedOffsetZone(5445), "GMT+01:30:45");
    // One second past 18 hours is already too far for a fixed zone.
    EXPECT_EQ(ICalendar::fixedOffsetZone(18 * 3600 + 1), std::nullopt);
    // The ids read back as zones of the same offset.
    EXPECT_EQ(ICalendar::dateValue(at("2025-01-15T23:00:00Z"), "GMT+01:30:45"), "20250116");
    // Eight hours back is 15:00 on the same day, while the case above, at 00:30:45, has passed
    // midnight.
    EXPECT_EQ(ICalendar::dateValue(at("2025-01-15T23:00:00Z"), "GMT-08:00"), "20250115");
}

TEST(ICalendarDuration, Values) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Weeks and days belong before the T, hours, minutes and seconds after it, which is why "P1M"
    // and "P1H" fail. A unit without digits fails as well, but digits without a unit add nothing,
    // so "PT90" is 0. "+P1DT12H" is 86400 + 43200 = 129600.
    const std::vector<Case> cases{
        {"PT1H30M", 5400},   {"P1W", 604800},    {"-PT15M", -900},    {"+P1DT12H", 129600},
        {" pt10s ", 10},     {"P", 0},           {"PT", 0},           {"PT90", 0},
        {"P1M", std::nullopt}, {"P1H", std::nullopt}, {"PT1.5H", std::nullopt}, {"1H", std::nullopt},
        {"PTH", std::nullopt}, {"P1Y", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ICalendar::duration(c.text), c.seconds) << c.text;
}

TEST(ICalendarTZID, CleaningAndSystemZones) {
    EXPECT_EQ(ICalendar::cleanTZID("\" Europe/Berlin \""), "Europe/Berlin");
    // A leading slash marks a prefixed name. The zone at its end is kept with both its pieces when
    // the system knows it; otherwise, as in the next case, only the last piece remains.
    EXPECT_EQ(ICalendar::cleanTZID("/citadel.org/20250101_1/America/New_York"), "America/New_York");
    EXPECT_EQ(ICalendar::cleanTZID("/mozilla.org/20050126_1/Nowhere/Special"), "Special");
    EXPECT_EQ(ICalendar::cleanTZID("/Solo"), "/Solo");
    EXPECT_EQ(ICalendar::timeZoneForTZID("Pacific Standard Time"), "America/Los_Angeles");
    EXPECT_EQ(ICalendar::timeZoneForTZID("UTC"), "UTC");
    EXPECT_EQ(ICalendar::timeZoneForTZID("EST"), std::nullopt);  // abbreviations are never tried
    EXPECT_EQ(ICalendar::timeZoneForTZID("Nowhere/Special"), std::nullopt);
    // The exact count makes an entry lost from or added to the table show up here.
    EXPECT_EQ(ICalendar::windowsZoneNames().size(), 88u);
    // Every identifier of the Windows table is one the system knows.
    for (const auto& [name, identifier] : ICalendar::windowsZoneNames())
        EXPECT_EQ(ICalendar::timeZoneForTZID(name), identifier) << name;
}

TEST(ICalendarUntil, DatesAndUTC) {
    const auto tokyo = calendarIn("Asia/Tokyo");
    // A plain date means midnight in the user's zone, and Tokyo is nine hours ahead, so the
    // instant is 15:00 UTC the day before. The form with a Z ignores that zone.
    EXPECT_EQ(ICalendar::untilDate("20251231", *tokyo), at("2025-12-30T15:00:00Z"));
    EXPECT_EQ(ICalendar::untilDate("20251231T235959Z", *tokyo), at("2025-12-31T23:59:59Z"));
    EXPECT_EQ(ICalendar::untilDate("2025", *tokyo), std::nullopt);
}

TEST(ICalendarWriting, DateForms) {
    EXPECT_EQ(ICalendar::utcDateTime(at("2025-03-09T07:05:03Z")), "20250309T070503Z");
    // The written day is that of the given zone: 23:30 UTC is already 08:30 on the 10th in Tokyo,
    // but still 18:30 on the 9th in Chicago.
    EXPECT_EQ(ICalendar::dateValue(at("2025-03-09T23:30:00Z"), "Asia/Tokyo"), "20250310");
    EXPECT_EQ(ICalendar::dateValue(at("2025-03-09T23:30:00Z"), "America/Chicago"), "20250309");
}

}  // namespace
}  // namespace corvane
