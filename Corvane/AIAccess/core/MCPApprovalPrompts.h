#pragma once
// The way anything that acts for an AI app asks the person first (admitting a new app, sending
// a draft, changing many conversations). Awaitable from any executor; never fails: every
// ending other than the confirm button is the refusal.
#include <asio/awaitable.hpp>

#include "AIAccess/core/MCPPromptRequest.h"

namespace corvane {

class MCPApprovalPrompts {
public:
    virtual ~MCPApprovalPrompts() = default;
    virtual asio::awaitable<MCPPromptAnswer> requestApproval(MCPPromptRequest request) = 0;
};

}  // namespace corvane
