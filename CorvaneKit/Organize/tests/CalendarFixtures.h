#pragma once
// Calendars and moments for the tests of quiet times.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <string_view>

#include "Support/Date.h"

namespace corvane::testing {

// A Gregorian calendar in `zone` with the region's weekend (Saturday and Sunday for both).
inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone, const char* locale = "en_US") {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(zone), icu::Locale(locale), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// "2026-06-09T09:10:00+02:00" as a Date.
inline Date at(std::string_view iso) {
    const auto date = iso8601::parse(iso);
    EXPECT_TRUE(date.has_value()) << iso;
    return date.value_or(Date{});
}

}  // namespace corvane::testing
