#pragma once
// A moment in a few words with its time: "Today, 9:00 AM", "Tomorrow, 1:00 PM", else the
// abbreviated weekday, day and month (and the year when it is not this year's), ", " and the
// time ("Mon, Dec 21, 9:00 AM"), in a calendar's zone and a locale's order and words. The words
// never say whether the moment lies before or after now.
#include <string>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

std::string describeWhen(Date moment, Date now, const icu::Calendar& calendar, const icu::Locale& locale);
// The moment in the locale's best pattern for an ICU skeleton ("EEEdMMM": "Mon, Dec 21"), in the
// calendar's time zone; empty when ICU can't make the pattern.
std::string formattedMoment(Date moment, const char* skeleton, const icu::Calendar& calendar,
                            const icu::Locale& locale);
// In the user's calendar and the locale of their time format (timeLocale()).
std::string describeWhen(Date moment, Date now);

}  // namespace corvane
