#pragma once
// The messages an operation on a selection must touch: every message of the selected
// conversations once, the messages grouped by their mailbox, or those in one message's mailbox.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MailboxKey.h"
#include "MessageList/MessageThread.h"

namespace corvane::BulkPlan {

using KeyFunction = std::function<std::optional<MailboxKey>(const MessageSummary&)>;

// Conversations and messages in order, each message (by its id) once.
std::vector<MessageSummary> messages(const std::vector<MessageThread>& threads);

// Groups in the order their keys first appear, messages in input order; a message without a key,
// or whose key and UID came before, is left out.
std::vector<std::pair<MailboxKey, std::vector<MessageSummary>>> messagesByMailbox(
    const std::vector<MessageSummary>& messages, const KeyFunction& key);

// The messages in exactly the anchor's mailbox (same account, same path), each UID once; nothing
// when the anchor has no key.
std::vector<MessageSummary> messages(const std::vector<MessageSummary>& messages,
                                     const MessageSummary& anchor, const KeyFunction& key);

// The IMAP UID set of the messages' UIDs.
std::string uidSet(const std::vector<MessageSummary>& messages);

}  // namespace corvane::BulkPlan
