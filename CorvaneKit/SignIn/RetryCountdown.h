#pragma once
// "Retrying in …": how long until the next attempt, rounded up to the unit shown.
#include <string>

#include "Support/Date.h"

namespace corvane::RetryCountdown {

// "Retrying now" under 1 s ahead (or past); then whole seconds up to 59 ("Retrying in 12 s"),
// whole minutes up to 59 ("Retrying in 3 min"), else whole hours ("Retrying in 2 h").
std::string text(Date until, Date now);

}  // namespace corvane::RetryCountdown
