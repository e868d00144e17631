/*
 * Keeps the state behind one approval panel. The constructor ticks the choices that start on,
 * setChosen() follows the person's ticks, and confirm() turns them into an answer once arm() has
 * been called. The recipient methods only put the request's list into words.
 */
#include "AIAccess/core/MCPPromptForm.h"

#include <utility>

namespace corvane {

MCPPromptForm::MCPPromptForm(MCPPromptRequest request) : request_(std::move(request)) {
    // Reads request_, because the parameter has already been moved from.
    for (const auto& choice : request_.choices)
        if (choice.initiallyOn) chosen_.insert(choice.id);
}

void MCPPromptForm::setChosen(const std::string& id, bool on) {
    if (on)
        chosen_.insert(id);
    else
        chosen_.erase(id);
}

// With no choices, arming is enough; with two choices and neither ticked, the button stays off
// even when armed.
bool MCPPromptForm::confirmEnabled() const { return armed_ && (request_.choices.empty() || !chosen_.empty()); }

std::optional<MCPPromptAnswer> MCPPromptForm::confirm() const {
    if (!confirmEnabled()) return std::nullopt;
    return MCPPromptAnswer{true, chosen_};
}

std::size_t MCPPromptForm::recipientCount() const {
    std::size_t total = 0;
    for (const auto& group : request_.recipients) total += group.addresses.size();
    return total;
}

std::string MCPPromptForm::recipientsSummary() const {
    const std::size_t total = recipientCount();
    return std::to_string(total) + (total == 1 ? " recipient" : " recipients");
}

std::string MCPPromptForm::recipientsAccessibleLabel() const {
    std::string label = "Recipients: ";
    bool firstGroup = true;
    for (const auto& group : request_.recipients) {
        if (!firstGroup) label += "; ";
        firstGroup = false;
        label += group.label + " ";
        for (std::size_t i = 0; i < group.addresses.size(); ++i) {
            if (i > 0) label += ", ";
            label += group.addresses[i];
        }
    }
    return label;
}

}  // namespace corvane
