#pragma once
// The unified inbox: several accounts' message lists merged into one list, newest first, every
// message stamped with its account; the list's conversations (threaded per account, never across
// accounts); and the way back to per-account lists. Pure functions over values.
#include <cstdint>
#include <map>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "Support/Uuid.h"

namespace corvane::UnifiedInbox {

using AccountLists = std::map<Uuid, std::vector<MessageSummary>>;

// The messages of the accounts named in `accountOrder` (an id named twice keeps its first
// place), without those flagged \Deleted, each with `accountID` set; later date first, then the
// earlier account, then the larger UID. Accounts missing from the order contribute nothing.
std::vector<MessageSummary> mergedMessages(const AccountLists& lists, const std::vector<Uuid>& accountOrder);
// The same for lists handed over: their summaries are moved, not copied.
std::vector<MessageSummary> mergedMessages(AccountLists&& lists, const std::vector<Uuid>& accountOrder);

// The messages of `lists` merged into `merged`, which mergedMessages made of other lists in the
// same order, as mergedMessages of all of them together gives it (each added with `accountID`
// set); returns their positions in it, ascending. Only the new messages are sorted.
std::vector<std::uint32_t> mergeInto(std::vector<MessageSummary>& merged, const AccountLists& lists,
                                      const std::vector<Uuid>& accountOrder);

// `messages` is what mergedMessages gives of them split into the accounts of `lists` (only its
// keys matter) in `accountOrder`: each message of one of those accounts, none flagged \Deleted,
// in the merged list's order.
bool isMerged(const std::vector<MessageSummary>& messages, const AccountLists& lists,
              const std::vector<Uuid>& accountOrder);

// Conversations off: one conversation per message, in input order. On: each account's messages
// (no account is a group of its own) threaded on their own, all conversations ordered by isNewer.
std::vector<MessageThread> threads(std::vector<MessageSummary> messages, bool conversations);

// `a` sorts before `b`: its newest message is later, or as late with the greater key (compared
// by code point). Both must hold messages.
bool isNewer(const MessageThread& a, const MessageThread& b);

// The unified list back into per-account lists, `accountID` cleared: every given account present
// (perhaps empty), messages of other accounts or of none dropped, the list's order kept. An id
// given twice is one list, filled once.
AccountLists split(const std::vector<MessageSummary>& messages, const std::vector<Uuid>& accounts);

// The same over those given ids that are keys of `sources` (only its keys matter), in their
// given order.
template <class Source>
AccountLists split(const std::vector<MessageSummary>& messages, const std::map<Uuid, Source>& sources,
                   const std::vector<Uuid>& accounts) {
    std::vector<Uuid> present;
    for (const Uuid& account : accounts)
        if (sources.contains(account)) present.push_back(account);
    return split(messages, present);
}

// The unread count of each given account's first inbox mailbox, added up; an account without
// mailboxes or without an inbox adds 0.
std::int64_t unreadCount(const std::map<Uuid, std::vector<Mailbox>>& mailboxes, const std::vector<Uuid>& accounts);

}  // namespace corvane::UnifiedInbox
