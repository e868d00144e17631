/*
 * Hashes the option together with its date's raw tick count, so choices that compare equal hash
 * equally.
 */
#include "MessageList/SnoozeChoice.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::SnoozeChoice>::operator()(const corvane::SnoozeChoice& choice) const noexcept {
    return corvane::hashCombined(std::hash<corvane::SnoozeOption>{}(choice.option),
                                 std::hash<corvane::Date::rep>{}(choice.date.time_since_epoch().count()));
}
