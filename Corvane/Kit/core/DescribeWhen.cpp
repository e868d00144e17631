/*
 * Puts a moment into words through ICU. Each public function first settles on a pattern, from a
 * skeleton or from the locale's short time style, and formattedWith() then renders it in the
 * calendar's time zone. ICU failures never throw here: they give an empty string, or the time
 * alone when just the date pattern fails.
 */
#include "Kit/core/DescribeWhen.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <chrono>
#include <memory>

#include "Support/LocalCalendar.h"
#include "Support/ShortTime.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {

// ICU counts time in milliseconds since the epoch, held in a double; anything finer is dropped.
UDate describeWhenUDate(Date date) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

std::string formattedWith(const icu::UnicodeString& pattern, Date moment, const icu::Calendar& calendar,
                          const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    // A new formatter starts in the process's default zone, so without this the text could
    // disagree with the day worked out from `calendar`.
    format.setTimeZone(calendar.getTimeZone());
    icu::UnicodeString text;
    format.format(describeWhenUDate(moment), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string formattedMoment(Date moment, const char* skeleton, const icu::Calendar& calendar,
                            const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The minute keeps the skeleton's width: ICU's best pattern for "mm" alone is "m", which
    // would show 8:05 as "8 : 5" in the steppers.
    const icu::UnicodeString pattern =
        generator->getBestPattern(skeleton, UDATPG_MATCH_MINUTE_FIELD_LENGTH, status);
    if (U_FAILURE(status)) return {};
    return formattedWith(pattern, moment, calendar, locale);
}

std::string describeWhen(Date moment, Date now, const icu::Calendar& calendar, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The locale's short time style: its own hour cycle, hour and minute.
    const auto timePattern = [&] {
        // Only SimpleDateFormat can give its pattern back. If ICU made no formatter, or one of
        // another class, the pattern stays empty and the "jmm" skeleton is used instead, where "j"
        // stands for the locale's preferred hour cycle.
        std::unique_ptr<icu::DateFormat> shortTime(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
        icu::UnicodeString pattern;
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortTime.get())) simple->toPattern(pattern);
        return pattern.isEmpty() ? generator->getBestPattern("jmm", status) : pattern;
    }();
    const std::string time = formattedWith(timePattern, moment, calendar, locale);
    WallCalendar wall(calendar);
    // The day words are tried before the year is compared, so on Dec 31 a moment on Jan 1 reads
    // "Tomorrow", while Jan 2 gets its date with the year. Yesterday has no word of its own and
    // shows as a date.
    if (wall.isSameDay(moment, now)) return "Today, " + time;
    if (const auto tomorrow = wall.addingDays(now, 1); tomorrow && wall.isSameDay(moment, *tomorrow))
        return "Tomorrow, " + time;
    const bool otherYear = wall.year(moment) != wall.year(now);
    const icu::UnicodeString datePattern =
        generator->getBestPattern(otherYear ? "EEEdMMMy" : "EEEdMMM", status);
    // The time is already formatted by now, so it is still returned without a date.
    if (U_FAILURE(status)) return time;
    return formattedWith(datePattern, moment, calendar, locale) + ", " + time;
}

std::string describeWhen(Date moment, Date now) {
    const auto calendar = localCalendar();
    if (!calendar) return {};
    return describeWhen(moment, now, *calendar, timeLocale());
}

}  // namespace corvane
