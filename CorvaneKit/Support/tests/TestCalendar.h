#pragma once
// Calendars in a named time zone and instants written in ISO 8601, for tests of anything that
// reads the wall clock.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <string_view>

#include "Support/Date.h"

namespace corvane::testing {

// A Gregorian calendar in `zone` (which it adopts); the locale sets the week's first day and
// the weekend.
inline std::unique_ptr<icu::Calendar> calendarIn(icu::TimeZone* zone,
                                                 const icu::Locale& locale = icu::Locale::getRoot()) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, locale, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// The same in a zone named by its identifier ("Europe/Berlin").
inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone,
                                                 const icu::Locale& locale = icu::Locale::getRoot()) {
    return calendarIn(icu::TimeZone::createTimeZone(zone), locale);
}

// "2026-11-01T23:00:00Z" (or with an offset) as a Date; fails the test when it does not parse.
inline Date at(std::string_view iso) {
    const auto date = iso8601::parse(iso);
    EXPECT_TRUE(date.has_value()) << iso;
    return date.value_or(Date{});
}

}  // namespace corvane::testing
