#pragma once
// Grants change one app only. The policy's tool switches are shared by every app, so approving
// an app, or granting it a scope, switches on a scope's tools only when no other app holds that
// scope: a tool the person switched off for the apps already using it stays off.
#include <optional>
#include <set>
#include <string>

#include "MCP/MCPAccessPolicy.h"

namespace corvane::MCPGrantRules {

// `otherSessionScopes`: scopes granted to other connections for their lifetime only.
void approve(MCPAccessPolicy& policy, const MCPClientIdentity& identity, const std::set<MCPScope>& scopes,
             const std::optional<std::string>& reportedName, Date at, const std::set<MCPScope>& otherSessionScopes);
void setScope(MCPAccessPolicy& policy, MCPScope scope, bool granted, std::string_view clientKey,
              const std::set<MCPScope>& otherSessionScopes);

}  // namespace corvane::MCPGrantRules
