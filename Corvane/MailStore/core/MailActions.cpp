#include "MailStore/core/MailActions.h"

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Sync/NewMailDetector.h"

namespace corvane {

std::vector<MessageSummary> MailActions::runRules(MailStore&, const MailboxRef&,
                                                  const std::optional<CachedMailbox>& snapshot,
                                                  std::uint32_t uidValidity,
                                                  const std::vector<MessageSummary>& messages, std::int64_t) {
    return NewMailDetector::candidates(snapshot, uidValidity, messages);
}

void MailActions::storeVisibleMessages(MailStore& store) {
    const auto& selected = store.selectedMailbox();
    if (selected && MailStore::unifiedFolder(*selected)) {
        store.storeUnifiedFolderMessages();
        return;
    }
    if (!selected || selected->accountID == MailboxRef::virtualAccountID()) return;
    const auto validity = store.uidValidity().find(*selected);
    if (validity == store.uidValidity().end()) return;
    store.library().storeMessages(store.messages(), validity->second, selected->accountID, selected->path);
}

}  // namespace corvane
