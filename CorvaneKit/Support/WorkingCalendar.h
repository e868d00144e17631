#pragma once
// A copy of the caller's calendar for date arithmetic on wall times: lenient fields, a repeated
// wall time (the autumn hour) read as its first occurrence, a skipped one (the spring gap) as the
// first valid time after it. The caller's calendar is never changed.
#include <memory>

#include <unicode/calendar.h>

namespace corvane {

// nullptr when ICU cannot copy the calendar.
std::unique_ptr<icu::Calendar> workingCalendar(const icu::Calendar& calendar);

}  // namespace corvane
