#include "Organize/ConditionSet.h"

#include <algorithm>
#include <vector>

#include "Organize/ConditionMatcher.h"
#include "Support/HashCombine.h"

namespace corvane {

std::vector<MailCondition> ConditionSet::usableConditions() const {
    std::vector<MailCondition> usable;
    std::copy_if(conditions.begin(), conditions.end(), std::back_inserter(usable),
                 [](const MailCondition& condition) { return condition.isUsable(); });
    return usable;
}

bool ConditionSet::hasUsableConditions() const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const MailCondition& condition) { return condition.isUsable(); });
}

bool ConditionSet::matches(const MessageSummary& message, std::optional<Uuid> accountID) const {
    ConditionMatcher::Message texts(message, accountID);
    return ConditionMatcher(*this).matches(texts);
}

bool ConditionSet::matchesAny(std::span<const MessageSummary> messages, std::optional<Uuid> accountID) const {
    const ConditionMatcher matcher(*this);
    if (matcher.isEmpty()) return false;
    return std::any_of(messages.begin(), messages.end(), [&](const MessageSummary& message) {
        ConditionMatcher::Message texts(message, accountID);
        return matcher.matches(texts);
    });
}

void JsonCodec<ConditionSet>::write(const JsonWriter& out, const ConditionSet& value) {
    out.object().set("match", value.match).set("conditions", value.conditions);
}

JsonResult<ConditionSet> JsonCodec<ConditionSet>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    ConditionSet set;
    o.required("match", set.match).required("conditions", set.conditions);
    return o.result(std::move(set));
}

}  // namespace corvane

std::size_t std::hash<corvane::ConditionSet>::operator()(const corvane::ConditionSet& value) const noexcept {
    std::size_t seed = std::hash<int>{}(static_cast<int>(value.match));
    for (const corvane::MailCondition& condition : value.conditions)
        corvane::hashCombine(seed, std::hash<corvane::MailCondition>{}(condition));
    return seed;
}
