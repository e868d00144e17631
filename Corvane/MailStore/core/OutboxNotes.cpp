/*
 * Tells a waiting Outbox item from a failed one by its status and by comparing its note with the
 * four wait texts.
 */
#include "MailStore/core/OutboxNotes.h"

#include <variant>

#include "Accounts/OutboxItem.h"

namespace corvane::OutboxNotes {

bool isWait(const std::optional<std::string>& note) {
    return note && (*note == offlineWait || *note == passwordWait || *note == keychainWait || *note == helperWait);
}

std::optional<std::string> sendFailure(const OutboxItem& item) {
    if (const auto* failed = std::get_if<OutboxItem::Failed>(&item.status)) return failed->reason;
    // The match is exact: any other note, even an empty one, counts as a failure.
    if (std::holds_alternative<OutboxItem::Scheduled>(item.status) && item.retryNote && !isWait(item.retryNote))
        return item.retryNote;
    return std::nullopt;
}

}  // namespace corvane::OutboxNotes
