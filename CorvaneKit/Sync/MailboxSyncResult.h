#pragma once
// What one sync pass of a mailbox brings back: the window of its newest messages, ready for the
// store to write under the UIDVALIDITY the server reported.
#include <cstdint>
#include <vector>

#include "Accounts/MessageSummary.h"

namespace corvane {

struct MailboxSyncResult {
    std::uint32_t uidValidity = 0;          // as SELECT reported it for this pass
    std::vector<MessageSummary> messages;   // the window without \Deleted ones, newest first
    std::int64_t totalCount = 0;            // EXISTS at SELECT, \Deleted messages included

    friend bool operator==(const MailboxSyncResult&, const MailboxSyncResult&) = default;
};

}  // namespace corvane
