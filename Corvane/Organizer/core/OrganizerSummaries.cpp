#include "Organizer/core/OrganizerSummaries.h"

namespace corvane {

std::string OrganizerSummaries::conditionPhrase(const MailCondition& condition) {
    const bool positive = condition.op == ConditionOperator::is;
    if (condition.field == ConditionField::hasAttachment)
        return positive ? "has attachments" : "no attachments";
    if (condition.field == ConditionField::account) return positive ? "in an account" : "not in an account";
    return std::string(condition.field.title()) + " " + std::string(condition.op.title()) + " \u201C" +
           condition.value + "\u201D";
}

std::string OrganizerSummaries::conditionsSummary(const ConditionSet& conditions) {
    const auto usable = conditions.usableConditions();
    if (usable.empty()) return "No conditions";
    const std::string_view joiner = conditions.match == ConditionSet::Match::all ? ", and " : ", or ";
    std::string summary;
    for (const MailCondition& condition : usable) {
        if (!summary.empty()) summary += joiner;
        summary += conditionPhrase(condition);
    }
    return summary;
}

std::string_view OrganizerSummaries::actionName(const RuleAction& action) { return action.kind().title(); }

std::string OrganizerSummaries::actionNames(std::span<const RuleAction> actions) {
    std::string names;
    for (const RuleAction& action : actions) {
        if (!names.empty()) names += ", ";
        names += actionName(action);
    }
    return names;
}

std::string OrganizerSummaries::ruleSummary(const ConditionSet& conditions,
                                            std::span<const RuleAction> actions) {
    return conditionsSummary(conditions) + " \u2192 " + actionNames(actions);
}

}  // namespace corvane
