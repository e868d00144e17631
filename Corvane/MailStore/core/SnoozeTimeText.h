#pragma once
// The short text of a snooze or scheduled moment, relative to now: weekday and time within the
// next six days ("Thu 9:00 AM"), else day, month and time ("Mar 14, 9:00 AM"), in the user's
// locale and time zone.
#include <string>

#include "Support/Date.h"

namespace corvane {

std::string snoozeTimeText(Date moment, Date now);

}  // namespace corvane
