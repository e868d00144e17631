#pragma once
// The time of day in the locale's short style ("2:05 PM" in the United States, "14:05" in Britain
// or Germany), in the local time zone: the one form every time of day the app shows takes (the
// list, the reader, the Outbox's notes), so no two places disagree on the hour cycle. The locale
// is the one the person chose for times: LC_ALL, else LC_TIME, else LANG.
#include <string>
#include <string_view>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Locale;
class TimeZone;
U_NAMESPACE_END

namespace corvane {

std::string shortTime(Date date);
// With the locale ("en_GB", "de_DE.UTF-8") and time zone ("Europe/Berlin") given.
std::string shortTime(Date date, std::string_view localeID, std::string_view timeZoneID);
// A date in the locale's own form of an ICU skeleton, in the same locale and zone as the times:
// "MMMd" is "Jun 12" in the United States and "12 Jun" in Britain, "EEE" the short weekday,
// "yMMMd" the day with its year. The one form every shown date takes.
std::string localDate(Date date, std::string_view skeleton);
std::string localDate(Date date, std::string_view skeleton, std::string_view localeID, std::string_view timeZoneID);
// In a calendar's own zone, which may have no name of its own.
std::string shortTime(Date date, std::string_view localeID, const icu::TimeZone& zone);
std::string localDate(Date date, std::string_view skeleton, std::string_view localeID, const icu::TimeZone& zone);
// The locale's numeric short date ("12/28/26" in the United States, "28/12/2026" in Britain).
std::string numericDate(Date date);
std::string numericDate(Date date, std::string_view localeID, std::string_view timeZoneID);
// The ICU locale name of the environment's time locale ("en_GB" from "en_GB.UTF-8"); empty for
// none, "C" or "POSIX", where ICU's default stands.
std::string timeLocaleID();
// The locale of the person's time and date format: timeLocaleID()'s, else ICU's default (which
// follows the language, not LC_TIME). Every time and date shown is formatted in it, and every
// calendar whose locale words a date is made in it.
icu::Locale timeLocale();

}  // namespace corvane
