#pragma once
// Dates in FETCH data (INTERNALDATE and the envelope's Date text): MailDate::parse, with the two
// forms servers write nearly always ("17-Jul-1996 02:44:25 -0700" and "Wed, 17 Jul 1996
// 02:23:25 -0700 (PDT)") read directly. A header sync reads two dates a message, and the general
// reader's tokenising would otherwise be a good part of its cost. Results are the same.
#include <optional>
#include <string_view>

#include "Support/Date.h"

namespace corvane::IMAPDate {

std::optional<Date> parse(std::string_view text);

}  // namespace corvane::IMAPDate
