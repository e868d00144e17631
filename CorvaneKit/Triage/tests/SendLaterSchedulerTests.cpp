#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/tests/TestCalendar.h"
#include "Triage/SendLaterScheduler.h"

namespace corvane {
namespace {

using testing::at;

std::unique_ptr<icu::Calendar> calendarIn(icu::TimeZone* zone) {
    return testing::calendarIn(zone, icu::Locale("en_GB"));
}

SendLaterScheduler berlin(Date now) {
    return SendLaterScheduler(*calendarIn(icu::TimeZone::createTimeZone("Europe/Berlin")),
                              [now] { return now; });
}

// A zone whose clocks go forward at 09:00 on 15 March (09:00 to 10:00 is skipped) and back at
// 10:00 summer time on 15 October (09:00 to 10:00 happens twice).
SendLaterScheduler changingAtNine(Date now) {
    UErrorCode status = U_ZERO_ERROR;
    auto* zone = new icu::SimpleTimeZone(0, "Test/Nine", UCAL_MARCH, 15, 0, 9 * 3600000, UCAL_OCTOBER, 15, 0,
                                         10 * 3600000, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return SendLaterScheduler(*calendarIn(zone), [now] { return now; });
}

std::optional<Date> dateOf(const SendLaterScheduler& scheduler, const SendLaterOption& option) {
    return scheduler.date(option);
}

TEST(SendLaterScheduler, FixedChoicesAcrossWeekAndMonthEndsAndClockChanges) {
    struct Case {
        const char* what;
        SendLaterScheduler scheduler;
        std::vector<std::pair<SendLaterOption, Date>> choices;
    };
    const auto hour = SendLaterOption::inOneHour();
    const auto morning = SendLaterOption::tomorrowMorning();
    const auto afternoon = SendLaterOption::tomorrowAfternoon();
    const auto monday = SendLaterOption::mondayMorning();
    const Case cases[] = {
        {"Saturday at a month's end",
         berlin(at("2026-01-31T10:00:00+01:00")),
         {{hour, at("2026-01-31T11:00:00+01:00")},
          {morning, at("2026-02-01T09:00:00+01:00")},
          {afternoon, at("2026-02-01T13:00:00+01:00")},
          {monday, at("2026-02-02T09:00:00+01:00")}}},
        {"Sunday evening: no Monday choice",
         berlin(at("2026-02-01T20:00:00+01:00")),
         {{hour, at("2026-02-01T21:00:00+01:00")},
          {morning, at("2026-02-02T09:00:00+01:00")},
          {afternoon, at("2026-02-02T13:00:00+01:00")}}},
        {"Monday before nine: the Monday after",
         berlin(at("2026-02-02T08:00:00+01:00")),
         {{hour, at("2026-02-02T09:00:00+01:00")},
          {morning, at("2026-02-03T09:00:00+01:00")},
          {afternoon, at("2026-02-03T13:00:00+01:00")},
          {monday, at("2026-02-09T09:00:00+01:00")}}},
        {"late on the year's last day",
         berlin(at("2026-12-31T23:30:00+01:00")),
         {{hour, at("2027-01-01T00:30:00+01:00")},
          {morning, at("2027-01-01T09:00:00+01:00")},
          {afternoon, at("2027-01-01T13:00:00+01:00")},
          {monday, at("2027-01-04T09:00:00+01:00")}}},
        {"Saturday before summer time",
         berlin(at("2026-03-28T10:00:00+01:00")),
         {{hour, at("2026-03-28T11:00:00+01:00")},
          {morning, at("2026-03-29T09:00:00+02:00")},
          {afternoon, at("2026-03-29T13:00:00+02:00")},
          {monday, at("2026-03-30T09:00:00+02:00")}}},
        {"an hour through the night of the change, a Sunday",
         berlin(at("2026-03-29T01:30:00+01:00")),
         {{hour, at("2026-03-29T03:30:00+02:00")},
          {morning, at("2026-03-30T09:00:00+02:00")},
          {afternoon, at("2026-03-30T13:00:00+02:00")}}},
        {"nine o'clock skipped: the first time after the gap",
         changingAtNine(at("2026-03-14T12:00:00Z")),
         {{hour, at("2026-03-14T13:00:00Z")},
          {morning, at("2026-03-15T10:00:00+01:00")},
          {afternoon, at("2026-03-15T13:00:00+01:00")},
          {monday, at("2026-03-16T09:00:00+01:00")}}},
        {"nine o'clock twice: the first",
         changingAtNine(at("2026-10-14T12:00:00+01:00")),
         {{hour, at("2026-10-14T13:00:00+01:00")},
          {morning, at("2026-10-15T09:00:00+01:00")},
          {afternoon, at("2026-10-15T13:00:00Z")},
          {monday, at("2026-10-19T09:00:00Z")}}},
    };
    for (const Case& c : cases) {
        const auto choices = c.scheduler.choices();
        ASSERT_EQ(choices.size(), c.choices.size()) << c.what;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(choices[i].first, c.choices[i].first) << c.what << " #" << i;
            EXPECT_EQ(iso8601::format(choices[i].second), iso8601::format(c.choices[i].second))
                << c.what << " #" << i;
        }
    }
    EXPECT_FALSE(dateOf(berlin(at("2026-02-01T20:00:00+01:00")), SendLaterOption::mondayMorning()));
}

TEST(SendLaterScheduler, PickedTimeMustLieAfterNow) {
    const Date now = at("2026-06-10T12:00:00+02:00");
    const SendLaterScheduler scheduler = berlin(now);
    EXPECT_FALSE(scheduler.date(SendLaterOption::custom(now)));
    EXPECT_FALSE(scheduler.date(SendLaterOption::custom(now - std::chrono::seconds(1))));
    EXPECT_EQ(scheduler.date(SendLaterOption::custom(now + std::chrono::seconds(1))),
              now + std::chrono::seconds(1));
    EXPECT_EQ(SendLaterOption::custom(now).title(), "Pick a Time\u2026");
    EXPECT_EQ(SendLaterOption::inOneHour().title(), "In 1 Hour");
}

TEST(SendLaterScheduler, EveryOperationReadsTheClockItself) {
    int reads = 0;
    const SendLaterScheduler scheduler(*calendarIn(icu::TimeZone::createTimeZone("Europe/Berlin")), [&reads] {
        ++reads;
        return at("2026-06-10T12:00:00+02:00");
    });
    EXPECT_EQ(scheduler.choices().size(), 4U);
    EXPECT_EQ(reads, 4);
}

// The captions read the calendar locale's own times and dates, as the rest of the app shows them:
// British 24-hour times with two-digit hours, American times of day and month-first dates.
TEST(SendLaterScheduler, LabelsFromAWednesdayNoon) {
    const SendLaterScheduler scheduler = berlin(at("2026-06-10T12:00:00+02:00"));
    struct Case {
        const char* time;
        const char* label;
        const char* american;
    };
    const Case cases[] = {
        {"2026-06-10T18:45:00+02:00", "Today 18:45", "Today 6:45 PM"},
        {"2026-06-10T00:05:00+02:00", "Today 00:05", "Today 12:05 AM"},
        {"2026-06-11T09:00:00+02:00", "Tomorrow 09:00", "Tomorrow 9:00 AM"},
        {"2026-06-16T09:00:00+02:00", "Tue 09:00", "Tue 9:00 AM"},       // six days on
        {"2026-06-17T09:00:00+02:00", "17 Jun 09:00", "Jun 17 9:00 AM"},  // seven days on
        {"2026-06-09T09:00:00+02:00", "Tue 09:00", "Tue 9:00 AM"},       // yesterday
        {"2026-07-01T13:30:00+02:00", "1 Jul 13:30", "Jul 1 1:30 PM"},
        {"2026-06-10T22:30:00Z", "Tomorrow 00:30", "Tomorrow 12:30 AM"},  // the calendar's zone decides the day
    };
    const SendLaterScheduler american(
        *testing::calendarIn(icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale("en_US")),
        [] { return at("2026-06-10T12:00:00+02:00"); });
    // ICU puts a narrow no-break space before the day period; either space reads the same.
    auto plain = [](std::string text) {
        for (std::size_t found; (found = text.find("\u202F")) != std::string::npos;) text.replace(found, 3, " ");
        return text;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scheduler.label(at(c.time)), c.label) << c.time;
        EXPECT_EQ(plain(american.label(at(c.time))), c.american) << c.time;
    }

    const SendLaterScheduler late = berlin(at("2026-12-31T23:30:00+01:00"));
    EXPECT_EQ(late.label(*late.date(SendLaterOption::inOneHour())), "Tomorrow 00:30");
}

}  // namespace
}  // namespace corvane
