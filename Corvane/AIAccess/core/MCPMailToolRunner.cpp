/*
 * Joins the host to the mail tools in both directions. A call goes in through the tools and its
 * reply is repacked as the host's Run; while that call is still suspended, the tools may come back
 * to this same object with a question for the person. The question is turned into a panel prompt
 * and the answer goes back to the waiting tool as a plain yes or no. Undo takes the same way in,
 * without a Run.
 */
#include "AIAccess/core/MCPMailToolRunner.h"

#include <algorithm>

#include "AIAccess/core/MCPApprovalPrompts.h"
#include "AIAccess/core/MCPMailTools.h"
#include "AIAccess/core/MCPPromptRequest.h"

namespace corvane {
namespace {

// The panel's question for a tool's request.
MCPPromptRequest panelQuestion(const MCPMailApproval::Request& request) {
    MCPPromptRequest prompt;
    prompt.symbol = request.symbol;
    prompt.title = request.title;
    prompt.message = request.message;
    for (const auto& [label, value] : request.details) prompt.details.push_back({label, value});
    prompt.body = request.body;
    prompt.confirmTitle = request.confirmTitle;
    prompt.cancelTitle = request.cancelTitle;
    // The tool's timeout counts only when it is at least the panel's minimum; a shorter one is
    // raised to it.
    prompt.timeout = std::max<double>(request.timeoutSeconds, MCPPromptRequest::minimumTimeout);
    for (const auto& [label, addresses] : request.recipients) prompt.recipients.push_back({label, addresses});
    prompt.warning = request.warning;
    return prompt;
}

}  // namespace

// The tools keep a reference to this object as their approver, so they are owned here and can't
// outlast it.
MCPMailToolRunner::MCPMailToolRunner(const std::filesystem::path& supportDirectory, asio::any_io_executor main,
                                     std::shared_ptr<Clock> clock, std::function<MCPAccessPolicy()> policy,
                                     std::shared_ptr<MCPApprovalPrompts> prompts,
                                     std::function<std::shared_ptr<MailStore>()> store)
    : prompts_(std::move(prompts)),
      tools_(std::make_unique<MCPMailTools>(supportDirectory, std::move(main), std::move(clock), std::move(policy),
                                            static_cast<MCPMailApproval&>(*this), std::move(store))) {}

// Defined here because the header only forward-declares MCPMailTools, and the unique_ptr needs the
// whole type to destroy it.
MCPMailToolRunner::~MCPMailToolRunner() = default;

asio::awaitable<MCPToolRunner::Run> MCPMailToolRunner::call(std::string name, MCPJSON::Object arguments,
                                                           MCPClientInfo client, std::set<MCPScope> scopes) {
    auto reply = co_await tools_->call(std::move(name), std::move(arguments), std::move(client), std::move(scopes));
    Run run{std::move(reply.result), {}};
    for (auto& entry : reply.entries)
        run.entries.push_back(Entry{std::move(entry.summary), entry.outcome, std::move(entry.undo)});
    co_return run;
}

// The result turns round here: an empty optional means the undo worked, a string is the reason it
// didn't.
asio::awaitable<std::optional<std::string>> MCPMailToolRunner::undo(MCPUndoAction action) {
    auto undone = co_await tools_->undo(std::move(action));
    if (undone) co_return std::nullopt;
    co_return undone.error();
}

asio::awaitable<bool> MCPMailToolRunner::requestApproval(MCPMailApproval::Request request) {
    // With no panels to ask through, the answer is no.
    if (!prompts_) co_return false;
    const auto answer = co_await prompts_->requestApproval(panelQuestion(request));
    co_return answer.approved;
}

}  // namespace corvane
