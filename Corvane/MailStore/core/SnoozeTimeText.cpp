#include "MailStore/core/SnoozeTimeText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "Support/LocalCalendar.h"

namespace corvane {

namespace {

UDate udate(Date date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

std::optional<UDate> startOfDay(icu::Calendar& calendar, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(udate(date), status);
    for (const auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) calendar.set(field, 0);
    const UDate start = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return start;
}

}  // namespace

std::string snoozeTimeText(Date moment, Date now) {
    auto calendar = localCalendar();
    std::optional<double> days;
    if (calendar) {
        const auto from = startOfDay(*calendar, now);
        const auto to = startOfDay(*calendar, moment);
        // Rounded: a day with a daylight-saving change is an hour longer or shorter.
        if (from && to) days = std::round((*to - *from) / 86'400'000.0);
    }
    const icu::Locale locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    const icu::UnicodeString skeleton = days && *days < 6 ? "EEEjmm" : "MMMdjmm";
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    if (calendar) format.setTimeZone(calendar->getTimeZone());
    icu::UnicodeString text;
    format.format(udate(moment), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace corvane
