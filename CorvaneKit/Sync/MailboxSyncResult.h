#pragma once
// What one sync pass of a mailbox brings back: the window of its newest messages, ready for the
// store to write under the UIDVALIDITY the server reported.
//
// A pass that could read only part of the window (a response the server sent unreadable, a
// connection that broke off in the middle of the FETCH, twice) still brings back what it read:
// `unread` names the window's messages it is missing and `incomplete` says why. The caller keeps
// what came and tries again later; a later pass fetches the missing ones anew.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Protocols/IMAPClientError.h"

namespace corvane {

struct MailboxSyncResult {
    std::uint32_t uidValidity = 0;          // as SELECT reported it for this pass
    std::vector<MessageSummary> messages;   // the window without \Deleted ones, newest first
    std::int64_t totalCount = 0;            // EXISTS at SELECT, \Deleted messages included
    std::vector<std::uint32_t> unread;      // window UIDs whose summaries could not be read, ascending
    std::optional<IMAPClientError> incomplete;  // why, while `unread` is not empty

    MailboxSyncResult() = default;
    MailboxSyncResult(std::uint32_t validity, std::vector<MessageSummary> window, std::int64_t total)
        : uidValidity(validity), messages(std::move(window)), totalCount(total) {}

    bool isComplete() const { return unread.empty(); }

    friend bool operator==(const MailboxSyncResult&, const MailboxSyncResult&) = default;
};

}  // namespace corvane
