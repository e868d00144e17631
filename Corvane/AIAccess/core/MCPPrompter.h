#pragma once
// Decides when an approval panel may be shown: one at a time, in the order asked, never while
// the app is locked, and never for a request made before its owner withdrew every prompt (the
// kill switch, the app lock engaging). A panel refuses by itself after its timeout. Lives on the
// main executor; requestApproval may be awaited from anywhere.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <asio/any_io_executor.hpp>

#include "AIAccess/core/MCPApprovalPrompts.h"
#include "Support/Uuid.h"

namespace corvane {

class Clock;
class MCPPromptPresenter;

class MCPPrompter final : public MCPApprovalPrompts, public std::enable_shared_from_this<MCPPrompter> {
public:
    static std::shared_ptr<MCPPrompter> make(asio::any_io_executor main, std::shared_ptr<Clock> clock,
                                             MCPPromptPresenter& presenter, std::function<bool()> isLocked);

    asio::awaitable<MCPPromptAnswer> requestApproval(MCPPromptRequest request) override;
    // A request made for one MCP connection, withdrawn (refused) when that connection ends.
    asio::awaitable<MCPPromptAnswer> requestApproval(MCPPromptRequest request, std::optional<Uuid> connection);

    // --- Main executor ---
    // Refuses the open panel and every queued request; requests made afterwards are handled
    // normally. The app does it as it quits.
    void withdrawAll();
    // Refuses the requests made for this connection: its open panel goes, its queued ones are
    // never shown.
    void withdraw(const Uuid& connection);
    std::int64_t generation() const { return generation_; }
    bool isShowing() const { return current_ != nullptr; }
    std::size_t queued() const { return queue_.size(); }

private:
    struct Pending;
    MCPPrompter(asio::any_io_executor main, std::shared_ptr<Clock> clock, MCPPromptPresenter& presenter,
                std::function<bool()> isLocked);
    void enqueue(MCPPromptRequest request, std::optional<Uuid> connection, std::function<void(MCPPromptAnswer)> done);
    void pump();
    void finishCurrent(MCPPromptAnswer answer);

    asio::any_io_executor main_;
    std::shared_ptr<Clock> clock_;
    MCPPromptPresenter& presenter_;
    std::function<bool()> isLocked_;
    std::int64_t generation_ = 0;
    std::uint64_t turns_ = 0;
    std::deque<std::unique_ptr<Pending>> queue_;
    std::unique_ptr<Pending> current_;
};

}  // namespace corvane
