#pragma once
// The inbox tab of a conversation: a tab a rule stored for one of its messages wins (the newest
// such message decides), then the first custom tab whose conditions fit some message, then the
// built-in tab the caller worked out. Pure functions; the list projection calls tab() once per
// conversation every time it builds the list.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "Organize/CustomTab.h"
#include "Organize/InboxTab.h"
#include "Organize/TabTarget.h"
#include "Support/Uuid.h"

namespace corvane::UserTabClassifier {

// The rules book's tabs, under message keys.
using StoredTabs = std::map<std::string, TabTarget>;

// `messages` in conversation order (the last is the newest); `tabs` in the user's order;
// `stored` is looked up only by the Message-ID form of the key; `accountID` stands in for
// messages without their own. An empty conversation gets the fallback.
TabTarget tab(std::span<const MessageSummary> messages, std::span<const CustomTab> tabs,
              const StoredTabs& stored, std::optional<Uuid> accountID, InboxTab fallback);
// The same, with the fallback worked out from the messages only when nothing else decides.
TabTarget tabComputingFallback(
    std::span<const MessageSummary> messages, std::span<const CustomTab> tabs, const StoredTabs& stored,
    std::optional<Uuid> accountID,
    const std::function<InboxTab(std::span<const MessageSummary>)>& computeFallback);

// The tab of every conversation of a list, as tabComputingFallback gives it for each: the form
// for the list projection, which readies the custom tabs and indexes the stored tabs once for
// the whole list instead of once per conversation.
std::vector<TabTarget> tabsForThreads(
    std::span<const MessageThread> threads, std::span<const CustomTab> tabs, const StoredTabs& stored,
    std::optional<Uuid> accountID,
    const std::function<InboxTab(std::span<const MessageSummary>)>& computeFallback);

struct TabCount {
    std::size_t conversations = 0;
    std::size_t unread = 0;  // conversations with an unread message
    friend bool operator==(const TabCount&, const TabCount&) = default;
};

// The conversations under each tab as `classify` places them: every built-in tab and every
// given custom tab present, even at zero; a target outside them counted too.
std::unordered_map<TabTarget, TabCount> counts(
    std::span<const MessageThread> threads, std::span<const CustomTab> tabs,
    const std::function<TabTarget(const MessageThread&)>& classify);

}  // namespace corvane::UserTabClassifier
