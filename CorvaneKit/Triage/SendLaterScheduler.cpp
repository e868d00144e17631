#include "Triage/SendLaterScheduler.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdint>

#include "Support/IcuInstant.h"
#include "Support/ShortTime.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {

// The calendar's locale by name: the captions take the one form the app's every time and date
// takes, in the calendar's locale and zone.
std::string localeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = calendar.getLocale(ULOC_VALID_LOCALE, status);
    return U_FAILURE(status) ? std::string() : std::string(locale.getName());
}

}  // namespace

SendLaterScheduler::SendLaterScheduler(const icu::Calendar& calendar, std::function<Date()> now)
    : now(std::move(now)), calendar_(calendar.clone()) {}

std::optional<Date> SendLaterScheduler::date(const SendLaterOption& option) const {
    if (!calendar_ || !now) return std::nullopt;
    const Date current = now();
    WallCalendar work(*calendar_);

    if (const auto* custom = std::get_if<SendLaterOption::Custom>(&option.value)) {
        if (custom->date > current) return custom->date;
        return std::nullopt;
    }
    if (std::holds_alternative<SendLaterOption::InOneHour>(option.value)) return checkedAdding(current, std::chrono::hours(1));
    if (std::holds_alternative<SendLaterOption::TomorrowMorning>(option.value))
        return work.hourOfDayAfter(current, 1, 9);
    if (std::holds_alternative<SendLaterOption::TomorrowAfternoon>(option.value))
        return work.hourOfDayAfter(current, 1, 13);

    // Monday morning; weekdays run 1 = Sunday to 7 = Saturday.
    const auto weekday = work.field(current, UCAL_DAY_OF_WEEK);
    if (!weekday) return std::nullopt;
    int32_t ahead = ((9 - *weekday) % 7 + 7) % 7;
    if (ahead == 0) ahead = 7;
    if (ahead == 1) return std::nullopt;  // a Sunday: tomorrow morning is that Monday
    return work.hourOfDayAfter(current, ahead, 9);
}

std::vector<std::pair<SendLaterOption, Date>> SendLaterScheduler::choices() const {
    std::vector<std::pair<SendLaterOption, Date>> choices;
    for (SendLaterOption option : {SendLaterOption::inOneHour(), SendLaterOption::tomorrowMorning(),
                                   SendLaterOption::tomorrowAfternoon(), SendLaterOption::mondayMorning()})
        if (const auto moment = date(option)) choices.emplace_back(std::move(option), *moment);
    return choices;
}

std::string SendLaterScheduler::label(Date t) const {
    if (!calendar_) return {};
    WallCalendar work(*calendar_);
    const auto locale = localeOf(*calendar_);
    const auto& zone = calendar_->getTimeZone();
    const std::string time = shortTime(t, locale, zone);

    const Date current = now ? now() : t;
    if (work.isSameDay(t, current)) return "Today " + time;
    if (const auto tomorrow = work.addingDays(current, 1); tomorrow && work.isSameDay(t, *tomorrow))
        return "Tomorrow " + time;

    std::optional<int32_t> days;
    const auto startNow = work.startOfDay(current);
    const auto startThen = work.startOfDay(t);
    if (startNow && startThen) {
        const auto dayNow = work.dayNumber(*startNow);
        const auto dayThen = work.dayNumber(*startThen);
        if (dayNow && dayThen) days = *dayThen - *dayNow;
    }
    if (!days || *days > 6) return localDate(t, "MMMd", locale, zone) + " " + time;
    return localDate(t, "EEE", locale, zone) + " " + time;
}

}  // namespace corvane
