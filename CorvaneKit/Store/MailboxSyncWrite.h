#pragma once
// The result of one mailbox sync in the form written to the store, applied in one transaction:
// the UIDVALIDITY is recorded (a change first empties the mailbox), the summaries are merged in,
// stored UIDs of the window that the server no longer has are removed, and the server's count
// replaces the stored one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"

namespace corvane {

struct MailboxSyncWrite {
    std::string mailbox;  // the mailbox path
    std::uint32_t uidValidity = 0;
    std::vector<MessageSummary> messages;  // the sync window
    // The lowest UID of the window on the server; when absent the lowest UID among `messages`
    // stands for it.
    std::optional<std::uint32_t> windowLowestUID;
    std::int64_t serverCount = 0;
};

}  // namespace corvane
