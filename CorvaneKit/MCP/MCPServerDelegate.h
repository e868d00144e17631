#pragma once
// The app's side of one MCP connection: the three decisions the server session cannot make on
// its own. The session calls these from its strand; an implementation moves to the app's main
// executor itself where it needs it. None of them fails: a tool failure comes back inside the
// result with isError set.
#include <asio/awaitable.hpp>

#include <optional>
#include <string>
#include <vector>

#include "MCP/MCPClientInfo.h"
#include "MCP/MCPJSON.h"
#include "MCP/MCPToolDefinition.h"
#include "MCP/MCPToolResult.h"

namespace corvane {

// The answer to a client's initialize: admitted, or refused, with the sentence the client is told
// when the refusal has a reason of its own (otherwise the session's refusal message).
struct MCPAdmission {
    bool admitted = false;
    std::optional<std::string> refusal;

    MCPAdmission(bool admitted = false) : admitted(admitted) {}  // NOLINT: a plain yes or no reads as one
    static MCPAdmission refused(std::string why) {
        MCPAdmission answer(false);
        answer.refusal = std::move(why);
        return answer;
    }
    friend bool operator==(const MCPAdmission&, const MCPAdmission&) = default;
};

class MCPServerDelegate {
public:
    virtual ~MCPServerDelegate() = default;

    // Whether this client may use the server at all; may take as long as the app needs (it may
    // ask the person first).
    virtual asio::awaitable<MCPAdmission> clientDidInitialize(MCPClientInfo client) = 0;
    // The tools this client may see now, in listing order.
    virtual asio::awaitable<std::vector<MCPToolDefinition>> tools(MCPClientInfo client) = 0;
    // Runs one tool; `arguments` is empty when the request had none.
    virtual asio::awaitable<MCPToolResult> callTool(std::string name, MCPJSON::Object arguments,
                                                    MCPClientInfo client) = 0;
};

}  // namespace corvane
