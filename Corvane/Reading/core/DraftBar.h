#pragma once
// The bar that tells that the open message is a draft and offers to reopen it: in the main window
// only (a message window has its own toolbar), once the body is in, for a message in the selected
// Drafts mailbox or one flagged as a draft. Where it shows, the reply ideas don't.
#include <optional>

#include "Accounts/Mailbox.h"
#include "MailStore/core/OpenMessage.h"

namespace corvane {

struct DraftBar {
    // `selectedMailbox` is the record of the mailbox selected in the main window (none for a
    // virtual source such as the unified inbox, where only the flag decides).
    static bool countsAsDraft(const MessageSummary& summary, const std::optional<Mailbox>& selectedMailbox);
    static bool shows(const OpenMessage& open, bool inMessageWindow,
                      const std::optional<Mailbox>& selectedMailbox);
};

}  // namespace corvane
