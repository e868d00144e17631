#pragma once
// The move-to-folder palette: the folders of all accounts with the recently used ones first,
// ranked as the user types, and the recent list itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Accounts/Mailbox.h"
#include "MessageList/FolderChoice.h"
#include "MessageList/MailboxKey.h"
#include "Support/Uuid.h"

namespace corvane::FolderPicker {

struct Account {
    Uuid id;
    std::string label;
    std::vector<Mailbox> mailboxes;  // in server order
};

// Every selectable folder but Drafts and the excluded ones, accounts and mailboxes in order; the
// recent ones that are still offered come first, in the order of `recent`, marked recent. No
// folder is listed twice.
std::vector<FolderChoice> choices(const std::vector<Account>& accounts,
                                  const std::unordered_set<MailboxKey>& excluding,
                                  const std::vector<MailboxKey>& recent);

// The entries the query matches, best first (equal scores in input order); all of them, in order,
// for a blank query. The query is folded (case and diacritics) and trimmed of spaces and tabs.
std::vector<FolderChoice> filter(const std::vector<FolderChoice>& choices, std::string_view query);

// The rank of one entry for an already folded and trimmed query; nothing when it doesn't match.
std::optional<std::int64_t> score(const FolderChoice& choice, std::string_view foldedQuery);

// The used key first, then the other keys in order, at most `limit` of them.
std::vector<MailboxKey> remember(const MailboxKey& used, const std::vector<MailboxKey>& recent,
                                 std::int64_t limit);

}  // namespace corvane::FolderPicker
