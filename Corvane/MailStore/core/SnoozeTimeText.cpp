/*
 * Formats a moment with ICU: the whole days ahead pick a skeleton, the locale turns it into a
 * pattern, and the user's calendar sets the time zone. If ICU fails, the text is empty.
 */
#include "MailStore/core/SnoozeTimeText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "Support/LocalCalendar.h"
#include "Support/ShortTime.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {

UDate udate(Date date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

std::string snoozeTimeText(Date moment, Date now) {
    auto calendar = localCalendar();
    // Whole days between the two instants in the user's calendar: 5 days and 23 hours ahead is
    // still the weekday form, whatever the dates.
    std::optional<std::int64_t> days;
    if (calendar) days = WallCalendar(*calendar).wholeDays(now, moment);
    const icu::Locale locale = timeLocale();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The j stands for the locale's own hour cycle, 12 or 24 hours. Without a calendar the day
    // count is unknown and the date form is used.
    const icu::UnicodeString skeleton = days && *days < 6 ? "EEEjmm" : "MMMdjmm";
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // ICU calls return at once when status already holds a failure, so this check covers
    // getBestPattern() too.
    if (U_FAILURE(status)) return {};
    if (calendar) format.setTimeZone(calendar->getTimeZone());
    icu::UnicodeString text;
    format.format(udate(moment), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace corvane
