#pragma once
// The app's side of one connection's MCP session: it hands each of the session's questions to
// the host on the main executor, with the connection's id and the identity of the AI app behind
// it. A host that is gone refuses everything.
#include <memory>

#include <asio/any_io_executor.hpp>

#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPServerDelegate.h"
#include "Support/Uuid.h"

namespace corvane {

class MCPHost;

class MCPConnectionDelegate final : public MCPServerDelegate {
public:
    MCPConnectionDelegate(std::weak_ptr<MCPHost> host, asio::any_io_executor main, Uuid connectionID,
                          MCPClientIdentity identity);

    asio::awaitable<MCPAdmission> clientDidInitialize(MCPClientInfo client) override;
    asio::awaitable<std::vector<MCPToolDefinition>> tools(MCPClientInfo client) override;
    asio::awaitable<MCPToolResult> callTool(std::string name, MCPJSON::Object arguments, MCPClientInfo client) override;

    const Uuid& connectionID() const { return connectionID_; }
    const MCPClientIdentity& identity() const { return identity_; }

private:
    std::weak_ptr<MCPHost> host_;
    asio::any_io_executor main_;
    Uuid connectionID_;
    MCPClientIdentity identity_;
};

}  // namespace corvane
