#pragma once
// The two pickers of a compose window's send options, built afresh each time one opens: "Send
// later" (the send-later choices, or a typed or stepped time at least a minute ahead) and "Remind
// me if there's no reply by…" (in 1 day, 3 days, 1 week, or any date; kept as a count of days). A
// pick writes the window's send time or reminder and closes the picker. Main thread only.
#include <functional>

#include <unicode/uversion.h>

#include "Kit/core/WhenPicker.h"
#include "Support/Date.h"
#include "Triage/FollowUpPreset.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

class ComposeView;

class ComposeSchedulePickers {
public:
    // The calendar and locale the pickers word and count days in, and their clock.
    struct Calendar {
        const icu::Calendar& calendar;
        const icu::Locale& locale;
        std::function<Date()> now;
    };

    // `view` outlives the picker; `picked` runs after a pick has changed it.
    static WhenPicker sendLater(ComposeView& view, const Calendar& calendar, std::function<void()> picked);
    static WhenPicker reminder(ComposeView& view, const Calendar& calendar, std::function<void()> picked);

    // Whole calendar days from the start of today to the start of the day of `until`; at least 1
    // (later today, tomorrow and a passed date all count as one day).
    static int reminderDays(Date until, Date now, const icu::Calendar& calendar);
    // "In 1 day", "In 3 days", "In 1 week", with the bell and the date as "Mon, Dec 21".
    static WhenPreset reminderPreset(FollowUpPreset preset, Date date, const Calendar& calendar);
};

}  // namespace corvane
