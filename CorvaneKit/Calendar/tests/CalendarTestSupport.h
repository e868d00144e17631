#pragma once
// Shared by the calendar tests: the fixture files, and (from TestCalendar.h) calendars in a fixed
// zone and instants written in ISO 8601.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "Support/tests/TestCalendar.h"

namespace corvane::testing {

inline std::string fixture(std::string_view name) {
    std::ifstream in(std::string(CORVANE_CALENDAR_FIXTURES) + "/" + std::string(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace corvane::testing
