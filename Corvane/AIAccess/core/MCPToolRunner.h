#pragma once
// What runs the mail tools for the host: one call with the scopes granted to the app, giving the
// result for the AI app and the changes to log; and the undo of a logged change.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "MCP/MCPActivityEntry.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPJSON.h"
#include "MCP/MCPScope.h"
#include "MCP/MCPToolResult.h"
#include "MCP/MCPUndoAction.h"

namespace corvane {

class MCPToolRunner {
public:
    struct Entry {
        std::string summary;
        MCPActivityEntry::Outcome outcome = MCPActivityEntry::Outcome::read;
        std::optional<MCPUndoAction> undo;
    };
    struct Run {
        MCPToolResult result;
        std::vector<Entry> entries;
    };

    virtual ~MCPToolRunner() = default;
    // On the main executor.
    virtual asio::awaitable<Run> call(std::string name, MCPJSON::Object arguments, MCPClientInfo client,
                                      std::set<MCPScope> scopes) = 0;
    // The error's text for the person, or nothing when undone.
    virtual asio::awaitable<std::optional<std::string>> undo(MCPUndoAction action) = 0;
};

}  // namespace corvane
