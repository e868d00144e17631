/*
 * Stores entries of the rule log as JSON objects and hashes them over the same six fields that
 * equality compares. Reading fills a local entry through one chain of required fields and leaves
 * it to result() to hand back the entry or the error.
 */
#include "Organize/RuleActivity.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<RuleActivity>::write(const JsonWriter& out, const RuleActivity& value) {
    out.object()
        .set("id", value.id)
        .set("date", value.date)
        .set("ruleNames", value.ruleNames)
        .set("sender", value.sender)
        .set("subject", value.subject)
        .set("summary", value.summary);
}

JsonResult<RuleActivity> JsonCodec<RuleActivity>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    RuleActivity activity;
    // These keys must match the ones in write(), or entries already stored would no longer load.
    o.required("id", activity.id)
        .required("date", activity.date)
        .required("ruleNames", activity.ruleNames)
        .required("sender", activity.sender)
        .required("subject", activity.subject)
        .required("summary", activity.summary);
    return o.result(std::move(activity));
}

}  // namespace corvane

std::size_t std::hash<corvane::RuleActivity>::operator()(const corvane::RuleActivity& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    hashCombine(seed, std::hash<std::int64_t>{}(value.date.time_since_epoch().count()));
    // Names are mixed in one after another, so their order matters, as it does when two vectors
    // are compared. An empty list adds nothing.
    for (const std::string& name : value.ruleNames) hashCombine(seed, std::hash<std::string>{}(name));
    hashCombine(seed, std::hash<std::string>{}(value.sender));
    hashCombine(seed, std::hash<std::string>{}(value.subject));
    hashCombine(seed, std::hash<std::string>{}(value.summary));
    return seed;
}
