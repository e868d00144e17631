#pragma once
// Runs the user's rules over message summaries and says per message what should happen to it.
// Touches no server and no file: it returns outcomes for the app's store to carry out, and keeps
// its bookkeeping (handled keys, activity, tabs) in the rules book it is handed. Pure functions
// apart from that book; the store calls them on the main thread.
#include <optional>
#include <span>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/MailRule.h"
#include "Organize/RuleBook.h"
#include "Organize/RuleOutcome.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane::RuleEngine {

// Every rule that counts (enabled, a usable condition, an action, matching) adds to one outcome,
// in list order: the first destination, tab and banner choice win, any rule can mark read or
// star. Nullopt when no rule counts. `accountID` stands in for a message without its own.
std::optional<RuleOutcome> evaluate(const MessageSummary& message, std::span<const MailRule> rules,
                                    std::optional<Uuid> accountID);

// New mail: each message not handled before (by its key in the book) runs once over the book's
// active rules; its key is remembered whether or not a rule matched. Returns one outcome per
// matched message, in message order, each logged in the book.
std::vector<RuleOutcome> process(std::span<const MessageSummary> messages, const Uuid& accountID,
                                 RuleBook& book, Date date);

// The rule editor's "Apply to Inbox…": the rules, disabled ones too, over the messages whether
// handled before or not (\Deleted ones skipped). Matched messages are logged and their keys
// remembered.
std::vector<RuleOutcome> applyNow(std::span<const MailRule> rules, std::span<const MessageSummary> messages,
                                  const Uuid& accountID, RuleBook& book, Date date);

// The candidates whose outcome does not silence their banner, in their order.
std::vector<MessageSummary> notifiable(std::span<const MessageSummary> candidates,
                                       std::span<const RuleOutcome> outcomes);

}  // namespace corvane::RuleEngine
