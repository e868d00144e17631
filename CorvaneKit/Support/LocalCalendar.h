#pragma once
// The calendar of the user's time zone and locale, for the day and hour questions of notices and
// rules.
#include <memory>

#include <unicode/calendar.h>

namespace corvane {

// nullptr when ICU cannot make one.
std::unique_ptr<icu::Calendar> localCalendar();

}  // namespace corvane
