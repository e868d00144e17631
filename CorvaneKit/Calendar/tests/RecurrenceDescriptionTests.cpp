#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Calendar/RecurrenceDescription.h"
#include "CalendarTestSupport.h"

namespace corvane {
namespace {

TEST(RecurrenceDescription, Sentences) {
    // Far west of UTC: an UNTIL in UTC still shows its own date.
    const auto honolulu = testing::calendarIn("Pacific/Honolulu");
    struct Case {
        const char* rule;
        const char* sentence;
    };
    const std::vector<Case> cases{
        {"FREQ=DAILY", "Every day"},
        {"FREQ=DAILY;INTERVAL=3", "Every 3 days"},
        {"FREQ=DAILY;INTERVAL=0", "Every day"},
        {"FREQ=DAILY;INTERVAL=x", "Every day"},
        {"FREQ=WEEKLY;BYDAY=MO,WE", "Every week on Monday and Wednesday"},
        {"FREQ=WEEKLY;BYDAY=FR,TH,WE,TU,MO,MO", "Every weekday"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=FR,TH,WE,TU,MO,MO",
         "Every 2 weeks on Friday, Thursday, Wednesday, Tuesday, Monday and Monday"},
        {"FREQ=WEEKLY;BYDAY=FR,TH,WE,TU,MO,MO,SA",
         "Every week on Friday, Thursday, Wednesday, Tuesday, Monday, Monday and Saturday"},
        {"FREQ=MONTHLY;BYDAY=2TU;COUNT=6", "Every month on the second Tuesday, 6 times"},
        {"FREQ=MONTHLY;BYDAY=-1FR", "Every month on the last Friday"},
        {"FREQ=MONTHLY;BYDAY=6MO,-2FR", "Every month on the 6th Monday and the -2th Friday"},
        {"FREQ=MONTHLY;BYMONTHDAY=15", "Every month"},
        {"FREQ=YEARLY;UNTIL=20251231T235959Z", "Every year, until 31 Dec 2025"},
        {"FREQ=YEARLY;UNTIL=20250704", "Every year, until 4 Jul 2025"},
        {"FREQ=DAILY;COUNT=1", "Every day, 1 times"},
        {"FREQ=DAILY;COUNT=5;UNTIL=20251231T235959Z", "Every day, 5 times"},
        {"FREQ=DAILY;COUNT=abc;UNTIL=20251231T235959Z", "Every day, until 31 Dec 2025"},
        {"FREQ=DAILY;UNTIL=garbage", "Every day"},
        {"freq=weekly;byday=sa", "Every week on Saturday"},
        {"FREQ=WEEKLY;BYDAY=XX", "Every week on XX"},
        {"FREQ=WEEKLY; INTERVAL=2", "Every week"},
        {"FREQ=HOURLY", "Repeats"},
        {"INTERVAL=2", "Repeats"},
        {"", "Repeats"},
    };
    for (const auto& c : cases) EXPECT_EQ(ICalendar::recurrenceDescription(c.rule, *honolulu), c.sentence) << c.rule;
}

TEST(RecurrenceDescription, ListPhrase) {
    EXPECT_EQ(ICalendar::listPhrase({}), "");
    EXPECT_EQ(ICalendar::listPhrase({"a"}), "a");
    EXPECT_EQ(ICalendar::listPhrase({"a", "b"}), "a and b");
    EXPECT_EQ(ICalendar::listPhrase({"a", "b", "c"}), "a, b and c");
}

}  // namespace
}  // namespace corvane
