#pragma once
// The IMAP date-time text of an APPEND ("05-Mar-2024 10:07:03 +0100").
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane::InternalDate {

// `date` in the Gregorian calendar of `timeZone` (an IANA or "GMT+hh:mm" id; empty: the current
// zone), with that zone's offset at the date.
std::string string(Date date, std::string_view timeZone = {});

}  // namespace corvane::InternalDate
