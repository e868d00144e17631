/*
 * Codes one mute as a JSON object and hashes it over the same four values that its equality
 * compares. The key set travels as a list and becomes a set again on reading, so a key listed
 * twice in a file ends up held once.
 */
#include "MessageList/MuteEntry.h"

#include <vector>

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<MuteEntry>::write(const JsonWriter& out, const MuteEntry& value) {
    // A set iterates in sorted order, so equal mutes write their keys in the same order.
    const std::vector<std::string> keys(value.messageIDs.begin(), value.messageIDs.end());
    out.object().set("id", value.id()).set("messageIDs", keys).set("muted", value.muted).set("subject", value.subject());
}

JsonResult<MuteEntry> JsonCodec<MuteEntry>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    std::string id;
    std::vector<std::string> keys;
    Date muted{};
    std::string subject;
    o.required("id", id).required("messageIDs", keys).required("muted", muted).required("subject", subject);
    return o.result(MuteEntry(std::move(id), std::move(subject), muted, {keys.begin(), keys.end()}));
}

}  // namespace corvane

std::size_t std::hash<corvane::MuteEntry>::operator()(const corvane::MuteEntry& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.id());
    corvane::hashCombine(seed, std::hash<std::string>{}(value.subject()));
    corvane::hashCombine(seed, std::hash<long long>{}(value.muted.time_since_epoch().count()));
    // The set's sorted order also makes equal key sets feed the seed identically.
    corvane::hashCombine(seed, value.messageIDs.size());
    for (const std::string& key : value.messageIDs) corvane::hashCombine(seed, std::hash<std::string>{}(key));
    return seed;
}
