#include "Organize/MailCondition.h"

#include <algorithm>

#include "Organize/ConditionMatcher.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

MailCondition::MailCondition(Uuid id, ConditionField field, ConditionOperator op, std::string value)
    : id(id), field(field), op(op), value(std::move(value)) {
    const auto offered = field.operators();
    if (std::find(offered.begin(), offered.end(), op) == offered.end()) this->op = offered.front();
}

bool MailCondition::isUsable() const {
    switch (field) {
        case ConditionField::hasAttachment:
            return true;
        case ConditionField::account:
            return Uuid::parse(value).has_value();
        default:
            return !text::trimWhitespaceAndNewlines(value).empty();
    }
}

bool MailCondition::matches(const MessageSummary& message, std::optional<Uuid> accountID) const {
    ConditionMatcher::Message texts(message, accountID);
    return ConditionMatcher::matches(*this, texts);
}

void JsonCodec<MailCondition>::write(const JsonWriter& out, const MailCondition& value) {
    out.object().set("id", value.id).set("field", value.field).set("op", value.op).set("value", value.value);
}

JsonResult<MailCondition> JsonCodec<MailCondition>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MailCondition condition;
    o.required("id", condition.id)
        .required("field", condition.field)
        .required("op", condition.op)
        .required("value", condition.value);
    return o.result(std::move(condition));
}

}  // namespace corvane

std::size_t std::hash<corvane::MailCondition>::operator()(
    const corvane::MailCondition& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    corvane::hashCombine(seed, std::hash<corvane::ConditionField>{}(value.field));
    corvane::hashCombine(seed, std::hash<corvane::ConditionOperator>{}(value.op));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.value));
    return seed;
}
