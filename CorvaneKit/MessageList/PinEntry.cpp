/*
 * Codes one pin as a JSON object and hashes it over its four values. The account is the one value
 * that may be absent, which both reading and hashing allow for.
 */
#include "MessageList/PinEntry.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<PinEntry>::write(const JsonWriter& out, const PinEntry& value) {
    out.object()
        .set("accountID", value.accountID)
        .set("messageID", value.messageID())
        .set("pinned", value.pinned)
        .set("subject", value.subject);
}

JsonResult<PinEntry> JsonCodec<PinEntry>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    std::optional<Uuid> accountID;
    std::string messageID;
    std::string subject;
    Date pinned{};
    o.optional("accountID", accountID).required("messageID", messageID).required("pinned", pinned).required("subject", subject);
    return o.result(PinEntry(std::move(messageID), accountID, std::move(subject), pinned));
}

}  // namespace corvane

std::size_t std::hash<corvane::PinEntry>::operator()(const corvane::PinEntry& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.messageID());
    // Absent adds 0 and present adds the hash plus 1, so an account whose hash is 0 still differs
    // from no account.
    corvane::hashCombine(seed, value.accountID ? std::hash<corvane::Uuid>{}(*value.accountID) + 1 : 0);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.subject));
    corvane::hashCombine(seed, std::hash<long long>{}(value.pinned.time_since_epoch().count()));
    return seed;
}
