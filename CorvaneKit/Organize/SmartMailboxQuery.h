#pragma once
// The two queries behind a smart mailbox, apart from its conditions: which accounts it visits,
// which of their loaded messages it lists (newest first, each stamped with the account it was
// found under) and how many of them are unread. Whether one message fits is the caller's
// matcher, so the smart mailbox record hands in its condition set here.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"

namespace corvane::SmartMailboxQuery {

using AccountLists = std::map<Uuid, std::vector<MessageSummary>>;
// Whether a message, found under the account, fits the smart mailbox.
using Matcher = std::function<bool(const MessageSummary& message, const Uuid& accountID)>;

// True when `accountIDs` is empty (every account) or holds the account.
bool includes(const std::vector<Uuid>& accountIDs, const Uuid& account);

// The accounts of `order` in turn (an id listed twice is visited twice), those `accountIDs`
// excludes skipped; their messages not flagged \Deleted that `matches` accepts, each a copy with
// `accountID` set to the account visited. Later date first, then the higher UID; ties keep the
// order found.
std::vector<MessageSummary> messages(const std::vector<Uuid>& accountIDs, const Matcher& matches,
                                     const AccountLists& lists, const std::vector<Uuid>& order);
// The same visit, counting the accepted messages flagged neither \Seen nor \Deleted.
std::int64_t unreadCount(const std::vector<Uuid>& accountIDs, const Matcher& matches,
                         const AccountLists& lists, const std::vector<Uuid>& order);

}  // namespace corvane::SmartMailboxQuery
