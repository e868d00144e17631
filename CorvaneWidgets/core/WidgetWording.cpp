/*
 * Words counts and message dates with ICU. Both ways of creating the object build one set of
 * formatters for a locale and time zone, which the const methods then reuse. A formatter that
 * could not be created stays null, and the methods fall back to plain digits, an empty text or the
 * day and month.
 */
#include "core/WidgetWording.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <utility>

#include "Support/IcuInstant.h"
#include "Support/WallCalendar.h"

namespace corvane {

// Defined here so that the header needs no ICU types. Any of the pointers may be null after
// construction, so each use has to check.
struct WidgetWording::Formatters {
    icu::Locale locale;
    std::unique_ptr<icu::Calendar> calendar;
    std::unique_ptr<icu::NumberFormat> number;
    std::unique_ptr<icu::DateFormat> time;
    std::unique_ptr<icu::DateFormat> weekday;
    std::unique_ptr<icu::DateFormat> dayMonth;

    Formatters(icu::Locale chosen, icu::TimeZone* zone) : locale(std::move(chosen)) {
        UErrorCode status = U_ZERO_ERROR;
        // ICU takes ownership of the zone even when the call fails, so the fallback below cannot
        // use it again and clones the shared GMT zone instead.
        calendar.reset(icu::Calendar::createInstance(zone, locale, status));
        if (U_FAILURE(status) || !calendar) {
            status = U_ZERO_ERROR;
            calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
        }
        // ICU calls do nothing when handed a status that already holds a failure, so an earlier
        // error must be cleared first.
        status = U_ZERO_ERROR;
        number.reset(icu::NumberFormat::createInstance(locale, status));
        if (number) number->setGroupingUsed(true);
        time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
        weekday = skeleton(u"EEE");
        dayMonth = skeleton(u"dMMM");
        // The printed times have to use the calendar's zone, GMT fallback included, or a message
        // could be judged to be on one day and shown with the time of another zone.
        for (icu::DateFormat* format : {time.get(), weekday.get(), dayMonth.get()}) {
            if (format && calendar) format->setTimeZone(calendar->getTimeZone());
        }
    }

    // The locale's own pattern for the fields of `fields`, in its order.
    std::unique_ptr<icu::DateFormat> skeleton(const char16_t* fields) const {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status)) return nullptr;
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(fields), status);
        if (U_FAILURE(status)) return nullptr;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) return nullptr;
        return format;
    }

    static std::string format(const icu::DateFormat* format, Date date) {
        if (!format) return {};
        icu::UnicodeString out;
        format->format(IcuInstant::from(date).millis, out);
        std::string text;
        out.toUTF8String(text);
        return text;
    }
};

// These are defaulted here, where Formatters is complete, because unique_ptr needs the full type
// to delete it.
WidgetWording::WidgetWording() = default;
WidgetWording::~WidgetWording() = default;
WidgetWording::WidgetWording(WidgetWording&&) noexcept = default;
WidgetWording& WidgetWording::operator=(WidgetWording&&) noexcept = default;

WidgetWording WidgetWording::forUser(std::string_view locale) {
    const std::string localeName(locale);
    WidgetWording wording;
    // An empty locale name selects ICU's default locale.
    wording.formatters_ = std::make_unique<Formatters>(
        localeName.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(localeName.c_str()),
        icu::TimeZone::createDefault());
    return wording;
}

WidgetWording::WidgetWording(std::string_view locale, std::string_view timeZone) {
    const std::string localeName(locale);
    formatters_ = std::make_unique<Formatters>(
        icu::Locale::createCanonical(localeName.c_str()),
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(),
                                                                                     static_cast<int32_t>(timeZone.size())))));
}

std::string WidgetWording::count(std::int64_t value) const {
    if (!formatters_->number) return std::to_string(value);
    icu::UnicodeString out;
    formatters_->number->format(static_cast<int64_t>(value), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string WidgetWording::unread(std::int64_t value) const { return count(value) + " unread"; }

std::string WidgetWording::dateText(Date date, Date now, Date drawingTime) const {
    const Formatters& f = *formatters_;
    if (!f.calendar) return Formatters::format(f.dayMonth.get(), date);
    WallCalendar wall(*f.calendar);
    // This test comes first and uses the entry's date. With an entry from Monday 23:50 drawn on
    // Tuesday at 00:10, a message from Monday 09:00 still shows its time, not "Yesterday".
    if (wall.isSameDay(date, now)) return Formatters::format(f.time.get(), date);

    const auto day = wall.dayNumber(date);
    const auto today = wall.dayNumber(drawingTime);
    if (day && today && *day == *today - 1) return "Yesterday";

    // Whole days from the date to now, counted on the calendar (negative for a later date).
    UErrorCode status = U_ZERO_ERROR;
    // fieldDifference() moves the calendar it is called on, so the count runs on a clone and the
    // shared calendar keeps its state.
    const std::unique_ptr<icu::Calendar> counter(f.calendar->clone());
    counter->setTime(IcuInstant::from(date).millis, status);
    // Only full days count: from Monday 10:00 to the next Monday 09:00 is 6, which gives the
    // weekday, and an hour later it is 7, which gives day and month. A failed count also ends in
    // day and month.
    const int32_t days = U_SUCCESS(status) ? counter->fieldDifference(IcuInstant::from(now).millis, UCAL_DATE, status) : 0;
    if (U_SUCCESS(status) && days < 7) return Formatters::format(f.weekday.get(), date);
    return Formatters::format(f.dayMonth.get(), date);
}

}  // namespace corvane
