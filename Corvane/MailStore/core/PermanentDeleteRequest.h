#pragma once
// A pending confirmation to delete a message (or its conversation) for good, and why it cannot go
// to Trash instead.
#include <cstdint>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"

namespace corvane {

struct PermanentDeleteRequest {
    enum class Reason : std::uint8_t { noTrashMailbox, alreadyInTrash };

    Uuid id;
    MailboxRef ref;
    MessageSummary message;
    std::vector<MessageSummary> conversation;
    Reason reason = Reason::noTrashMailbox;

    friend bool operator==(const PermanentDeleteRequest&, const PermanentDeleteRequest&) = default;
};

}  // namespace corvane
