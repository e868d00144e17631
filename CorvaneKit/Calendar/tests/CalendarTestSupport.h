#pragma once
// Shared by the calendar tests: a Gregorian calendar in a fixed zone, instants written in
// ISO 8601, and the fixture files.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane::testing {

inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(zone),
                                                             icu::Locale::getRoot(), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

inline Date at(std::string_view iso) {
    const auto date = iso8601::parse(iso);
    EXPECT_TRUE(date.has_value()) << iso;
    return date.value_or(Date{});
}

inline std::string fixture(std::string_view name) {
    std::ifstream in(std::string(CORVANE_CALENDAR_FIXTURES) + "/" + std::string(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace corvane::testing
