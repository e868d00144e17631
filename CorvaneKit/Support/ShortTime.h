#pragma once
// The time of day in the locale's short style ("2:05 PM" in the United States, "14:05" in Britain
// or Germany), in the local time zone: the one form every time of day the app shows takes (the
// list, the reader, the Outbox's notes), so no two places disagree on the hour cycle. The locale
// is the one the person chose for times: LC_ALL, else LC_TIME, else LANG.
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane {

std::string shortTime(Date date);
// With the locale ("en_GB", "de_DE.UTF-8") and time zone ("Europe/Berlin") given.
std::string shortTime(Date date, std::string_view localeID, std::string_view timeZoneID);
// The ICU locale name of the environment's time locale ("en_GB" from "en_GB.UTF-8"); empty for
// none, "C" or "POSIX", where ICU's default stands.
std::string timeLocaleID();

}  // namespace corvane
