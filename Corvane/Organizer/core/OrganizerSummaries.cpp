#include "Organizer/core/OrganizerSummaries.h"

#include "Accounts/ModifiedUTF7.h"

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

std::string OrganizerSummaries::decodedFolderName(const std::string& path) { return ModifiedUTF7::decode(path); }

std::string OrganizerSummaries::actionName(const RuleAction& action, const FolderName& folderName) {
    std::string name(action.kind().title());
    if (const auto* move = std::get_if<RuleAction::MoveTo>(&action.value); move && !move->folder.empty())
        name += " " + folderName(move->folder);
    return name;
}

std::string OrganizerSummaries::actionNames(std::span<const RuleAction> actions, const FolderName& folderName) {
    std::string names;
    for (const RuleAction& action : actions) {
        if (!names.empty()) names += ", ";
        names += actionName(action, folderName);
    }
    return names;
}

std::string OrganizerSummaries::ruleSummary(const ConditionSet& conditions, std::span<const RuleAction> actions,
                                            const FolderName& folderName) {
    return conditionsSummary(conditions) + " \u2192 " + actionNames(actions, folderName);
}

}  // namespace corvane
