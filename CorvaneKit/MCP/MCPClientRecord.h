#pragma once
// The person's stored decision about one AI app: allowed or not, the granted scopes, when it was
// first and last seen, and the verified identity the decision is bound to. A record without an
// identity was approved by name (by an older version) and never matches a connecting app.
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPScope.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct MCPClientRecord {
    // The identity's key, or for a record approved by name the trimmed, lower-cased name; also
    // the record's identifier.
    std::string key;
    std::string displayName;
    bool allowed = false;
    Date firstSeen;
    Date lastSeen;
    std::optional<MCPClientIdentity> identity;
    std::set<MCPScope> scopes;
    // What the app called itself at its last approval or connection (display only).
    std::optional<std::string> reportedName;

    // Approved by name in an older version: asked again on next use.
    bool isLegacy() const { return !identity.has_value(); }
    // Allowed and bound to an identity: what counts as an approved app.
    bool isApproved() const { return allowed && identity.has_value(); }

    friend bool operator==(const MCPClientRecord&, const MCPClientRecord&) = default;
};

// Dates as the enclosing document's options say; a missing "scopes" reads as none.
template <>
struct JsonCodec<MCPClientRecord> {
    static void write(const JsonWriter& out, const MCPClientRecord& record);
    static JsonResult<MCPClientRecord> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPClientRecord> {
    std::size_t operator()(const corvane::MCPClientRecord& record) const noexcept;
};
