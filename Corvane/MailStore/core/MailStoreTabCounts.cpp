// The tab pills' counts. Conversations per tab come from the list; the built-in tabs' unread
// comes from the inbox itself: the server's list of its unread messages, corrected by the loaded
// pages' own flags (read or arrived since), so the pills agree with the inbox's unread count
// however many pages are loaded.
#include <map>
#include <unordered_map>

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Store/SearchQuery.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane {

namespace {

// Unread messages the pills count per account; an inbox with more keeps the first this many.
constexpr int kUnreadListLimit = 5000;

}  // namespace

void MailStore::refreshInboxUnread(const Uuid& account) {
    const auto inbox = specialMailbox(SpecialUse::inbox, account);
    auto current = session(account);
    if (!inbox || !current) return;
    inboxUnreadAskedAt_[account] = inbox->unreadCount;
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, current, account, path = inbox->path](TaskHandle) -> asio::awaitable<void> {
        auto asking = current->search(SearchQuery::parse("is:unread"), path, kUnreadListLimit);
        auto unread = co_await std::move(asking);
        auto self = weak.lock();
        if (!self) co_return;
        if (!unread) {
            // Asked again at the next change of the count.
            self->inboxUnreadAskedAt_.erase(account);
            co_return;
        }
        self->inboxUnread_[account] = std::move(*unread);
        self->notify(StoreGroup::messages);
    });
}

std::unordered_map<TabTarget, ListRows::Count> MailStore::tabTargetCounts() {
    auto counts = listRows().targetCounts;
    for (const auto& tab : organizer().layout.customTabs) counts.try_emplace(TabTarget::custom(tab.id), ListRows::Count{});
    if (!selectedMailbox_) return counts;
    std::vector<Uuid> shown;
    if (*selectedMailbox_ == MailboxRef::allInboxes()) shown = visibleAccountIDs();
    else if (isInbox(*selectedMailbox_)) shown = {selectedMailbox_->accountID};
    // The server is asked (in the background) whenever an inbox's unread count has moved since it
    // last listed that inbox's unread mail; until it first answers, the list's own counts stand.
    bool known = !shown.empty();
    for (const auto& account : shown) {
        const auto inbox = specialMailbox(SpecialUse::inbox, account);
        const auto asked = inboxUnreadAskedAt_.find(account);
        if (inbox && (asked == inboxUnreadAskedAt_.end() || asked->second != inbox->unreadCount))
            refreshInboxUnread(account);
        known = known && inboxUnread_.contains(account);
    }
    if (!known) return counts;

    std::unordered_map<std::string, const MessageSummary*> unread;
    for (const auto& account : shown)
        for (const auto& message : inboxUnread_.at(account)) unread.emplace(message.id(), &message);
    const auto& loaded = inboxLists_.get();
    for (const auto& account : shown) {
        const auto list = loaded.find(account);
        if (list == loaded.end()) continue;
        for (const auto& message : list->second) {
            if (message.isSeen()) unread.erase(message.id());
            else unread.insert_or_assign(message.id(), &message);
        }
    }
    std::map<InboxTab, std::int64_t> perTab;
    const auto promotionSenders = books_.screenerBook.promotionSenders();
    for (const auto& [id, message] : unread)
        ++perTab[SmartTabClassifier::tab(*message, books_.tabOverrides, vips_, promotionSenders)];
    for (const InboxTab tab : InboxTab::allCases()) counts[TabTarget::builtIn(tab)].unread = perTab[tab];
    return counts;
}

}  // namespace corvane
