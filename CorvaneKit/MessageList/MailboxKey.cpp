/*
 * Converts a mailbox key to and from its storage text and JSON, and hashes it for unordered
 * containers.
 */
#include "MessageList/MailboxKey.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string MailboxKey::storageID() const {
    std::string out;
    accountID.appendString(out);
    out += '\x1F';
    out += path;
    return out;
}

std::optional<MailboxKey> MailboxKey::fromStorageID(std::string_view storageID) {
    // UUID text can't contain U+001F, so the first one is the boundary even if the path holds
    // more.
    const std::size_t separator = storageID.find('\x1F');
    if (separator == std::string_view::npos) return std::nullopt;
    const auto account = Uuid::parse(storageID.substr(0, separator));
    const std::string_view path = storageID.substr(separator + 1);
    // An empty path is refused, so a key needs a non-empty path to survive the trip through its
    // storage text.
    if (!account || path.empty()) return std::nullopt;
    return MailboxKey{*account, std::string(path)};
}

void JsonCodec<MailboxKey>::write(const JsonWriter& out, const MailboxKey& value) {
    out.object().set("accountID", value.accountID).set("path", value.path);
}

JsonResult<MailboxKey> JsonCodec<MailboxKey>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MailboxKey value;
    o.required("accountID", value.accountID).required("path", value.path);
    return o.result(std::move(value));
}

}  // namespace corvane

// Mixes in both fields that equality compares, so equal keys hash alike and same-named mailboxes
// of different accounts normally differ.
std::size_t std::hash<corvane::MailboxKey>::operator()(const corvane::MailboxKey& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.accountID);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.path));
    return seed;
}
