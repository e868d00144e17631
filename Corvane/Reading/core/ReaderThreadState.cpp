#include "Reading/core/ReaderThreadState.h"

#include <algorithm>

#include "Kit/core/MessageWindowRoute.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

ReaderThreadState& ReaderThreadState::shared() {
    static ReaderThreadState state;
    return state;
}

std::optional<MessageRoute> ReaderThreadState::route(const MessageSummary& summary, const MailStore& store) {
    return MessageWindowRoute::of(summary, store);
}

void ReaderThreadState::update(const std::string& threadID, const std::vector<MessageSummary>& messages,
                               const std::optional<std::string>& selectedID) {
    std::vector<std::string> ids;
    ids.reserve(messages.size());
    for (const auto& message : messages) ids.push_back(message.id());
    if (threadID_ && *threadID_ == threadID) {
        // A message that arrived as the newest one opens; the user's choices stay.
        if (!ids.empty() && std::find(allIDs_.begin(), allIDs_.end(), ids.back()) == allIDs_.end())
            expanded_.insert(ids.back());
        allIDs_ = std::move(ids);
        return;
    }
    threadID_ = threadID;
    allIDs_ = std::move(ids);
    expanded_.clear();
    for (const auto& message : messages)
        if (!message.isSeen()) expanded_.insert(message.id());
    if (!allIDs_.empty()) expanded_.insert(allIDs_.back());
    const bool selectedHere = selectedID && std::find(allIDs_.begin(), allIDs_.end(), *selectedID) != allIDs_.end();
    if (selectedHere) expanded_.insert(*selectedID);
    focusedID_ = selectedHere ? selectedID : allIDs_.empty() ? std::nullopt : std::optional(allIDs_.back());
}

void ReaderThreadState::toggleExpanded(const std::string& id) {
    if (!expanded_.erase(id)) expanded_.insert(id);
    focusedID_ = id;
}

void ReaderThreadState::collapseAll() {
    expanded_.clear();
    if (!allIDs_.empty()) expanded_.insert(allIDs_.back());
}

void ReaderThreadState::expandAll() { expanded_ = std::set<std::string>(allIDs_.begin(), allIDs_.end()); }

void ReaderThreadState::toggleMessage(const std::optional<std::string>& fallback) {
    if (const auto target = focusedID_ ? focusedID_ : fallback) toggleExpanded(*target);
}

}  // namespace corvane
