#pragma once
// The edits the condition set editor makes to a set, and the words its rows show that the
// library's field and operator names do not cover.
#include <cstddef>
#include <string_view>
#include <vector>

#include "Organize/ConditionSet.h"

namespace corvane {

struct ConditionEdits {
    // An operator's words in a row of `field`: "yes" and "no" for Attachment rows.
    static std::string_view operatorWords(ConditionField field, ConditionOperator op);
    // The field menu: every field, Account only when there are two accounts or more.
    static std::vector<ConditionField> offeredFields(std::size_t accountCount);
    // `condition` with `field` chosen: same id; text kept between text fields, cleared to and
    // from Attachment and Account (Account takes the first account's id); an operator the new
    // field does not offer becomes its first.
    static MailCondition withField(const MailCondition& condition, ConditionField field,
                                   std::string_view firstAccountID);
    // Appends From contains "" with a new id.
    static void append(ConditionSet& set);
    // Removes every condition with `id`, keeping the others in their order.
    static void remove(ConditionSet& set, const Uuid& id);
};

}  // namespace corvane
