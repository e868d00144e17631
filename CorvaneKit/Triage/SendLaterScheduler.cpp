#include "Triage/SendLaterScheduler.h"

#include <fmt/format.h>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdint>

#include "Support/IcuInstant.h"
#include "Support/WorkingCalendar.h"

namespace corvane {

namespace {

// A working copy of the caller's calendar with the wall-time policies of the send times.
class Work {
public:
    explicit Work(const icu::Calendar& calendar) : calendar_(workingCalendar(calendar)) {}

    std::optional<int32_t> field(Date at, UCalendarDateFields which) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(IcuInstant::from(at).millis, status);
        const int32_t value = calendar_->get(which, status);
        if (U_FAILURE(status)) return std::nullopt;
        return value;
    }

    // hour:00:00 on the day that holds `day`.
    std::optional<Date> atHour(Date day, int32_t hour) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(IcuInstant::from(day).millis, status);
        calendar_->set(UCAL_HOUR_OF_DAY, hour);
        calendar_->set(UCAL_MINUTE, 0);
        calendar_->set(UCAL_SECOND, 0);
        calendar_->set(UCAL_MILLISECOND, 0);
        const UDate result = calendar_->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        return IcuInstant::dateFromWholeMillis(result);
    }

    std::optional<Date> startOfDay(Date at) { return atHour(at, 0); }

    std::optional<Date> addingDays(Date from, int32_t days) {
        if (!calendar_) return std::nullopt;
        const IcuInstant instant = IcuInstant::from(from);
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(instant.millis, status);
        calendar_->add(UCAL_DATE, days, status);
        const UDate result = calendar_->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        const auto whole = IcuInstant::dateFromWholeMillis(result);
        if (!whole) return std::nullopt;
        return *whole + std::chrono::duration_cast<Date::duration>(instant.rest);
    }

    // The local day number: equal for instants on one calendar day, consecutive for next days.
    std::optional<int32_t> dayNumber(Date at) { return field(at, UCAL_JULIAN_DAY); }

    bool sameDay(Date a, Date b) {
        const auto dayA = dayNumber(a);
        const auto dayB = dayNumber(b);
        return dayA && dayB && *dayA == *dayB;
    }

private:
    std::unique_ptr<icu::Calendar> calendar_;
};

// hour:00:00 on the day `days` after the one that holds `now`.
std::optional<Date> hourOfDayAfter(Work& work, Date now, int32_t days, int32_t hour) {
    const auto today = work.startOfDay(now);
    if (!today) return std::nullopt;
    const auto day = work.addingDays(*today, days);
    if (!day) return std::nullopt;
    return work.atHour(*day, hour);
}

std::optional<Date> addingOneHour(Date date) {
    Date::rep sum = 0;
    const auto hour = std::chrono::duration_cast<Date::duration>(std::chrono::hours(1)).count();
    if (__builtin_add_overflow(date.time_since_epoch().count(), hour, &sum)) return std::nullopt;
    return Date(Date::duration(sum));
}

// The calendar's short (abbreviated) name of a month (0-based) or weekday (1 = Sunday).
std::string shortName(const icu::Calendar& calendar, bool month, int32_t index) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = calendar.getLocale(ULOC_VALID_LOCALE, status);
    if (U_FAILURE(status)) locale = icu::Locale::getRoot();
    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, calendar.getType(), status);
    if (U_FAILURE(status)) return {};
    int32_t count = 0;
    const icu::UnicodeString* names = month ? symbols.getShortMonths(count) : symbols.getShortWeekdays(count);
    if (names == nullptr || index < 0 || index >= count) return {};
    std::string text;
    names[index].toUTF8String(text);
    return text;
}

}  // namespace

SendLaterScheduler::SendLaterScheduler(const icu::Calendar& calendar, std::function<Date()> now)
    : now(std::move(now)), calendar_(calendar.clone()) {}

std::optional<Date> SendLaterScheduler::date(const SendLaterOption& option) const {
    if (!calendar_ || !now) return std::nullopt;
    const Date current = now();
    Work work(*calendar_);

    if (const auto* custom = std::get_if<SendLaterOption::Custom>(&option.value)) {
        if (custom->date > current) return custom->date;
        return std::nullopt;
    }
    if (std::holds_alternative<SendLaterOption::InOneHour>(option.value)) return addingOneHour(current);
    if (std::holds_alternative<SendLaterOption::TomorrowMorning>(option.value))
        return hourOfDayAfter(work, current, 1, 9);
    if (std::holds_alternative<SendLaterOption::TomorrowAfternoon>(option.value))
        return hourOfDayAfter(work, current, 1, 13);

    // Monday morning; weekdays run 1 = Sunday to 7 = Saturday.
    const auto weekday = work.field(current, UCAL_DAY_OF_WEEK);
    if (!weekday) return std::nullopt;
    int32_t ahead = ((9 - *weekday) % 7 + 7) % 7;
    if (ahead == 0) ahead = 7;
    if (ahead == 1) return std::nullopt;  // a Sunday: tomorrow morning is that Monday
    return hourOfDayAfter(work, current, ahead, 9);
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
    Work work(*calendar_);
    const auto hour = work.field(t, UCAL_HOUR_OF_DAY);
    const auto minute = work.field(t, UCAL_MINUTE);
    const std::string time = fmt::format("{}:{:02}", hour.value_or(0), minute.value_or(0));

    const Date current = now ? now() : t;
    if (work.sameDay(t, current)) return "Today " + time;
    if (const auto tomorrow = work.addingDays(current, 1); tomorrow && work.sameDay(t, *tomorrow))
        return "Tomorrow " + time;

    std::optional<int32_t> days;
    const auto startNow = work.startOfDay(current);
    const auto startThen = work.startOfDay(t);
    if (startNow && startThen) {
        const auto dayNow = work.dayNumber(*startNow);
        const auto dayThen = work.dayNumber(*startThen);
        if (dayNow && dayThen) days = *dayThen - *dayNow;
    }
    if (!days || *days > 6) {
        const auto day = work.field(t, UCAL_DATE);
        const auto month = work.field(t, UCAL_MONTH);
        return fmt::format("{} {} {}", day.value_or(0), shortName(*calendar_, true, month.value_or(0)), time);
    }
    const auto weekday = work.field(t, UCAL_DAY_OF_WEEK);
    return shortName(*calendar_, false, weekday.value_or(0)) + " " + time;
}

}  // namespace corvane
