#pragma once
// Where each unified folder's messages come from: per account, the first selectable mailbox of
// the kind's role (for Flagged, the inbox's flagged messages when there is no flagged mailbox),
// which kinds exist at all, the sidebar's count, and the merged list. Pure functions over the
// mailbox lists as the app holds them (per account, in server order).
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Organize/UnifiedFolder.h"
#include "Organize/UnifiedFolderSource.h"
#include "Support/Uuid.h"

namespace corvane::UnifiedFolderResolver {

using MailboxLists = std::map<Uuid, std::vector<Mailbox>>;

// At most one source per account, in account order; none for snoozed, which has no mailbox.
std::vector<UnifiedFolderSource> sources(UnifiedFolder kind, const MailboxLists& mailboxes,
                                         const std::vector<Uuid>& accounts);
// Empty without accounts; otherwise flagged and snoozed, and every other kind that some account
// has a mailbox for.
std::set<UnifiedFolder> availableFolders(const MailboxLists& mailboxes, const std::vector<Uuid>& accounts);
// Flagged and drafts: the total of their own mailboxes (inboxes standing in add nothing); junk:
// its unread messages; the other kinds show no count (0).
std::int64_t count(UnifiedFolder kind, const MailboxLists& mailboxes, const std::vector<Uuid>& accounts);
// The loaded lists of the sources merged as the unified inbox merges (newest first, each stamped
// with its account, \Deleted left out), a flaggedOnly source's list reduced to its flagged
// messages. A later source of the same account replaces the earlier one's list.
std::vector<MessageSummary> messages(const std::map<UnifiedFolderSource, std::vector<MessageSummary>>& loaded,
                                     const std::vector<UnifiedFolderSource>& sources);

}  // namespace corvane::UnifiedFolderResolver
