#pragma once
// The built-in map from one typed key to a triage action.
#include <optional>
#include <string_view>

#include "Surfaces/TriageAction.h"

namespace corvane::TriageKeymap {

// Every character the map answers to on its own ("3" only counts together with Shift).
inline constexpr std::string_view handledCharacters = "ehbrsjklauzEHBRSJKLAUZ#";

// Nothing unless the text is exactly one character. "#" and Shift-"3" are delete; a capital
// letter means its small letter, except that "R" (or "r" with Shift) is Reply All.
std::optional<TriageAction> action(std::string_view typed, bool shift);

}  // namespace corvane::TriageKeymap
