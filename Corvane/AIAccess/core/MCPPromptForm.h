#pragma once
// What one approval panel shows and lets the person do: the ticked choices, whether the confirm
// button works, and the answer each button gives. The confirm button arms only a moment after
// the panel appears (the view arms it), so a click or key meant for another window can't
// approve a send.
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "AIAccess/core/MCPPromptRequest.h"

namespace corvane {

class MCPPromptForm {
public:
    // How long after showing the confirm button starts to work.
    static constexpr int armingDelayMilliseconds = 1000;
    // From this many recipients on the list scrolls in a box of limited height.
    static constexpr std::size_t scrollingRecipients = 7;

    explicit MCPPromptForm(MCPPromptRequest request);

    const MCPPromptRequest& request() const { return request_; }
    const std::set<std::string>& chosen() const { return chosen_; }
    bool isChosen(const std::string& id) const { return chosen_.contains(id); }
    void setChosen(const std::string& id, bool on);

    void arm() { armed_ = true; }
    bool isArmed() const { return armed_; }
    // Armed, and with choices at least one of them ticked.
    bool confirmEnabled() const;

    // The answer of the confirm button, or nothing while it doesn't work.
    std::optional<MCPPromptAnswer> confirm() const;
    static MCPPromptAnswer cancel() { return MCPPromptAnswer::refusal(); }

    std::size_t recipientCount() const;
    // "1 recipient", "N recipients" (0 takes the plural).
    std::string recipientsSummary() const;
    // "Recipients: To a, b; Cc c" for assistive technologies.
    std::string recipientsAccessibleLabel() const;
    bool showsBody() const { return request_.body && !request_.body->empty(); }

private:
    MCPPromptRequest request_;
    std::set<std::string> chosen_;
    bool armed_ = false;
};

}  // namespace corvane
