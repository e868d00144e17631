/*
 * Stores one app's decision as a JSON object, reads it back and hashes it. The member names in
 * write and read have to stay the same, or records already stored no longer load.
 */
#include "MCP/MCPClientRecord.h"

#include "Support/HashCombine.h"

namespace corvane {

void JsonCodec<MCPClientRecord>::write(const JsonWriter& out, const MCPClientRecord& record) {
    out.object()
        .set("key", record.key)
        .set("displayName", record.displayName)
        .set("allowed", record.allowed)
        .set("firstSeen", record.firstSeen)
        .set("lastSeen", record.lastSeen)
        .set("identity", record.identity)
        .set("scopes", record.scopes)
        .set("reportedName", record.reportedName);
}

JsonResult<MCPClientRecord> JsonCodec<MCPClientRecord>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPClientRecord record;
    // "identity" may be absent because a record approved by name has none; isLegacy and isApproved
    // then tell such a record from one bound to an app.
    o.required("key", record.key)
        .required("displayName", record.displayName)
        .required("allowed", record.allowed)
        .required("firstSeen", record.firstSeen)
        .required("lastSeen", record.lastSeen)
        .optional("identity", record.identity)
        .ifPresent("scopes", record.scopes)
        .optional("reportedName", record.reportedName);
    return o.result(std::move(record));
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPClientRecord>::operator()(
    const corvane::MCPClientRecord& record) const noexcept {
    const std::hash<std::string> text;
    // Covers the same fields as the defaulted equality, so equal records hash alike. A field left
    // out of the comparison must be left out here too.
    std::size_t seed = text(record.key);
    corvane::hashCombine(seed, text(record.displayName));
    corvane::hashCombine(seed, record.allowed ? 1 : 0);
    corvane::hashCombine(seed, std::hash<long long>{}(record.firstSeen.time_since_epoch().count()));
    corvane::hashCombine(seed, std::hash<long long>{}(record.lastSeen.time_since_epoch().count()));
    corvane::hashCombine(seed,
                         record.identity ? std::hash<corvane::MCPClientIdentity>{}(*record.identity) : 0);
    // A std::set is walked in sorted order, so equal sets feed the same sequence whatever order
    // their scopes were added in.
    for (const corvane::MCPScope scope : record.scopes)
        corvane::hashCombine(seed, std::hash<corvane::MCPScope>{}(scope));
    corvane::hashCombine(seed, record.reportedName ? text(*record.reportedName) : 0);
    return seed;
}
