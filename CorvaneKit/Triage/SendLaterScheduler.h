#pragma once
// The moments of the send-later choices and the short captions of send times ("Today 9:00 AM",
// "Tomorrow 1:00 PM", "Fri 9:00 AM", "Mar 3 9:00 AM" in the United States; "Today 09:00" and
// "3 Mar 09:00" in Britain), in a caller's calendar (time zone and locale) and clock. Every operation reads the clock itself; nothing here reads the system clock or the
// user's calendar, and nothing fails: what the calendar cannot compute gives no date.
//
// Wall times that a daylight-saving change skips give the first time after the gap; wall times it
// repeats give the first of the two.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unicode/uversion.h>

#include "Support/Date.h"
#include "Triage/SendLaterOption.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class SendLaterScheduler {
public:
    // Keeps a copy of `calendar`; `now` is the clock.
    SendLaterScheduler(const icu::Calendar& calendar, std::function<Date()> now);

    const icu::Calendar& calendar() const { return *calendar_; }

    std::function<Date()> now;

    // In 1 hour: now + 3600 s. Tomorrow morning/afternoon: 9:00/13:00 on the next day. Monday
    // morning: 9:00 on the next Monday after today (a week on, on a Monday); none on a Sunday,
    // when tomorrow morning already is that Monday. Custom: its time when after now.
    std::optional<Date> date(const SendLaterOption& option) const;
    // The four fixed options in order, each with its date; those without one left out.
    std::vector<std::pair<SendLaterOption, Date>> choices() const;
    // "Today ", "Tomorrow ", the short weekday within 6 days (days past included), else the day
    // and short month, each followed by the time: the calendar locale's short forms, as every
    // other time and date the app shows.
    std::string label(Date t) const;

private:
    // Shared by copies; never changed.
    std::shared_ptr<const icu::Calendar> calendar_;
};

}  // namespace corvane
