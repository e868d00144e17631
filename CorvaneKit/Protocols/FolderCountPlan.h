#pragma once
// The decisions behind refreshing the unread and total counts of an account's folders: which
// folders get counted in a refresh, how the counts of one refresh merge with what was known
// before, and what a LIST ... RETURN (STATUS ...) reply (RFC 5819) yields. Pure functions.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MailboxListing.h"
#include "Protocols/MailboxStatusInfo.h"
#include "Protocols/UntaggedResponse.h"

namespace corvane::FolderCountPlan {

// The paths to ask STATUS for, in list order (neither sorted nor de-duplicated): every
// selectable mailbox on a full sweep; otherwise the inbox, the mailboxes with a special use and
// the priority paths that are listed. "\Noselect" and "\NonExistent" mailboxes are never counted.
std::vector<std::string> fromListings(const std::vector<Mailbox>& listings,
                                      const std::unordered_set<std::string>& priorityPaths, bool fullSweep);

// The mailboxes to keep after a refresh, in list order: a refreshed path keeps the counts it was
// listed with, any other takes the counts known before (the first earlier entry of its path), a
// newly listed one keeps its own; mailboxes no longer listed are dropped.
std::vector<Mailbox> mergeCounts(const std::vector<Mailbox>& listed, const std::vector<Mailbox>& previous,
                                 const std::unordered_set<std::string>& refreshed);

// What one LIST-STATUS command returned: the listings in reply order and the counts by mailbox
// name ("INBOX" for any letter case of it, other names exactly as received).
struct ListStatusResult {
    std::vector<MailboxListing> listings;
    std::map<std::string, MailboxStatusInfo> statuses;
    friend bool operator==(const ListStatusResult&, const ListStatusResult&) = default;
};

// Reads the untagged responses of a LIST-STATUS command; a later STATUS for the same name
// replaces the earlier one, and responses of other kinds are ignored.
ListStatusResult readListStatus(const std::vector<UntaggedResponse>& responses);

}  // namespace corvane::FolderCountPlan
