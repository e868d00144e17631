/*
 * Turns a pile entry into JSON and back, and hashes it. The writer, the reader and the hash each
 * name all eight fields by hand, so a new field has to be added to the codec to survive a save,
 * while the defaulted equality picks it up by itself.
 */
#include "Accounts/PileEntry.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<PileEntry>::write(const JsonWriter& out, const PileEntry& value) {
    out.object()
        .set("accountID", value.accountID)
        .set("added", value.added)
        .set("kind", value.kind)
        .set("mailbox", value.mailbox)
        .set("messageID", value.messageID)
        .set("sender", value.sender)
        .set("subject", value.subject)
        .set("uid", value.uid);
}

JsonResult<PileEntry> JsonCodec<PileEntry>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    PileEntry entry;
    // A further required key would make files saved without it fail to load; an optional one, like
    // uid, would not.
    object.required("accountID", entry.accountID)
        .required("added", entry.added)
        .required("kind", entry.kind)
        .required("mailbox", entry.mailbox)
        .required("messageID", entry.messageID)
        .required("sender", entry.sender)
        .required("subject", entry.subject)
        .optional("uid", entry.uid);
    return object.result(std::move(entry));
}

}  // namespace corvane

std::size_t std::hash<corvane::PileEntry>::operator()(const corvane::PileEntry& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<std::string>{}(value.messageID);
    hashCombine(seed, std::hash<corvane::PileKind>{}(value.kind));
    hashCombine(seed, std::hash<corvane::Uuid>{}(value.accountID));
    hashCombine(seed, std::hash<std::string>{}(value.mailbox));
    // Adding one keeps a present uid apart from an absent one: where the integer hash is the value
    // itself, uid 0 mixes in 1 and no uid mixes in 0.
    hashCombine(seed, value.uid ? std::hash<std::uint32_t>{}(*value.uid) + 1 : 0);
    hashCombine(seed, std::hash<std::string>{}(value.subject));
    hashCombine(seed, std::hash<std::string>{}(value.sender));
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.added.time_since_epoch().count()));
    return seed;
}
