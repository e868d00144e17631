#pragma once
// The copy of the caller's calendar that wall-time arithmetic runs on: lenient fields, a repeated
// wall time (the autumn hour) read as its first occurrence, a skipped one (the spring gap) as the
// first valid time after it. The caller's calendar is never changed. WallCalendar
// (Support/WallCalendar.h) asks its questions of such a copy; use it, and this only where the ICU
// calendar itself is needed.
#include <memory>

#include <unicode/calendar.h>

namespace corvane {

// nullptr when ICU cannot copy the calendar.
std::unique_ptr<icu::Calendar> lenientCalendarCopy(const icu::Calendar& calendar);

}  // namespace corvane
