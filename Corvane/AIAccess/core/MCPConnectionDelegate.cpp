/*
 * Carries a session's three questions, admission, tool list and tool call, over to the host's
 * executor and brings the answers back. Each method spawns a matching helper coroutine on the main
 * executor; the helper locks the weak host pointer there, asks the host and returns the result,
 * and the method then resumes on its caller's executor. The connection id and identity given at
 * construction go along with each question.
 */
#include "AIAccess/core/MCPConnectionDelegate.h"

#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include "AIAccess/core/MCPHost.h"
#include "MCP/MCPAccessPolicy.h"

namespace corvane {

namespace {

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait. The pointer is locked only once this runs on the main executor, and the strong reference
// then keeps the host alive until the answer is in.
asio::awaitable<MCPAdmission> admitOnMain(std::weak_ptr<MCPHost> weak, MCPClientInfo client, Uuid id,
                                          MCPClientIdentity identity) {
    auto host = weak.lock();
    if (!host) co_return MCPAdmission(false);
    auto admitting = host->admit(std::move(client), id, std::move(identity));
    MCPAdmission admitted = co_await std::move(admitting);
    co_return admitted;
}

asio::awaitable<std::vector<MCPToolDefinition>> toolsOnMain(std::weak_ptr<MCPHost> weak, Uuid id, MCPClientIdentity identity) {
    auto host = weak.lock();
    if (!host) co_return std::vector<MCPToolDefinition>{};
    co_return host->visibleTools(id, identity);
}

asio::awaitable<MCPToolResult> callOnMain(std::weak_ptr<MCPHost> weak, std::string name, MCPJSON::Object arguments,
                                          MCPClientInfo client, Uuid id, MCPClientIdentity identity) {
    auto host = weak.lock();
    // A host that is gone answers with the same message as a server that is switched off.
    if (!host) co_return MCPToolResult::error(MCPAccessPolicy::Decision::of(MCPAccessPolicy::Decision::Kind::serverOff).message());
    auto calling = host->callTool(std::move(name), std::move(arguments), std::move(client), id, std::move(identity));
    MCPToolResult result = co_await std::move(calling);
    co_return result;
}

}  // namespace

MCPConnectionDelegate::MCPConnectionDelegate(std::weak_ptr<MCPHost> host, asio::any_io_executor main, Uuid connectionID,
                                             MCPClientIdentity identity)
    : host_(std::move(host)), main_(std::move(main)), connectionID_(connectionID), identity_(std::move(identity)) {}

asio::awaitable<MCPAdmission> MCPConnectionDelegate::clientDidInitialize(MCPClientInfo client) {
    // The members are copied into the spawned coroutine before the first wait, and none is read
    // after it. Asio's awaitables start only when awaited, so this object must still exist at that
    // moment.
    auto running = asio::co_spawn(main_, admitOnMain(host_, std::move(client), connectionID_, identity_), asio::use_awaitable);
    MCPAdmission admitted = co_await std::move(running);
    co_return admitted;
}

// The client's description is not used: the connection id and the identity decide which tools are
// visible.
asio::awaitable<std::vector<MCPToolDefinition>> MCPConnectionDelegate::tools(MCPClientInfo) {
    auto running = asio::co_spawn(main_, toolsOnMain(host_, connectionID_, identity_), asio::use_awaitable);
    std::vector<MCPToolDefinition> tools = co_await std::move(running);
    co_return tools;
}

asio::awaitable<MCPToolResult> MCPConnectionDelegate::callTool(std::string name, MCPJSON::Object arguments,
                                                               MCPClientInfo client) {
    auto running = asio::co_spawn(
        main_, callOnMain(host_, std::move(name), std::move(arguments), std::move(client), connectionID_, identity_),
        asio::use_awaitable);
    MCPToolResult result = co_await std::move(running);
    co_return result;
}

}  // namespace corvane
