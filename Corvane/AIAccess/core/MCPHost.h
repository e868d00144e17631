#pragma once
// The one owner of AI apps' access in the app: the access policy and the activity log with their
// files, the socket listener (open exactly while access is on), who is connected and who is
// behind each connection, grants that last one connection, the rate limiter, and the gate every
// admission and tool call passes (app lock, policy, scopes, rate windows). Lives on the main
// executor; every operation runs there.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "MCP/MCPAccessPolicy.h"
#include "MCP/MCPActivityLog.h"
#include "MCP/MCPClientIdentity.h"
#include "MCP/MCPClientInfo.h"
#include "MCP/MCPJSON.h"
#include "MCP/MCPRateLimiter.h"
#include "MCP/MCPServerDelegate.h"
#include "MCP/MCPToolResult.h"
#include "Support/Uuid.h"

namespace corvane {

class Clock;
class MCPPrompter;
class MCPSocketListener;
class MCPToolRunner;
struct MCPPromptRequest;

class MCPHost : public std::enable_shared_from_this<MCPHost> {
public:
    struct Ports {
        asio::any_io_executor main;
        // The listener's single thread.
        asio::any_io_executor listener;
        // Where mcp-access.json and mcp-activity.json are written (a write may wait for the
        // disk, so never the listener's thread).
        asio::any_io_executor files;
        std::shared_ptr<Clock> clock;
        std::filesystem::path supportFolder;  // mcp-access.json, mcp-activity.json
        std::filesystem::path socketPath;
        std::string serverVersion;
        std::function<bool()> isLocked;
        std::shared_ptr<MCPPrompter> prompter;
        std::function<bool(int pid)> isTrustedRelay;
        std::function<MCPClientIdentity(int pid)> identify;
        // May be set later (setTools); without it every call fails.
        std::shared_ptr<MCPToolRunner> tools;
        std::function<void(const std::string&)> showError;
    };

    static std::shared_ptr<MCPHost> make(Ports ports);
    ~MCPHost();

    // --- Published state ---
    const MCPAccessPolicy& policy() const { return policy_; }
    const MCPActivityLog& activity() const { return activity_; }
    const std::map<Uuid, MCPClientInfo>& liveClients() const { return liveClients_; }
    const std::map<Uuid, MCPClientIdentity>& liveIdentities() const { return liveIdentities_; }
    const std::optional<std::string>& listenerProblem() const { return listenerProblem_; }
    // Called after any of the above changed; every observer added is called.
    void onChange(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

    void setTools(std::shared_ptr<MCPToolRunner> tools) { ports_.tools = std::move(tools); }
    MCPPrompter& prompter() const { return *ports_.prompter; }

    // --- Operations ---
    void startIfNeeded();
    void updatePolicy(MCPAccessPolicy policy);
    void engageKillSwitch();
    // The app lock engaged: every prompt is withdrawn.
    void withdrawPrompts();
    asio::awaitable<void> undo(Uuid entryID);
    void clearActivity();
    void log(MCPActivityEntry entry);

    // --- What each connection's delegate asks ---
    // Refused by the approval-request window, the app is told it asked too often; any other
    // refusal is the session's own sentence.
    asio::awaitable<MCPAdmission> admit(MCPClientInfo client, Uuid connectionID, MCPClientIdentity identity);
    static std::string askedTooOften(std::int64_t retryAfterSeconds);
    std::vector<MCPToolDefinition> visibleTools(const Uuid& connectionID, const MCPClientIdentity& identity) const;
    asio::awaitable<MCPToolResult> callTool(std::string name, MCPJSON::Object arguments, MCPClientInfo client,
                                            Uuid connectionID, MCPClientIdentity identity);

    static MCPPromptRequest approvalRequest(const MCPClientIdentity& identity, const MCPClientInfo& client);

    void noteConnection(const Uuid& id, const MCPClientIdentity& identity);
    // The connection has ended: its bookkeeping goes, and a panel it asked for is withdrawn.
    void forgetConnection(const Uuid& id);
    // Scopes granted to connections for their lifetime only.
    std::set<MCPScope> sessionScopes() const { return otherSessionScopes(Uuid{}); }
    // Whether the socket is being served.
    bool isListening() const { return listener_ != nullptr; }

private:
    explicit MCPHost(Ports ports);
    void syncListener();
    void logEvent(const MCPClientIdentity& identity, std::string tool, std::string_view summary,
                  MCPActivityEntry::Outcome outcome, std::optional<MCPScope> scope,
                  std::optional<MCPUndoAction> undo = std::nullopt);
    std::optional<std::set<MCPScope>> sessionGrant(const Uuid& connectionID) const;
    std::set<MCPScope> otherSessionScopes(const Uuid& connectionID) const;
    void changed() const;
    void savePolicy() const;
    void saveActivity() const;

    Ports ports_;
    struct Files;
    std::unique_ptr<Files> files_;
    MCPAccessPolicy policy_;
    MCPActivityLog activity_;
    std::map<Uuid, MCPClientInfo> liveClients_;
    std::map<Uuid, MCPClientIdentity> liveIdentities_;
    std::map<Uuid, std::set<MCPScope>> sessionGrants_;
    std::optional<std::string> listenerProblem_;
    std::shared_ptr<MCPSocketListener> listener_;
    bool started_ = false;
    // Keyed by the identity's key: every unidentified app shares the one fixed key, so a program
    // that can't be identified can't raise panel after panel by reconnecting.
    MCPRateLimiter rateLimiter_;
    std::vector<std::function<void()>> observers_;
    // Connections that ended lately, so that an initialize that comes after its connection's end
    // is refused (the two are posted from different threads).
    static constexpr std::size_t kRecentlyEnded = 64;
    std::deque<Uuid> recentlyEnded_;
};

}  // namespace corvane
