#include "MailStore/core/TriageHookup.h"

#include "MIME/Signature.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

void TriageHookup::setInboxList(MailStore& store, const MailboxRef& ref, const std::vector<MessageSummary>& messages) {
    store.setInboxLists(ref.accountID, store.hidingPendingRemovals(messages, ref.accountID));
}

std::vector<MessageSummary> TriageHookup::hidingPendingRemovals(const MailStore& store,
                                                                std::vector<MessageSummary> messages) {
    const auto& shown = store.selectedMailbox();
    return store.hidingPendingRemovals(std::move(messages),
                                       shown ? std::optional<Uuid>(shown->accountID) : std::nullopt);
}

asio::awaitable<std::optional<TriageHookup::ShieldResult>> TriageHookup::shieldResult(
    MailStore&, std::shared_ptr<const ParsedMessage>) {
    co_return std::nullopt;
}

void TriageHookup::changeScreener(MailStore& store, const std::function<void(ScreenerBook&)>& change) {
    store.changeBooks([&change](StoreBooks& books) { change(books.screenerBook); });
}

asio::awaitable<bool> TriageHookup::sendDueOutboxItems(MailStore&) { co_return false; }

ComposeDraft TriageHookup::newDraft(MailStore& store) {
    ComposeDraft draft;
    draft.id = Uuid::random();
    if (auto account = store.defaultComposeAccount()) {
        draft.accountID = account->id;
        draft.body = Signature::apply(account->signature, "");
    }
    return draft;
}

}  // namespace corvane
