#include "MailStore/core/TriageHookup.h"

#include "MailStore/core/MailStore.h"
#include "Trust/PrivacyShield.h"

namespace corvane {

void TriageHookup::loadBooks(MailStore& store, const std::vector<Uuid>& accounts) { store.loadTriageBooks(accounts); }

void TriageHookup::setInboxList(MailStore& store, const MailboxRef& ref, const std::vector<MessageSummary>& messages) {
    store.setInboxList(messages, ref.accountID);
}

std::vector<MessageSummary> TriageHookup::hidingPendingRemovals(const MailStore& store,
                                                                std::vector<MessageSummary> messages) {
    const auto& shown = store.selectedMailbox();
    return store.hidingPendingRemovals(std::move(messages),
                                       shown ? std::optional<Uuid>(shown->accountID) : std::nullopt);
}

asio::awaitable<std::optional<TriageHookup::ShieldResult>> TriageHookup::shieldResult(
    MailStore& store, std::shared_ptr<const ParsedMessage> message) {
    auto run = store.shieldResult(std::move(message));
    auto shielded = co_await std::move(run);
    if (!shielded) co_return std::nullopt;
    co_return ShieldResult{std::move(shielded->html), std::make_shared<const PrivacyReport>(std::move(shielded->report))};
}

void TriageHookup::checkFollowUps(MailStore& store, Date) { store.checkFollowUps(); }

void TriageHookup::changeScreener(MailStore& store, const std::function<void(ScreenerBook&)>& change) {
    store.changeScreener(change);
}

void TriageHookup::rebuildTriageList(MailStore& store) { store.rebuildScreenerBox(); }

}  // namespace corvane
