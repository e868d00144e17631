#include <gtest/gtest.h>

#include <string>

#include "Organize/QuietHours.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;
using testing::calendarIn;

// 2026-06-10 is a Wednesday, 2026-06-13 a Saturday.
TEST(QuietHours, ContainsWithinTheDayAcrossMidnightAndOnWeekends) {
    const auto berlin = calendarIn("Europe/Berlin");
    const struct {
        QuietHours hours;
        const char* moment;
        bool quiet;
    } cases[] = {
        {{1320, 420, false}, "2026-06-10T23:30:00+02:00", true},
        {{1320, 420, false}, "2026-06-10T22:00:00+02:00", true},  // start included
        {{1320, 420, false}, "2026-06-11T06:59:00+02:00", true},
        {{1320, 420, false}, "2026-06-11T07:00:00+02:00", false},  // end excluded
        {{1320, 420, false}, "2026-06-10T21:59:00+02:00", false},
        {{1320, 420, false}, "2026-06-10T12:00:00+02:00", false},
        {{540, 1020, false}, "2026-06-10T09:00:00+02:00", true},
        {{540, 1020, false}, "2026-06-10T16:59:00+02:00", true},
        {{540, 1020, false}, "2026-06-10T17:00:00+02:00", false},
        {{540, 1020, false}, "2026-06-10T08:59:00+02:00", false},
        // The same instant is 23:30 in Berlin but 17:30 in New York: the calendar's zone decides.
        {{1320, 420, false}, "2026-06-10T21:30:00Z", true},
        {{0, 0, false}, "2026-06-10T00:00:00+02:00", false},  // equal ends: never on a weekday
        {{0, 0, true}, "2026-06-10T12:00:00+02:00", false},
        {{0, 0, true}, "2026-06-13T12:00:00+02:00", true},  // the whole weekend
        {{0, 0, true}, "2026-06-14T23:59:00+02:00", true},
        {{0, 0, true}, "2026-06-15T00:00:00+02:00", false},  // Monday begins at midnight
        {{1320, 420, true}, "2026-06-13T12:00:00+02:00", true},
        // A stored start outside the day matches no minute as a start.
        {{1500, 420, false}, "2026-06-10T23:59:00+02:00", false},
        {{1500, 420, false}, "2026-06-10T06:00:00+02:00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hours.contains(at(c.moment), *berlin), c.quiet)
            << c.hours.summary() << " at " << c.moment;
    EXPECT_FALSE(
        QuietHours(1320, 420, false).contains(at("2026-06-10T21:30:00Z"), *calendarIn("America/New_York")));

    // The weekend is the calendar's region's: Friday and Saturday in Israel.
    const auto israel = calendarIn("Asia/Jerusalem", icu::Locale("he_IL"));
    const QuietHours weekend(0, 0, true);
    EXPECT_TRUE(weekend.contains(at("2026-06-12T12:00:00+03:00"), *israel));   // Friday
    EXPECT_FALSE(weekend.contains(at("2026-06-14T12:00:00+03:00"), *israel));  // Sunday
}

// The wall clock jumps: Berlin skips 02:00-03:00 on 2026-03-29 and repeats 02:00-03:00 on
// 2026-10-25; New York skips 02:00-03:00 on 2026-03-08 and repeats 01:00-02:00 on 2026-11-01.
TEST(QuietHours, ContainsReadsTheWallClockAcrossDaylightSavingChanges) {
    const auto berlin = calendarIn("Europe/Berlin");
    const auto newYork = calendarIn("America/New_York");
    const QuietHours lateNight(1320, 150, false);                               // 22:00-02:30
    EXPECT_TRUE(lateNight.contains(at("2026-10-25T02:29:00+02:00"), *berlin));  // first 02:29
    EXPECT_TRUE(lateNight.contains(at("2026-10-25T02:29:00+01:00"), *berlin));  // the repeated one
    EXPECT_FALSE(lateNight.contains(at("2026-10-25T02:30:00+01:00"), *berlin));
    EXPECT_FALSE(lateNight.contains(at("2026-03-29T03:00:00+02:00"), *berlin));  // right after the gap
    const QuietHours early(60, 180, false);                                      // 01:00-03:00
    EXPECT_TRUE(early.contains(at("2026-03-08T01:59:00-05:00"), *newYork));
    EXPECT_FALSE(early.contains(at("2026-03-08T03:00:00-04:00"), *newYork));  // one minute later
    EXPECT_TRUE(early.contains(at("2026-11-01T01:30:00-04:00"), *newYork));
    EXPECT_TRUE(early.contains(at("2026-11-01T01:30:00-05:00"), *newYork));
}

TEST(QuietHours, ConstructorWrapsMinutesIntoTheDay) {
    const QuietHours wrapped(-1, 1440, true);
    EXPECT_EQ(wrapped.start, 1439);
    EXPECT_EQ(wrapped.end, 0);
    EXPECT_TRUE(wrapped.allWeekend);
    EXPECT_EQ(QuietHours(-60, 1500, false), (QuietHours(1380, 60, false)));
}

TEST(QuietHours, SummaryAndJson) {
    EXPECT_EQ(QuietHours(1320, 420, true).summary(), "22:00\u201307:00, weekends");
    EXPECT_EQ(QuietHours(0, 480, false).summary(), "00:00\u201308:00");

    const auto coded = encodeJson(QuietHours(1320, 420, true));
    ASSERT_TRUE(coded);
    EXPECT_EQ(*coded, R"({"allWeekend":true,"end":420,"start":1320})");
    const auto stored = decodeJson<QuietHours>(R"({"start":1500,"end":420,"allWeekend":false})");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->start, 1500);  // taken as stored
    for (const char* broken : {R"({"start":1,"end":2})", R"({"start":1,"end":null,"allWeekend":false})",
                               R"({"start":"1","end":2,"allWeekend":false})"})
        EXPECT_FALSE(decodeJson<QuietHours>(broken)) << broken;
}

}  // namespace
}  // namespace corvane
