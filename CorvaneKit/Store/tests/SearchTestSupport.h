#pragma once
// Shared by the search-language tests: calendars in a fixed zone and instants written in ISO 8601.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <string_view>

#include "Support/Date.h"

namespace corvane::testing {

inline std::unique_ptr<icu::Calendar> gregorianIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(zone),
                                                             icu::Locale::getRoot(), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// "2026-11-01T23:00:00Z" (or with an offset) as a Date; fails the test when it does not parse.
inline Date at(std::string_view iso) {
    const auto date = iso8601::parse(iso);
    EXPECT_TRUE(date.has_value()) << iso;
    return date.value_or(Date{});
}

}  // namespace corvane::testing
