/*
 * Two checks without state: shows() adds the window and loaded-body conditions to countsAsDraft(),
 * where either the mailbox or the message's own flag is enough.
 */
#include "Reading/core/DraftBar.h"

namespace corvane {

bool DraftBar::countsAsDraft(const MessageSummary& summary, const std::optional<Mailbox>& selectedMailbox) {
    return (selectedMailbox && selectedMailbox->specialUse == SpecialUse::drafts) || summary.isDraft();
}

bool DraftBar::shows(const OpenMessage& open, bool inMessageWindow,
                     const std::optional<Mailbox>& selectedMailbox) {
    return !inMessageWindow && open.parsed && countsAsDraft(open.summary, selectedMailbox);
}

}  // namespace corvane
