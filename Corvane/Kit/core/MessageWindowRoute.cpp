/*
 * Takes the account from the store's reference and the mailbox, uid and message ID from the
 * summary itself.
 */
#include "Kit/core/MessageWindowRoute.h"

#include "MailStore/core/MailStore.h"

namespace corvane {

std::optional<MessageRoute> MessageWindowRoute::of(const MessageSummary& summary, const MailStore& store) {
    const auto ref = store.ref(summary);
    if (!ref) return std::nullopt;
    return MessageRoute(ref->accountID, summary.mailbox, summary.uid, summary.messageID);
}

}  // namespace corvane
