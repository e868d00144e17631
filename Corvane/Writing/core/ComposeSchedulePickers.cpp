#include "Writing/core/ComposeSchedulePickers.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kit/core/DescribeWhen.h"
#include "Support/WallCalendar.h"
#include "Triage/SendLaterScheduler.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

namespace {

WhenParser composeWhenParser(const ComposeSchedulePickers::Calendar& calendar) {
    return WhenParser(calendar.calendar, calendar.locale, calendar.now, 9, 9, 14, 20);
}

const char* sendLaterPresetSymbol(const SendLaterOption& option) {
    if (std::holds_alternative<SendLaterOption::InOneHour>(option.value)) return "clock";
    if (std::holds_alternative<SendLaterOption::TomorrowMorning>(option.value)) return "sunrise";
    if (std::holds_alternative<SendLaterOption::TomorrowAfternoon>(option.value)) return "sun.max";
    return "calendar";
}

}  // namespace

WhenPicker ComposeSchedulePickers::sendLater(ComposeView& view, const Calendar& calendar,
                                             std::function<void()> picked) {
    const SendLaterScheduler scheduler(calendar.calendar, calendar.now);
    std::vector<WhenPreset> presets;
    for (const auto& [option, date] : scheduler.choices())
        presets.push_back(
            {std::string(option.title()), sendLaterPresetSymbol(option), date, scheduler.label(date)});
    const Date now = calendar.now();
    WhenPicker::Options options;
    // A time less than a minute ahead would be gone before the person has let go of the button.
    options.earliest = now + std::chrono::seconds(60);
    options.initial = view.sendAt;
    options.onPick = [&view, picked = std::move(picked)](Date date) {
        view.sendAt = date;
        view.showSendLater = false;
        picked();
    };
    return WhenPicker(composeWhenParser(calendar), std::move(presets), "Schedule", std::move(options));
}

WhenPicker ComposeSchedulePickers::reminder(ComposeView& view, const Calendar& calendar,
                                            std::function<void()> picked) {
    const Date now = calendar.now();
    WallCalendar wall(calendar.calendar);
    std::vector<WhenPreset> presets;
    for (const FollowUpPreset preset : FollowUpPreset::allCases())
        if (const auto date = wall.addingDays(now, preset.rawValue()))
            presets.push_back(reminderPreset(preset, *date, calendar));
    WhenPicker::Options options;
    if (view.followUpDays) options.initial = wall.addingDays(now, *view.followUpDays);
    // The picker outlives the caller's calendar: it counts and words in copies of its own.
    const std::shared_ptr<const icu::Calendar> counting(calendar.calendar.clone());
    const auto clock = calendar.now;
    options.describe = [counting, clock, locale = calendar.locale](Date date) {
        const int days = reminderDays(date, clock(), *counting);
        return describeWhen(date, clock(), *counting, locale) +
               (days == 1 ? " \u00B7 1 day" : " \u00B7 " + std::to_string(days) + " days");
    };
    options.onPick = [&view, counting, clock, picked = std::move(picked)](Date date) {
        view.followUpDays = reminderDays(date, clock(), *counting);
        view.showReminder = false;
        picked();
    };
    return WhenPicker(composeWhenParser(calendar), std::move(presets), "Remind", std::move(options));
}

int ComposeSchedulePickers::reminderDays(Date until, Date now, const icu::Calendar& calendar) {
    WallCalendar wall(calendar);
    const auto today = wall.dayNumber(now);
    const auto day = wall.dayNumber(until);
    if (!today || !day || *day - *today < 2) return 1;
    return *day - *today;
}

WhenPreset ComposeSchedulePickers::reminderPreset(FollowUpPreset preset, Date date,
                                                  const Calendar& calendar) {
    return {"In " + std::string(preset.title()), "bell", date,
            formattedMoment(date, "EEEdMMM", calendar.calendar, calendar.locale)};
}

}  // namespace corvane
