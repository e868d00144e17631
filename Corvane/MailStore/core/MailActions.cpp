/*
 * Hands each request on to the store it was given and keeps no state, so a subclass can replace
 * one step and leave the rest to the store. Only the write-back of the visible list decides
 * something here: it picks a path by the kind of mailbox selected.
 */
#include "MailStore/core/MailActions.h"

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"

namespace corvane {

std::vector<MessageSummary> MailActions::runRules(MailStore& store, const MailboxRef& ref,
                                                  std::optional<std::uint32_t> highestKnown,
                                                  std::uint32_t uidValidity,
                                                  const std::vector<MessageSummary>& messages, std::int64_t) {
    return store.runRules(ref, highestKnown, uidValidity, messages);
}

void MailActions::loadPinsAndMutes(MailStore& store) { store.loadPinsAndMutes(); }

void MailActions::refreshOpenThread(MailStore& store) { store.refreshOpenThread(); }

std::vector<MessageSummary> MailActions::archivingMutedReplies(MailStore& store, std::vector<MessageSummary> messages,
                                                               const MailboxRef& ref) {
    return store.archiveMutedReplies(std::move(messages), ref);
}

void MailActions::storeVisibleMessages(MailStore& store) {
    const auto& selected = store.selectedMailbox();
    if (selected && MailStore::unifiedFolder(*selected)) {
        store.storeUnifiedFolderMessages();
        return;
    }
    if (selected && (*selected == MailboxRef::screener() || *selected == MailboxRef::blocked())) {
        store.refreshInboxLists();
        return;
    }
    // Comes after the unified, screener and blocked cases, which have write paths of their own and
    // must not be cut off by this return.
    if (!selected || selected->accountID == MailboxRef::virtualAccountID()) return;
    // A UID identifies a message only together with its mailbox's UID validity, so rows are not
    // written while that is unknown.
    const auto validity = store.uidValidity().find(*selected);
    if (validity == store.uidValidity().end()) return;
    store.library().storeMessages(store.messages(), validity->second, selected->accountID, selected->path);
}

}  // namespace corvane
