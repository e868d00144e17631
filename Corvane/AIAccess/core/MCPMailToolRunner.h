#pragma once
// The mail tools as the host runs them: each admitted tools/call goes to MCPMailTools, and the
// questions the tools put to the person (sending a draft, changing many conversations) go to the
// host's approval panels.
#include <filesystem>
#include <functional>
#include <memory>

#include <asio/any_io_executor.hpp>

#include "AIAccess/core/MCPMailApproval.h"
#include "AIAccess/core/MCPToolRunner.h"
#include "MCP/MCPAccessPolicy.h"

namespace corvane {

class Clock;
class MailStore;
class MCPApprovalPrompts;
class MCPMailTools;

class MCPMailToolRunner final : public MCPToolRunner, public MCPMailApproval {
public:
    MCPMailToolRunner(const std::filesystem::path& supportDirectory, asio::any_io_executor main,
                      std::shared_ptr<Clock> clock, std::function<MCPAccessPolicy()> policy,
                      std::shared_ptr<MCPApprovalPrompts> prompts, std::function<std::shared_ptr<MailStore>()> store);
    ~MCPMailToolRunner() override;

    asio::awaitable<Run> call(std::string name, MCPJSON::Object arguments, MCPClientInfo client,
                              std::set<MCPScope> scopes) override;
    asio::awaitable<std::optional<std::string>> undo(MCPUndoAction action) override;

    asio::awaitable<bool> requestApproval(MCPMailApproval::Request request) override;

private:

    std::shared_ptr<MCPApprovalPrompts> prompts_;
    std::unique_ptr<MCPMailTools> tools_;
};

}  // namespace corvane
