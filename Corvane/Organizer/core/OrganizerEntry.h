#pragma once
// What the organiser's tab and filter editors accept as an entry: a name trimmed of spaces and
// tabs (line breaks stay, as typed) that is not empty, and at least one condition that takes part
// in matching.
#include <string>
#include <string_view>

namespace corvane {

struct ConditionSet;

struct OrganizerEntry {
    static std::string trimmedName(std::string_view name);
    static bool canSave(std::string_view name, const ConditionSet& conditions);
};

}  // namespace corvane
