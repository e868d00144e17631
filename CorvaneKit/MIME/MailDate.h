#pragma once
// Date-time values of mail: reading the RFC 5322 form and its real-world variants (including the
// IMAP INTERNALDATE form "17-Jul-1996 02:44:25 -0700"), and writing the RFC 5322 form.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane::MailDate {

// "Sun" to "Sat" and "Jan" to "Dec", as mail and IMAP dates write them.
inline constexpr std::array<std::string_view, 7> weekdayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// 1 to 12 for a month name of exactly three letters in any ASCII case ("jan", "JAN"); 0 for
// anything else.
int monthNumber(std::string_view name);

// Zone names the reader knows, upper-case, with their offsets from UTC in seconds east.
const std::map<std::string, int, std::less<>>& zoneOffsets();

// The offset in seconds east of a numeric zone: "-" (west) or "+" and the four digits' value
// hhmm. None past 18 hours, which no zone reaches: a date with such an offset is no date.
std::optional<std::int64_t> numericZoneOffset(bool west, std::int64_t hhmm);

// The point in time, or nullopt when the text has no usable day, month and year (or the date
// lies outside what Date can hold). A date without a zone is read as UTC.
std::optional<Date> parse(std::string_view text);

// "Tue, 15 Dec 2026 19:26:50 +0100" for the given zone: an IANA zone id ("Europe/Berlin") or a
// custom one ("GMT+01:00"); an empty id means the system's current zone, and an unknown id
// reads as UTC. No locale is involved.
std::string format(Date date, std::string_view timeZone = {});

}  // namespace corvane::MailDate
