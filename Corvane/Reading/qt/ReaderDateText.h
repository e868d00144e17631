#pragma once
// A message's date written out in full with the short time, in the user's locale: what a date's
// tooltip and accessible name say and what the header's details show.
#include <QString>

#include "Support/Date.h"

namespace corvane {

QString readerFullDate(Date date);

}  // namespace corvane
