/*
 * Keeps which messages of a conversation are unfolded and which one has the focus, and carries out
 * reader commands on them. update comes first: it stores the conversation's ids, which expanding
 * and collapsing all then work from. perform acts on the shared instance and reports through
 * onChange, except for quoted text, which the renderer keeps.
 */
#include "Reading/core/ReaderThreadState.h"

#include <algorithm>

#include "Kit/core/MessageWindowRoute.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"

namespace corvane {

ReaderThreadState& ReaderThreadState::shared() {
    static ReaderThreadState state;
    return state;
}

std::optional<MessageRoute> ReaderThreadState::route(const MessageSummary& summary, const MailStore& store) {
    return MessageWindowRoute::of(summary, store);
}

namespace {

// The messages a command acts on: the conversation when it shows as one, else the open message.
std::vector<OpenMessage> threadCommandTargets(const MailStore& store) {
    // A conversation of one message is handled as a single open message, so the thread needs at
    // least two.
    const auto& thread = store.openThread();
    if (store.conversationView() && thread.size() >= 2) return thread;
    if (store.openMessage()) return {*store.openMessage()};
    return {};
}

}  // namespace

void ReaderThreadState::perform(std::optional<ReaderCommand> command, MailStore& store, ReaderRenderer& renderer,
                                const OpenWindow& openWindow) {
    // No command means opening the selected message in its own window; without a selection, a
    // route or a callback nothing happens.
    if (!command) {
        const auto selected = store.selectedSummary();
        if (!selected) return;
        if (const auto found = route(*selected, store); found && openWindow) openWindow(*found);
        return;
    }
    const auto targets = threadCommandTargets(store);
    auto& state = shared();
    switch (*command) {
        // Returns early because nothing in this state changed, so its onChange stays silent.
        case ReaderCommand::toggleQuoted: renderer.toggleQuotes(targets); return;
        case ReaderCommand::toggleMessage:
            if (!state.focusedID_ && targets.empty()) return;
            // The last target is only a fallback: toggleMessage prefers the focused message.
            state.toggleMessage(targets.empty() ? std::nullopt : std::optional(targets.back().id()));
            break;
        case ReaderCommand::expandAll: state.expandAll(); break;
        case ReaderCommand::collapseAll: state.collapseAll(); break;
    }
    if (state.onChange) state.onChange();
}

bool ReaderThreadState::canPerform(std::optional<ReaderCommand> command, const MailStore& store,
                                   const ReaderRenderer& renderer) {
    if (!command) {
        const auto selected = store.selectedSummary();
        return selected && route(*selected, store).has_value();
    }
    if (*command == ReaderCommand::toggleQuoted) {
        const auto& thread = store.openThread();
        if (!thread.empty()) return renderer.hasQuotedText(thread);
        return store.openMessage() && renderer.hasQuotedText({*store.openMessage()});
    }
    return store.conversationView() && store.openThread().size() >= 2;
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
        // Replaced only after the search above, which needs the previous ids: going from a, b to
        // a, b, c opens c, while a, x, b opens nothing.
        allIDs_ = std::move(ids);
        return;
    }
    threadID_ = threadID;
    allIDs_ = std::move(ids);
    // Another conversation starts afresh with its unread messages, its last one and the selected
    // one open. With a, b, c, where only b is unread and a is selected, all three open and a takes
    // the focus.
    expanded_.clear();
    for (const auto& message : messages)
        if (!message.isSeen()) expanded_.insert(message.id());
    if (!allIDs_.empty()) expanded_.insert(allIDs_.back());
    // A selection from outside this conversation is ignored, and the focus goes to the last
    // message, or to none when the list is empty.
    const bool selectedHere = selectedID && std::find(allIDs_.begin(), allIDs_.end(), *selectedID) != allIDs_.end();
    if (selectedHere) expanded_.insert(*selectedID);
    focusedID_ = selectedHere ? selectedID : allIDs_.empty() ? std::nullopt : std::optional(allIDs_.back());
}

void ReaderThreadState::toggleExpanded(const std::string& id) {
    // erase returns 0 when the message was folded, and only then is it inserted.
    if (!expanded_.erase(id)) expanded_.insert(id);
    focusedID_ = id;
}

// The last message stays open, so a non-empty conversation never folds completely.
void ReaderThreadState::collapseAll() {
    expanded_.clear();
    if (!allIDs_.empty()) expanded_.insert(allIDs_.back());
}

void ReaderThreadState::expandAll() { expanded_ = std::set<std::string>(allIDs_.begin(), allIDs_.end()); }

void ReaderThreadState::toggleMessage(const std::optional<std::string>& fallback) {
    if (const auto target = focusedID_ ? focusedID_ : fallback) toggleExpanded(*target);
}

}  // namespace corvane
