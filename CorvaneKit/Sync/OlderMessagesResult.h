#pragma once
// One page of a mailbox's older mail, below the window a sync keeps.
#include <cstdint>
#include <vector>

#include "Accounts/MessageSummary.h"

namespace corvane {

struct OlderMessagesResult {
    std::uint32_t uidValidity = 0;         // as SELECT reported it
    std::vector<MessageSummary> messages;  // newest first
    bool hasMore = false;                  // undeleted messages remain below this page

    friend bool operator==(const OlderMessagesResult&, const OlderMessagesResult&) = default;
};

}  // namespace corvane
