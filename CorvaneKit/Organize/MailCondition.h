#pragma once
// One condition on a message: the field to look at, how to compare and with what. Shared by the
// rules, the custom inbox tabs and the smart mailboxes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Accounts/MessageSummary.h"
#include "Organize/ConditionField.h"
#include "Organize/ConditionOperator.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailCondition {
    Uuid id;
    ConditionField field = ConditionField::from;
    ConditionOperator op = ConditionOperator::contains;
    // Kept as typed; matching trims and folds it. For account the account's UUID text; ignored
    // for hasAttachment.
    std::string value;

    MailCondition() = default;
    // The field's first operator stands in for one the field does not offer (as the editors
    // would show it). Decoding keeps the stored operator.
    MailCondition(Uuid id, ConditionField field, ConditionOperator op, std::string value);

    // hasAttachment always; account when the value, untrimmed, is a UUID text; every other field
    // when the value is not blank.
    bool isUsable() const;
    // This condition against one message; `accountID` stands in for a message without its own.
    // False when not usable.
    bool matches(const MessageSummary& message, std::optional<Uuid> accountID) const;

    friend bool operator==(const MailCondition&, const MailCondition&) = default;
};

// {"field": raw value, "id": UUID, "op": raw value, "value": text}, all four required.
template <>
struct JsonCodec<MailCondition> {
    static void write(const JsonWriter& out, const MailCondition& value);
    static JsonResult<MailCondition> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailCondition> {
    std::size_t operator()(const corvane::MailCondition& value) const noexcept;
};
