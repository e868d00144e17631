#pragma once
// The one-line wording of a condition set and of a rule's actions that the settings rows for
// rules, custom tabs and sidebar filters show. Fixed English: the texts are not looked up.
#include <span>
#include <string>
#include <string_view>

#include "Organize/ConditionSet.h"
#include "Organize/RuleAction.h"

namespace corvane {

struct OrganizerSummaries {
    // From contains “news”; "has attachments" / "no attachments"; "in an account" / "not in an
    // account". The value is quoted exactly as stored.
    static std::string conditionPhrase(const MailCondition& condition);
    // The usable conditions' phrases joined by ", and " or ", or "; "No conditions" without one.
    static std::string conditionsSummary(const ConditionSet& conditions);
    // "Archive", "Move to Tab", "Don’t Notify" … (no folder or tab named).
    static std::string_view actionName(const RuleAction& action);
    // The actions' names in their order, joined by ", ".
    static std::string actionNames(std::span<const RuleAction> actions);
    // The rules row's line: the conditions summary, " → ", the action names.
    static std::string ruleSummary(const ConditionSet& conditions, std::span<const RuleAction> actions);
};

}  // namespace corvane
