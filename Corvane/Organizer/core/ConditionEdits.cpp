#include "Organizer/core/ConditionEdits.h"

#include <algorithm>
#include <string>

namespace corvane {

std::string_view ConditionEdits::operatorWords(ConditionField field, ConditionOperator op) {
    if (field == ConditionField::hasAttachment) {
        if (op == ConditionOperator::is) return "yes";
        if (op == ConditionOperator::isNot) return "no";
    }
    return op.title();
}

std::vector<ConditionField> ConditionEdits::offeredFields(std::size_t accountCount) {
    std::vector<ConditionField> fields;
    for (const ConditionField field : ConditionField::allCases())
        if (field != ConditionField::account || accountCount >= 2) fields.push_back(field);
    return fields;
}

MailCondition ConditionEdits::withField(const MailCondition& condition, ConditionField field,
                                        std::string_view firstAccountID) {
    std::string value;
    if (field == ConditionField::account)
        value = firstAccountID;
    else if (field != ConditionField::hasAttachment && condition.field.takesText())
        value = condition.value;
    return MailCondition(condition.id, field, condition.op, std::move(value));
}

void ConditionEdits::append(ConditionSet& set) {
    set.conditions.emplace_back(Uuid::random(), ConditionField::from, ConditionOperator::contains,
                                std::string());
}

void ConditionEdits::remove(ConditionSet& set, const Uuid& id) {
    std::erase_if(set.conditions, [&](const MailCondition& condition) { return condition.id == id; });
}

}  // namespace corvane
