#pragma once
// What shows approval panels on screen (the Qt panel in the app, a stand-in in tests). One panel
// at a time: the prompter never presents while one is open.
#include <functional>

#include "AIAccess/core/MCPPromptRequest.h"

namespace corvane {

class MCPPromptPresenter {
public:
    virtual ~MCPPromptPresenter() = default;
    // Shows the panel; `answer` is called at most once, on the main thread, when the person
    // confirms, declines or closes it.
    virtual void present(const MCPPromptRequest& request, std::function<void(MCPPromptAnswer)> answer) = 0;
    // Takes the open panel off the screen without answering.
    virtual void dismiss() = 0;
};

}  // namespace corvane
