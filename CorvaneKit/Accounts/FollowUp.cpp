#include "Accounts/FollowUp.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<FollowUp>::write(const JsonWriter& out, const FollowUp& value) {
    out.object()
        .set("accountID", value.accountID)
        .set("due", value.due)
        .set("messageID", value.messageID)
        .set("notified", value.notified)
        .set("recipients", value.recipients)
        .set("sent", value.sent)
        .set("subject", value.subject);
}

JsonResult<FollowUp> JsonCodec<FollowUp>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    FollowUp value;
    object.required("accountID", value.accountID)
        .required("due", value.due)
        .required("messageID", value.messageID)
        .required("notified", value.notified)
        .required("recipients", value.recipients)
        .required("sent", value.sent)
        .required("subject", value.subject);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::FollowUp>::operator()(const corvane::FollowUp& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<std::string>{}(value.messageID);
    hashCombine(seed, std::hash<corvane::Uuid>{}(value.accountID));
    hashCombine(seed, std::hash<std::string>{}(value.subject));
    hashCombine(seed, value.recipients.size());
    for (const std::string& recipient : value.recipients)
        hashCombine(seed, std::hash<std::string>{}(recipient));
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.sent.time_since_epoch().count()));
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.due.time_since_epoch().count()));
    hashCombine(seed, value.notified ? 1 : 0);
    return seed;
}
