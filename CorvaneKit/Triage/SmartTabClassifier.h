#pragma once
// The smart split of the inbox into Primary, Updates, Promotions and Paper Trail. A message's tab
// comes, first match wins, from the user's corrections, the VIP list, the senders the screener
// sends to Promotions, and then from its list headers, its sender's address and its subject
// against six fixed word tables. A conversation is Primary as soon as one message is, else it
// takes its last message's tab. Pure functions over constant tables.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "MessageList/VIPList.h"
#include "Organize/InboxTab.h"
#include "Triage/TabOverrides.h"

namespace corvane::SmartTabClassifier {

// Lower case. Sender words match the whole local part or one of its words (addressWords);
// subject phrases and domain marks are sought as substrings.
extern const std::array<std::string_view, 14> paperTrailSenderWords;
extern const std::array<std::string_view, 24> paperTrailSubjectPhrases;
extern const std::array<std::string_view, 18> promotionSenderWords;
extern const std::array<std::string_view, 18> promotionSubjectPhrases;
extern const std::array<std::string_view, 18> bulkSenderDomainMarks;
extern const std::array<std::string_view, 21> updateSenderWords;

// How many conversations a tab holds, and how many of them have unread mail.
struct Counts {
    std::size_t conversations = 0;
    std::size_t unread = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// What the rules read of a sender alone, taken once per sender where many messages share one.
struct SenderFacts {
    std::optional<InboxTab> settled;  // by a correction, the VIP list or the screener's Promotions
    bool paperTrailWord = false;      // the local part or one of its words is in a sender table
    bool promotionWord = false;
    bool updateWord = false;
    bool bulkDomain = false;  // the domain carries a bulk sender's mark
};

// The facts of a normalised address.
SenderFacts senderFacts(const std::string& address, const TabOverrides& overrides, const VIPList& vips,
                        const std::unordered_set<std::string>& promotionSenders);
// The tab of a message whose first From address normalises to the sender described; `scratch`
// holds the lower-cased subject (kept by the caller from message to message).
InboxTab tab(const MessageSummary& message, const SenderFacts& sender, std::string& scratch);

// `promotionSenders`: the normalised addresses the screener sends to Promotions
// (ScreenerBook::promotionSenders).
InboxTab tab(const MessageSummary& message, const TabOverrides& overrides, const VIPList& vips,
             const std::unordered_set<std::string>& promotionSenders);
// A conversation's messages in list order; an empty one is Primary.
InboxTab tabForMessages(const std::vector<MessageSummary>& messages, const TabOverrides& overrides,
                        const VIPList& vips, const std::unordered_set<std::string>& promotionSenders);
// Every tab, each with its (conversations, unread conversations).
std::map<InboxTab, Counts> tabCounts(const std::vector<MessageThread>& threads,
                                     const std::function<InboxTab(const MessageThread&)>& tabOf);

}  // namespace corvane::SmartTabClassifier
