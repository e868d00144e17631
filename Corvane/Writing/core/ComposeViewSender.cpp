// The sender of a compose window: choosing another account or identity, and what that changes.
#include "Compose/SignatureSwap.h"
#include "MailStore/core/MailStore.h"
#include "Writing/core/ComposeView.h"

namespace corvane {

void ComposeView::chooseSender(const std::optional<Uuid>& accountID, const std::optional<std::string>& identityEmail) {
    services_.flushEditor();
    MailStore& store = *services_.store;
    const auto signatureOf = [&store](const ComposeDraft& d) -> std::optional<std::string> {
        const auto identity = store.identity(d);
        return identity ? identity->signature : std::nullopt;
    };
    const ComposeDraft before = draft;
    draft.accountID = accountID;
    draft.identityEmail = identityEmail;
    const auto oldSignature = signatureOf(before).value_or("");
    const auto newSignature = signatureOf(draft).value_or("");
    if (oldSignature != newSignature && !services_.replaceSignature(signatureOf(before), signatureOf(draft)))
        draft.body = SignatureSwap::swap(draft.body, signatureOf(before), signatureOf(draft));
    // The old account's Drafts would otherwise keep a copy nobody edits any more.
    if (before.savedAsDraft && before.accountID != draft.accountID) {
        store.deleteDraftFromServer(before);
        draft.savedAsDraft = false;
        lastSaved.reset();
    }
    services_.flushEditor();
    services_.changed();
}

bool ComposeView::canSend() const {
    return !sending && services_.store && !services_.store->accounts().empty() && loadingAttachments == 0;
}

std::string ComposeView::reminderText(int days) { return days == 1 ? "1 day" : std::to_string(days) + " days"; }

}  // namespace corvane
