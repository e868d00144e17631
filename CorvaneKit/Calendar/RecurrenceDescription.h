#pragma once
// An RRULE as one short English sentence for the invitation card ("Every 2 weeks on Monday and
// Thursday, until 31 Dec 2025"). Only FREQ, INTERVAL, BYDAY, COUNT and UNTIL are described; the
// wording is fixed English whatever the user's language.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane::ICalendar {

// "Repeats" for a rule without a daily, weekly, monthly or yearly FREQ. `calendar` supplies the
// zone in which an UNTIL without "Z" is read.
std::string recurrenceDescription(std::string_view rule, const icu::Calendar& calendar);

// One BYDAY item in words: "Monday", "the second Tuesday", "the last Friday", "the 6th Monday";
// an unknown day code stands for itself.
std::string weekdayPhrase(std::string_view item, const std::map<std::string, std::string, std::less<>>& dayNames);

// "", "a", "a and b", "a, b and c".
std::string listPhrase(const std::vector<std::string>& phrases);

}  // namespace corvane::ICalendar
