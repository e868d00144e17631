#pragma once
// The wake-up moments of the snooze options, in a caller's calendar and clock: "Later Today" (the
// first full hour at least laterTodayHours ahead, while it is still before the evening),
// "Tonight", "Tomorrow Morning", "Next Week" (the next Monday's morning) and a picked date.
// A plain value: nothing here reads the system clock or the user's calendar, and nothing fails;
// an option that makes no sense now, or that the calendar cannot compute, gives no moment.
//
// Wall times that a daylight-saving change skips give the first time after the gap; wall times it
// repeats give the first of the two.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unicode/uversion.h>

#include "MessageList/SnoozeChoice.h"
#include "MessageList/SnoozeOption.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class SnoozeScheduler {
public:
    // Keeps a copy of `calendar` (its time zone and arithmetic); `now` is the clock.
    SnoozeScheduler(const icu::Calendar& calendar, std::function<Date()> now, int morningHour,
                    int eveningHour, int laterTodayHours);

    const icu::Calendar& calendar() const { return *calendar_; }

    std::function<Date()> now;
    int morningHour;      // of "Tomorrow Morning" and "Next Week" (0 to 23; others give none)
    int eveningHour;      // of "Tonight" and the end of "Later Today" (0 to 23)
    int laterTodayHours;  // hours added for "Later Today"

    // The option's wake-up moment at the clock's current time; nullopt when it cannot be offered.
    std::optional<Date> date(const SnoozeOption& option) const;
    // Later Today, Tonight, Tomorrow Morning and Next Week, in that order, each with its moment;
    // the ones without a moment are left out. Never the custom option.
    std::vector<SnoozeChoice> choices() const;
    // Where the date picker starts: Tomorrow Morning, or the clock's time plus 86400 seconds when
    // the calendar cannot compute it.
    Date defaultCustomDate() const;
    // `t` when it is on a full hour of the calendar; otherwise the start of the next calendar
    // hour. nullopt only past the clock's range.
    std::optional<Date> fullHour(Date t) const;

private:
    // Shared by copies; never changed, so a copy of a scheduler costs no calendar clone.
    std::shared_ptr<const icu::Calendar> calendar_;
};

}  // namespace corvane
