// The list's short dates count days back in calendar days, so a clock change in between moves no
// message into another form; the reader's dates count them by the same rule.
#include "Kit/qt/ListDateText.h"

#include <gtest/gtest.h>

#include "Support/ShortTime.h"
#include "Support/tests/TestCalendar.h"
#include "Support/tests/TimeSettings.h"

namespace corvane {
namespace {

using testing::at;

// Berlin moved its clocks on Sunday 29 March 2026: the week before Monday the 30th, 10:00, is
// 6 days and 23 hours long.
TEST(ListDateText, DaysBackAreCalendarDaysAcrossAClockChange) {
    const testing::TimeSettings berlin("Europe/Berlin", "en_GB.UTF-8", "en_GB.UTF-8");
    const auto now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(at("2026-03-30T10:00:00+02:00").time_since_epoch()).count());
    const struct {
        const char* date;
        const char* skeleton;  // the form expected; none: "Yesterday"; "" the time
    } cases[] = {
        {"2026-03-23T10:00:00+01:00", "MMMd"},  // a week ago today: no longer a weekday
        {"2026-03-23T10:30:00+01:00", "EEEE"},  // not yet a whole week
        {"2026-03-24T09:00:00+01:00", "EEEE"},
        {"2026-03-28T23:50:00+01:00", "EEEE"},  // two dates back, one whole day: never "Yesterday"
        {"2026-03-29T23:59:00+02:00", nullptr},
        {"2026-03-30T00:00:00+02:00", ""},
        {"2026-04-02T09:00:00+02:00", "EEEE"},  // ahead of now
        {"2025-03-30T10:00:00+02:00", "numeric"},
    };
    for (const auto& c : cases) {
        const Date date = at(c.date);
        const auto [shown, expected] = testing::onFreshThread([&] {
            const std::string skeleton = c.skeleton ? c.skeleton : "";
            const std::string want = !c.skeleton      ? "Yesterday"
                                     : skeleton.empty() ? shortTime(date)
                                     : skeleton == "numeric" ? numericDate(date)
                                                             : localDate(date, skeleton);
            return std::pair{ListDateText::text(date, now).toStdString(), want};
        });
        EXPECT_EQ(shown, expected) << c.date;
    }
}

}  // namespace
}  // namespace corvane
