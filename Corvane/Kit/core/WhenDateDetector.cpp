/*
 * Tries a fixed list of the locale's formats on the trimmed text and turns the first that covers
 * it into a moment. Each try parses into a cleared clone of the calendar, while a second clone
 * holds now; only the fields the matched pattern stands for are copied from the first to the
 * second. The order of the list therefore decides between competing readings.
 */
#include "Kit/core/WhenDateDetector.h"

#include <array>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

#include "Support/IcuInstant.h"
#include "Support/Text.h"

namespace corvane {

namespace {

enum class DetectedParts { dateAndTime, date, time };

// `parts` picks the ICU factory and later the fields to copy; a style that `parts` leaves out is
// kNone and isn't used.
struct DetectorPattern {
    icu::DateFormat::EStyle date;
    icu::DateFormat::EStyle time;
    DetectedParts parts;
};

// Fuller forms first: a date and time reads before the date alone would stop at the time.
constexpr std::array<DetectorPattern, 14> detectorPatterns{{
    {icu::DateFormat::kFull, icu::DateFormat::kShort, DetectedParts::dateAndTime},
    {icu::DateFormat::kLong, icu::DateFormat::kShort, DetectedParts::dateAndTime},
    {icu::DateFormat::kMedium, icu::DateFormat::kShort, DetectedParts::dateAndTime},
    {icu::DateFormat::kShort, icu::DateFormat::kShort, DetectedParts::dateAndTime},
    {icu::DateFormat::kLong, icu::DateFormat::kMedium, DetectedParts::dateAndTime},
    {icu::DateFormat::kMedium, icu::DateFormat::kMedium, DetectedParts::dateAndTime},
    {icu::DateFormat::kShort, icu::DateFormat::kMedium, DetectedParts::dateAndTime},
    {icu::DateFormat::kFull, icu::DateFormat::kNone, DetectedParts::date},
    {icu::DateFormat::kLong, icu::DateFormat::kNone, DetectedParts::date},
    {icu::DateFormat::kMedium, icu::DateFormat::kNone, DetectedParts::date},
    {icu::DateFormat::kShort, icu::DateFormat::kNone, DetectedParts::date},
    {icu::DateFormat::kNone, icu::DateFormat::kShort, DetectedParts::time},
    {icu::DateFormat::kNone, icu::DateFormat::kMedium, DetectedParts::time},
    {icu::DateFormat::kNone, icu::DateFormat::kLong, DetectedParts::time},
}};

std::unique_ptr<icu::DateFormat> detectorFormat(const DetectorPattern& pattern, const icu::Locale& locale) {
    switch (pattern.parts) {
        case DetectedParts::dateAndTime:
            return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(pattern.date, pattern.time, locale));
        case DetectedParts::date:
            return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(pattern.date, locale));
        case DetectedParts::time:
            return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(pattern.time, locale));
    }
    return nullptr;
}

}  // namespace

std::optional<Date> WhenDateDetector::detect(std::string_view text, const icu::Calendar& calendar,
                                             const icu::Locale& locale, Date now, int defaultHour) {
    const std::string trimmed(text::trimWhitespaceAndNewlines(text));
    const auto typed = icu::UnicodeString::fromUTF8(trimmed);
    // Counted in code points, so a character outside the basic plane counts once here but as two
    // in length() below.
    if (typed.countChar32() < 3) return std::nullopt;
    for (const auto& pattern : detectorPatterns) {
        auto format = detectorFormat(pattern, locale);
        // A format that can't be made costs only its own pattern; the rest are still tried.
        if (!format) continue;
        format->setLenient(true);
        std::unique_ptr<icu::Calendar> read(calendar.clone());
        if (!read) return std::nullopt;
        // Without this the clone would keep its earlier fields, and those the text doesn't mention
        // would pass for parsed ones.
        read->clear();
        icu::ParsePosition position(0);
        format->parse(typed, *read, position);
        // The whole text, or all of it but one character, in UTF-16 units.
        if (position.getErrorIndex() >= 0 || position.getIndex() < typed.length() - 1) continue;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> result(calendar.clone());
        result->setTime(IcuInstant::from(now).millis, status);
        // A time alone skips this and keeps now's day, so "9:00" read at 15:00 gives a moment
        // already past; the caller has to judge that.
        if (pattern.parts != DetectedParts::time) {
            // Year, month and day go in before the calendar recomputes, so with now on 31 January
            // a typed 12 February isn't upset by the 31.
            result->set(read->get(UCAL_YEAR, status), read->get(UCAL_MONTH, status), read->get(UCAL_DATE, status));
            if (pattern.parts == DetectedParts::date) {
                result->set(UCAL_HOUR_OF_DAY, defaultHour);
                result->set(UCAL_MINUTE, 0);
            }
        }
        if (pattern.parts != DetectedParts::date) {
            result->set(UCAL_HOUR_OF_DAY, read->get(UCAL_HOUR_OF_DAY, status));
            result->set(UCAL_MINUTE, read->get(UCAL_MINUTE, status));
        }
        // Seconds are dropped even when the pattern read them: 15:30:45 becomes 15:30:00.
        result->set(UCAL_SECOND, 0);
        result->set(UCAL_MILLISECOND, 0);
        const UDate millis = result->getTime(status);
        // ICU calls do nothing once `status` holds a failure, so this one check covers the calls
        // above that take it.
        if (U_FAILURE(status)) continue;
        return IcuInstant::dateFromWholeMillis(millis);
    }
    return std::nullopt;
}

}  // namespace corvane
