// Smart lists: the To Reply list and the smart mailboxes are not server folders; the store fills
// the message list for them from the inbox lists it already holds, synchronously, whenever one of
// their callers says something they depend on changed.
#include <algorithm>

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organize/SmartMailbox.h"
#include "Triage/Screener.h"

namespace corvane {

namespace {

// Smart mailboxes visit the accounts in the saved account order.
std::vector<Uuid> accountOrder(const std::vector<MailAccount>& accounts) {
    std::vector<Uuid> order(accounts.size());
    std::ranges::transform(accounts, order.begin(), &MailAccount::id);
    return order;
}

}  // namespace

void MailStore::rebuildMessages() {
    if (!selectedMailbox_) return;
    if (isVirtual(*selectedMailbox_))
        rebuildSmartList();
    else if (isVirtualSource(*selectedMailbox_))
        rebuildScreenerBox();
}

void MailStore::refreshSmartLists() {
    if (selectedMailbox_ && isVirtual(*selectedMailbox_)) rebuildSmartList();
}

std::map<Uuid, std::vector<MessageSummary>> MailStore::smartMailboxSource() const {
    std::map<Uuid, std::vector<MessageSummary>> source;
    for (const auto& id : visibleAccountIDs()) {
        auto& list = source[id];
        const auto inbox = inboxLists_.find(id);
        if (inbox == inboxLists_.end()) continue;
        std::ranges::copy_if(inbox->second, std::back_inserter(list),
                             [](const MessageSummary& message) { return !message.isDeleted(); });
    }
    return source;
}

void MailStore::rebuildSmartList() {
    if (!selectedMailbox_ || !isVirtual(*selectedMailbox_)) return;
    std::vector<MessageSummary> list;
    if (*selectedMailbox_ == toReply()) {
        // Compared with their current inputs, not with what the last turn saw.
        organizer().toReplyFresh = false;
        for (const auto& thread : toReplyThreads()) {
            if (thread.messages.empty()) continue;
            if (conversationView_)
                std::ranges::copy(thread.messages, std::back_inserter(list));
            else
                list.push_back(thread.messages.back());
        }
    } else if (const auto id = smartMailboxID(*selectedMailbox_)) {
        const auto& mailboxes = organizer().layout.smartMailboxes;
        const auto found = std::ranges::find(mailboxes, *id, &SmartMailbox::id);
        if (found != mailboxes.end()) {
            const auto screener = currentScreener();
            for (auto& message : found->messages(smartMailboxSource(), accountOrder(accounts_))) {
                const auto verdict = screener->verdict(message);
                if (verdict == ScreenerVerdict::screening || verdict == ScreenerVerdict::blocked) continue;
                list.push_back(std::move(message));
            }
        }
    }
    std::ranges::stable_sort(list, [](const MessageSummary& a, const MessageSummary& b) {
        if (a.date != b.date) return a.date > b.date;
        return a.uid > b.uid;
    });
    virtualSourceIDs_.clear();
    for (const auto& message : list) virtualSourceIDs_.insert(message.id());
    setMessages(std::move(list));
    setIsSyncing(false);
    refreshOpenThread();
}

std::optional<std::string> MailStore::smartListTitle(const std::optional<MailboxRef>& ref) {
    if (!ref) return std::nullopt;
    if (*ref == toReply()) return "To Reply";
    const auto id = smartMailboxID(*ref);
    if (!id) return std::nullopt;
    const auto& mailboxes = organizer().layout.smartMailboxes;
    const auto found = std::ranges::find(mailboxes, *id, &SmartMailbox::id);
    return found == mailboxes.end() ? "Filter" : found->name;
}

std::int64_t MailStore::unreadCount(const SmartMailbox& smartMailbox) const {
    // Unlike the list, the badge counts senders still held by the Screener. It reads the held Inbox
    // lists in place (the sidebar asks at each rebuild): only the visible accounts are visited.
    return smartMailbox.unreadCount(inboxLists_.get(), visibleAccountIDs());
}

}  // namespace corvane
