#pragma once
// The rules of the AI apps list: one row per remembered app, most recently seen first, with its
// connection, decision, how it was identified and the scopes it holds; allowing, refusing,
// granting or withdrawing a scope and forgetting change that one app's grants only, never the tool
// switches other apps rely on. Reads the host; changes it only through its policy update.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MCP/MCPScope.h"
#include "Support/Date.h"

namespace corvane {

class MCPHost;

class MCPClientConsentList {
public:
    static constexpr std::string_view emptyLabel = "Apps";
    static constexpr std::string_view emptyValue = "None yet";
    static constexpr std::string_view nameOnlyStatus = "Approved by name in an older version — asks again on next use";
    static constexpr std::string_view nameOnlyNote =
        "This approval was saved by name only, which any program could claim. Corvane will ask again the next time "
        "this app connects.";
    static constexpr std::string_view unsignedHelp = "Not code-signed by a known developer";

    struct ScopeRow {
        MCPScope scope;
        std::string title;
        std::string detail;
        bool granted = false;
        bool enabled = false;  // only while the app is allowed
    };
    struct Row {
        std::string key;
        std::string displayName;
        bool connected = false;
        bool nameOnly = false;
        bool unsignedBadge = false;  // identified by its path only
        bool hasSwitch = false;
        bool allowed = false;
        std::string status;
        // Details: the trust sentence, the script's or executable's path, "Calls itself “…”".
        std::string trust;
        std::string path;
        std::string callsItself;
        std::vector<ScopeRow> scopes;  // none for a name-only record
    };

    explicit MCPClientConsentList(MCPHost& host) : host_(host) {}

    // `now` only words the "Last used" dates.
    std::vector<Row> rows(Date now) const;
    // "yesterday", "3 hours ago", "in 2 days": the largest whole unit, named where there is a name.
    static std::string relativeWords(Date date, Date now);

    void setAllowed(const std::string& key, bool allowed);
    void setScope(const std::string& key, MCPScope scope, bool granted);
    void forget(const std::string& key);

private:
    MCPHost& host_;
};

}  // namespace corvane
