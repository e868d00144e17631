#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Organize/ProfileBook.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;
using testing::calendarIn;

MailProfile quietProfile(std::vector<Uuid> accounts, std::optional<QuietHours> hours, bool enabled = true) {
    MailProfile made;
    made.id = Uuid::random();
    made.name = "P";
    made.accountIDs = std::move(accounts);
    made.notificationsEnabled = enabled;
    made.quietHours = hours;
    return made;
}

std::string formatted(const std::optional<Date>& date) { return date ? iso8601::format(*date) : "none"; }

TEST(ProfileBookQuiet, GateAcrossProfiles) {
    const auto berlin = calendarIn("Europe/Berlin");
    const Uuid lone = Uuid::random(), shared = Uuid::random(), off = Uuid::random();
    ProfileBook book;
    // Night hours in one profile, office hours in the other: the shared account may notify
    // whenever one of the two is awake.
    book.profiles = {quietProfile({shared, off}, QuietHours(1320, 420, false)),
                     quietProfile({shared}, QuietHours(540, 1020, false)),
                     quietProfile({off}, std::nullopt, false)};
    const struct {
        const char* moment;
        bool shared;
        bool off;
    } cases[] = {
        {"2026-06-10T23:30:00+02:00", true, false},  // night quiet, office awake
        {"2026-06-10T12:00:00+02:00", true, true},   // night profile awake
        {"2026-06-11T06:59:00+02:00", true, false},
        {"2026-06-11T07:00:00+02:00", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(book.allowsNotifications(lone, at(c.moment), *berlin)) << c.moment;  // in no profile
        EXPECT_EQ(book.allowsNotifications(shared, at(c.moment), *berlin), c.shared) << c.moment;
        EXPECT_EQ(book.allowsNotifications(off, at(c.moment), *berlin), c.off) << c.moment;
    }
    // Both of the shared account's profiles quiet at once.
    book.profiles[1].quietHours = QuietHours(1200, 0, false);
    EXPECT_FALSE(book.allowsNotifications(shared, at("2026-06-10T23:30:00+02:00"), *berlin));
    // An account whose only profile is switched off never notifies.
    ProfileBook single;
    single.profiles = {quietProfile({lone}, std::nullopt, false)};
    EXPECT_FALSE(single.allowsNotifications(lone, at("2026-06-10T12:00:00+02:00"), *berlin));
}

TEST(ProfileBookQuiet, QuietUntilAndItsExpiry) {
    const auto berlin = calendarIn("Europe/Berlin");
    const Uuid account = Uuid::random();
    ProfileBook book;
    book.profiles = {quietProfile({account}, std::nullopt)};
    book.setQuietUntil(Uuid::random(), at("2026-06-10T10:00:00+02:00"));  // names nothing
    EXPECT_FALSE(book.profiles[0].quietUntil);
    book.setQuietUntil(book.profiles[0].id, at("2026-06-10T10:00:00+02:00"));
    EXPECT_FALSE(book.allowsNotifications(account, at("2026-06-10T09:59:00+02:00"), *berlin));
    EXPECT_TRUE(book.allowsNotifications(account, at("2026-06-10T10:00:00+02:00"), *berlin));
    EXPECT_EQ(formatted(book.nextQuietUntil(at("2026-06-10T09:00:00+02:00"))), "2026-06-10T08:00:00Z");
    EXPECT_FALSE(book.nextQuietUntil(at("2026-06-10T10:00:00+02:00")));
    EXPECT_FALSE(book.clearExpiredQuiet(at("2026-06-10T09:59:59+02:00")));
    EXPECT_TRUE(book.clearExpiredQuiet(at("2026-06-10T10:00:00+02:00")));
    EXPECT_FALSE(book.clearExpiredQuiet(at("2026-06-10T10:00:00+02:00")));
    EXPECT_FALSE(book.profiles[0].quietUntil);
    book.setQuietUntil(book.profiles[0].id, std::nullopt);
    EXPECT_FALSE(book.profiles[0].quietUntil);
}

TEST(ProfileBookQuiet, NextChangePerProfileAcrossMidnightAndClockChanges) {
    const auto berlin = calendarIn("Europe/Berlin");
    const auto newYork = calendarIn("America/New_York");
    const QuietHours night(1320, 420, false);
    const QuietHours nightAndWeekend(1320, 420, true);
    const QuietHours small(150, 360, false);  // 02:30-06:00, inside Berlin's changing hour
    const struct {
        const char* name;
        const icu::Calendar* calendar;
        std::vector<std::optional<QuietHours>> hours;
        const char* after;
        const char* expected;
    } cases[] = {
        {"before the window",
         berlin.get(),
         {night},
         "2026-06-10T21:00:00+02:00",
         "2026-06-10T22:00:00+02:00"},
        {"inside, past midnight next",
         berlin.get(),
         {night},
         "2026-06-10T23:00:00+02:00",
         "2026-06-11T07:00:00+02:00"},
        {"weekend adds midnight",
         berlin.get(),
         {nightAndWeekend},
         "2026-06-10T23:00:00+02:00",
         "2026-06-11T00:00:00+02:00"},
        {"earliest of two profiles",
         berlin.get(),
         {night, QuietHours(1290, 1300, false)},
         "2026-06-10T21:00:00+02:00",
         "2026-06-10T21:30:00+02:00"},
        {"skipped start: first time after the gap",
         berlin.get(),
         {small},
         "2026-03-29T00:30:00+01:00",
         "2026-03-29T03:00:00+02:00"},
        {"repeated start: the first of the two",
         berlin.get(),
         {small},
         "2026-10-25T01:00:00+02:00",
         "2026-10-25T02:30:00+02:00"},
        {"New York spring: seven hours later on the clock's 07:00",
         newYork.get(),
         {night},
         "2026-03-07T23:00:00-05:00",
         "2026-03-08T07:00:00-04:00"},
        {"New York autumn", newYork.get(), {night}, "2026-10-31T23:00:00-04:00", "2026-11-01T07:00:00-05:00"},
        {"no profiles with hours", berlin.get(), {std::nullopt}, "2026-06-10T21:00:00+02:00", nullptr},
    };
    for (const auto& c : cases) {
        ProfileBook book;
        for (const auto& hours : c.hours) book.profiles.push_back(quietProfile({}, hours));
        const auto next = book.nextQuietChange(at(c.after), *c.calendar);
        EXPECT_EQ(formatted(next), c.expected ? iso8601::format(at(c.expected)) : "none") << c.name;
    }

    // A profile switched off contributes only its quiet-until.
    ProfileBook book;
    EXPECT_FALSE(book.nextQuietChange(at("2026-06-10T10:00:00+02:00"), *berlin));
    book.profiles = {quietProfile({}, night, false)};
    EXPECT_FALSE(book.nextQuietChange(at("2026-06-10T10:00:00+02:00"), *berlin));
    book.profiles[0].quietUntil = at("2026-06-10T10:30:00+02:00");
    EXPECT_EQ(formatted(book.nextQuietChange(at("2026-06-10T10:00:00+02:00"), *berlin)),
              "2026-06-10T08:30:00Z");
}

}  // namespace
}  // namespace corvane
