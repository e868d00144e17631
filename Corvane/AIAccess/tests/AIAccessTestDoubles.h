/*
 * Lets a test play both the person at the approval panel and the mail tools behind the host. Each
 * double records what it is given, and the test reads the records and sets the answers by hand on
 * its own thread of control.
 */
#pragma once
// Stand-ins the AI access tests share: a presenter the test answers by hand, and mail tools that
// answer from a script.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AIAccess/core/MCPPromptPresenter.h"
#include "AIAccess/core/MCPToolRunner.h"

namespace corvane::testing {

class ScriptedPresenter final : public MCPPromptPresenter {
public:
    void present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) override {
        shown.push_back(request);
        answer_ = std::move(answer);
    }
    void dismiss() override {
        ++dismissed;
        // The callback is dropped without being called, so a dismissed panel gives no answer.
        answer_ = nullptr;
    }
    bool isOpen() const { return answer_ != nullptr; }
    // The person's answer to the open panel.
    void answer(MCPPromptAnswer answer) {
        // Emptied before the call: the callback may present the next panel, whose own callback
        // must not be wiped.
        if (auto done = std::exchange(answer_, nullptr)) done(std::move(answer));
    }

    std::vector<MCPPromptRequest> shown;
    int dismissed = 0;

private:
    std::function<void(MCPPromptAnswer)> answer_;
};

class ScriptedTools final : public MCPToolRunner {
public:
    asio::awaitable<Run> call(std::string name, MCPJSON::Object, MCPClientInfo client, std::set<MCPScope> scopes) override {
        calls.push_back(name);
        lastClient = client;
        lastScopes = scopes;
        co_return next;
    }
    asio::awaitable<std::optional<std::string>> undo(MCPUndoAction action) override {
        undone.push_back(action);
        co_return undoFailure;
    }

    // Stays in place after a call, so repeated calls get the same result until the test replaces
    // it.
    Run next;
    std::vector<std::string> calls;
    std::optional<MCPClientInfo> lastClient;
    std::set<MCPScope> lastScopes;
    std::vector<MCPUndoAction> undone;
    std::optional<std::string> undoFailure;
};

}  // namespace corvane::testing
