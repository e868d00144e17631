/*
 * Converts a snooze entry to and from a JSON object and hashes it. Writing and reading name the
 * same eight keys, so a key changed on one side must change on the other, or saved entries no
 * longer read back. The hash takes in all the fields that equality compares.
 */
#include "Accounts/SnoozeEntry.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<SnoozeEntry>::write(const JsonWriter& out, const SnoozeEntry& value) {
    out.object()
        .set("mailbox", value.mailbox)
        .set("messageID", value.messageID)
        .set("notified", value.notified)
        .set("sender", value.sender)
        .set("snoozedAt", value.snoozedAt)
        .set("subject", value.subject)
        .set("uid", value.uid)
        .set("until", value.until);
}

JsonResult<SnoozeEntry> JsonCodec<SnoozeEntry>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    SnoozeEntry entry;
    // The entry is filled in place and handed over only through result. An object that lacks
    // "notified", for instance, fails; it doesn't fall back to the member's false.
    object.required("mailbox", entry.mailbox)
        .required("messageID", entry.messageID)
        .required("notified", entry.notified)
        .required("sender", entry.sender)
        .required("snoozedAt", entry.snoozedAt)
        .required("subject", entry.subject)
        .optional("uid", entry.uid)
        .required("until", entry.until);
    return object.result(std::move(entry));
}

}  // namespace corvane

std::size_t std::hash<corvane::SnoozeEntry>::operator()(const corvane::SnoozeEntry& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<std::string>{}(value.messageID);
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.until.time_since_epoch().count()));
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.snoozedAt.time_since_epoch().count()));
    hashCombine(seed, std::hash<std::string>{}(value.mailbox));
    // The added 1 keeps uid 0 apart from no uid, which contributes 0.
    hashCombine(seed, value.uid ? std::hash<std::uint32_t>{}(*value.uid) + 1 : 0);
    hashCombine(seed, std::hash<std::string>{}(value.subject));
    hashCombine(seed, std::hash<std::string>{}(value.sender));
    hashCombine(seed, value.notified ? 1 : 0);
    return seed;
}
