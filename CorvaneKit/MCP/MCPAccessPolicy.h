#pragma once
// Everything the person decided about AI apps' access to the mail: the master switch, which tools
// are on, which accounts are hidden, the decision about each app with its granted scopes, and
// when the kill switch was last used. A plain value: the host loads it (mcp-access.json), applies
// these operations to a copy, and saves it when it changed.
//
// An app is known by its identity key, derived from the program behind the connection; the name
// an app reports about itself is only shown, and never grants access on its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPClientRecord.h"
#include "MCP/MCPScope.h"
#include "MCP/MCPToolDefinition.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MCPAccessPolicy {
    enum class ClientStatus { allowed, denied, unknown };

    // The answer to one tool call. `locked` and `rateLimited` are given by the host (app lock,
    // rate limiter); the policy itself gives the others.
    struct Decision {
        enum class Kind {
            scopeNotGranted,
            rateLimited,
            allowed,
            serverOff,
            clientNotAllowed,
            toolOff,
            unknownTool,
            locked
        };

        Kind kind = Kind::allowed;
        std::optional<MCPScope> scope;  // scopeNotGranted: the missing scope
        std::int64_t retryAfter = 0;    // rateLimited: whole seconds

        static Decision allowed() { return {Kind::allowed, std::nullopt, 0}; }
        static Decision of(Kind kind) { return {kind, std::nullopt, 0}; }
        static Decision scopeNotGranted(MCPScope missing) { return {Kind::scopeNotGranted, missing, 0}; }
        static Decision rateLimited(std::int64_t seconds) {
            return {Kind::rateLimited, std::nullopt, seconds};
        }

        // The sentence returned to the AI app when the call is refused; empty when allowed.
        std::string message() const;

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    bool isEnabled = false;
    // Write tools are off unless listed here; read tools are on unless listed in disabledReadTools.
    std::set<std::string, std::less<>> enabledWriteTools;
    std::set<std::string, std::less<>> disabledReadTools;
    std::set<Uuid> excludedAccounts;
    // One record per app, in the order first recorded.
    std::vector<MCPClientRecord> clients;
    std::optional<Date> killSwitchEngagedAt;

    // --- Questions ---
    // The record bound to this identity; none for an unidentified app.
    const MCPClientRecord* record(const MCPClientIdentity& identity) const;
    ClientStatus status(const MCPClientIdentity& identity) const;
    // The record's scopes when it exists and is allowed; otherwise none.
    std::set<MCPScope> grantedScopes(const MCPClientIdentity& identity) const;
    // `granted`, when given, holds scopes granted for the current connection only and takes the
    // place of the stored record.
    Decision decision(std::string_view tool, const MCPClientIdentity& client,
                      const std::optional<std::set<MCPScope>>& granted = std::nullopt) const;
    std::vector<MCPToolDefinition> visibleTools(
        const MCPClientIdentity& client,
        const std::optional<std::set<MCPScope>>& granted = std::nullopt) const;
    bool isToolEnabled(std::string_view tool) const;
    std::vector<MCPToolDefinition> enabledTools() const;
    bool allowsAccount(const Uuid& account) const { return !excludedAccounts.contains(account); }

    // By name, for records without identity (what the settings list shows). A reported name
    // proves nothing about the program behind a connection, so the by-name decision refuses
    // every call that the master switch doesn't already refuse: the app is asked again and gets
    // a record bound to its identity.
    ClientStatus status(const MCPClientInfo& info) const;
    Decision decision(std::string_view tool, const MCPClientInfo& info) const;

    // --- Changes ---
    void allow(const MCPClientIdentity& identity, const std::set<MCPScope>& scopes,
               const std::optional<std::string>& reportedName, Date at);
    void deny(const MCPClientIdentity& identity, const std::optional<std::string>& reportedName, Date at);
    void noteSeen(const MCPClientIdentity& identity, const std::optional<std::string>& reportedName, Date at);
    void noteSeen(const MCPClientInfo& info, Date at);
    // The settings' switch of a listed app, matched by its key.
    void setDecision(const MCPClientInfo& info, bool allowed, Date at);
    void setScope(MCPScope scope, bool granted, std::string_view clientKey);
    // Switches on every tool of the scope, for every app.
    void enableTools(MCPScope scope);
    void setTool(std::string_view tool, bool enabled);
    void removeClient(std::string_view key);
    void engageKillSwitch(Date at);

    friend bool operator==(const MCPAccessPolicy&, const MCPAccessPolicy&) = default;
};

template <>
struct JsonCodec<MCPAccessPolicy> {
    static void write(const JsonWriter& out, const MCPAccessPolicy& policy);
    static JsonResult<MCPAccessPolicy> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPAccessPolicy> {
    std::size_t operator()(const corvane::MCPAccessPolicy& policy) const noexcept;
};
