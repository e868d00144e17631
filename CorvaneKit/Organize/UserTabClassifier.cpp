#include "Organize/UserTabClassifier.h"

#include <algorithm>
#include <vector>

#include "Accounts/SnoozeBook.h"
#include "Organize/ConditionMatcher.h"

namespace corvane::UserTabClassifier {

namespace {

// The newest message's stored tab that still names a tab; a stored custom tab that was deleted
// lets an older message decide.
std::optional<TabTarget> storedTab(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
                                   const StoredTabs& stored) {
    if (stored.empty()) return std::nullopt;
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        const auto key = SnoozeBook::keyFor(message->messageID);
        if (!key) continue;
        const auto found = stored.find(*key);
        if (found == stored.end()) continue;
        const auto custom = found->second.customID();
        if (!custom || std::any_of(tabs.begin(), tabs.end(), [&](const CustomTab& tab) { return tab.id == *custom; }))
            return found->second;
    }
    return std::nullopt;
}

std::optional<TabTarget> customTab(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
                                   std::optional<Uuid> accountID) {
    if (tabs.empty()) return std::nullopt;
    const std::optional<Uuid> assumed = messages.back().accountID ? messages.back().accountID : accountID;
    // Each message's texts are gathered once for all the tabs.
    std::vector<ConditionMatcher::Message> texts;
    texts.reserve(messages.size());
    for (const MessageSummary& message : messages) texts.emplace_back(message, assumed);
    for (const CustomTab& tab : tabs)
        if (ConditionMatcher(tab.conditions).matchesAny(texts)) return TabTarget::custom(tab.id);
    return std::nullopt;
}

std::optional<TabTarget> decided(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
                                 const StoredTabs& stored, std::optional<Uuid> accountID) {
    if (messages.empty()) return std::nullopt;
    if (auto found = storedTab(messages, tabs, stored)) return found;
    return customTab(messages, tabs, accountID);
}

}  // namespace

TabTarget tab(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs, const StoredTabs& stored,
              std::optional<Uuid> accountID, InboxTab fallback) {
    return decided(messages, tabs, stored, accountID).value_or(TabTarget::builtIn(fallback));
}

TabTarget tabComputingFallback(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
                               const StoredTabs& stored, std::optional<Uuid> accountID,
                               const std::function<InboxTab(std::span<const MessageSummary>)>& computeFallback) {
    if (auto found = decided(messages, tabs, stored, accountID)) return *found;
    return TabTarget::builtIn(computeFallback(messages));
}

std::unordered_map<TabTarget, TabCount> counts(std::span<const MessageThread> threads, std::span<const CustomTab> tabs,
                                               const std::function<TabTarget(const MessageThread&)>& classify) {
    std::unordered_map<TabTarget, TabCount> out;
    for (const InboxTab builtIn : InboxTab::allCases()) out[TabTarget::builtIn(builtIn)];
    for (const CustomTab& tab : tabs) out[TabTarget::custom(tab.id)];
    for (const MessageThread& thread : threads) {
        TabCount& count = out[classify(thread)];
        ++count.conversations;
        if (thread.unreadCount() > 0) ++count.unread;
    }
    return out;
}

}  // namespace corvane::UserTabClassifier
