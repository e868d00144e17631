#pragma once
// The person at the approval panels, for tests that run the real prompter: the answers given in
// advance, in order (none left is a refusal), and the title of every panel shown.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "AIAccess/core/MCPPromptPresenter.h"
#include "AIAccess/core/MCPPromptRequest.h"

namespace corvane::testing {

class AnsweringPresenter final : public MCPPromptPresenter {
public:
    void present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) override {
        titles.push_back(request.title);
        if (shown) shown(request);
        MCPPromptAnswer next = MCPPromptAnswer::refusal();
        if (!answers.empty()) {
            next = answers.front();
            answers.pop_front();
        }
        answer(next);
    }
    void dismiss() override {}

    std::deque<MCPPromptAnswer> answers;
    std::vector<std::string> titles;
    std::function<void(const MCPPromptRequest&)> shown;
};

}  // namespace corvane::testing
