/*
 * Applies a grant to the policy and then restores the tool switches that other apps depend on.
 * Both entry points do the same: copy the policy, work out which scopes others hold, make the
 * change, and put those scopes' switches back from the copy.
 */
#include "AIAccess/core/MCPGrantRules.h"

#include "MCP/MCPTools.h"

namespace corvane::MCPGrantRules {

namespace {

// Scopes that apps other than `key` hold now.
std::set<MCPScope> scopesOfOthers(const MCPAccessPolicy& policy, std::string_view key,
                                  const std::set<MCPScope>& otherSessionScopes) {
    std::set<MCPScope> held = otherSessionScopes;
    for (const auto& record : policy.clients)
        if (record.allowed && record.key != key) held.insert(record.scopes.begin(), record.scopes.end());
    return held;
}

// Puts the switches of the shared scopes' tools back as they were.
void keepSharedSwitches(MCPAccessPolicy& policy, const MCPAccessPolicy& before, const std::set<MCPScope>& shared) {
    for (const auto& tool : MCPTools::all()) {
        const auto scope = MCPScope::forTool(tool.name);
        // If another app holds a scope and one of its tools is off, a new grant of that scope
        // leaves the tool off. A scope nobody else holds keeps the switches the change gave it.
        if (scope && shared.contains(*scope)) policy.setTool(tool.name, before.isToolEnabled(tool.name));
    }
}

}  // namespace

void approve(MCPAccessPolicy& policy, const MCPClientIdentity& identity, const std::set<MCPScope>& scopes,
             const std::optional<std::string>& reportedName, Date at, const std::set<MCPScope>& otherSessionScopes) {
    // The copy must be taken before the change, since it is the only record of the earlier
    // switches.
    const MCPAccessPolicy before = policy;
    const auto shared = scopesOfOthers(before, identity.key, otherSessionScopes);
    policy.allow(identity, scopes, reportedName, at);
    keepSharedSwitches(policy, before, shared);
}

void setScope(MCPAccessPolicy& policy, MCPScope scope, bool granted, std::string_view clientKey,
              const std::set<MCPScope>& otherSessionScopes) {
    const MCPAccessPolicy before = policy;
    const auto shared = scopesOfOthers(before, clientKey, otherSessionScopes);
    policy.setScope(scope, granted, clientKey);
    keepSharedSwitches(policy, before, shared);
}

}  // namespace corvane::MCPGrantRules
