#pragma once
// How long a verification code lives: when it was issued (an implausible message date is not
// believed) and the lifetime a message states ("valid for 10 minutes", in many languages).
#include <optional>
#include <string_view>

#include "Support/Date.h"

namespace corvane::CodeLifetime {

inline constexpr double defaultLifetime = 600;
inline constexpr double maximumLifetime = 900;
inline constexpr double clockTolerance = 300;

// The received time when the date disagrees with it by more than the tolerance; else, for a date
// more than the tolerance in the future, the received time or now; else the date.
Date issuedAt(Date date, std::optional<Date> received, Date now);
// Seconds stated next to an expiry word in the first 6000 characters, or nothing.
std::optional<double> statedLifetime(std::string_view text);
// The stated lifetime cut to maximumLifetime.
std::optional<double> lifetime(std::string_view text);

}  // namespace corvane::CodeLifetime
