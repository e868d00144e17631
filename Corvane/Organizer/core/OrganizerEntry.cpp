#include "Organizer/core/OrganizerEntry.h"

#include "Organize/ConditionSet.h"

namespace corvane {

std::string OrganizerEntry::trimmedName(std::string_view name) {
    constexpr std::string_view blanks = " \t";
    const auto first = name.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = name.find_last_not_of(blanks);
    return std::string(name.substr(first, last - first + 1));
}

bool OrganizerEntry::canSave(std::string_view name, const ConditionSet& conditions) {
    return !trimmedName(name).empty() && conditions.hasUsableConditions();
}

}  // namespace corvane
