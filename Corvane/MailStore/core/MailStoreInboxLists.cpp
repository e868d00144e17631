// The per-account inbox lists: storing a fresh one, carrying changes made in a virtual list back
// into them, the Screener and Blocked boxes built from them, the recent unread messages, and the
// account colour setter.
#include <algorithm>
#include <unordered_map>

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Ties on date fall to the higher uid. Uids from different accounts can also tie; such pairs
// compare equal, so a stable sort leaves them in account order.
bool newestFirst(const MessageSummary& a, const MessageSummary& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.uid > b.uid;
}

}  // namespace

// Messages whose removal is still pending are taken out before the list is stored, so a fresh
// fetch doesn't bring them back. The pile check below reads the list as passed in, with those
// messages still in it.
void MailStore::setInboxList(const std::vector<MessageSummary>& list, const Uuid& account) {
    setInboxLists(account, hidingPendingRemovals(list, account));
    if (selectedMailbox_ && isVirtualSource(*selectedMailbox_)) rebuildMessages();
    // Replied-to messages leave Reply Later; the book is saved only when one did.
    if (!books_.piles.entries.empty()) {
        // The trial removal runs on a copy, because changePiles is to be called only when an entry
        // really leaves.
        PileBook probe = books_.piles;
        if (!probe.removeAnswered(list).empty())
            changePiles([list](PileBook& book) { book.removeAnswered(list); });
    }
    checkFollowUps();
}

// Compares the shown list with virtualSourceIDs_, the ids it held last time. With {a, b, c} before
// and {a, c} now, b was removed and leaves its account's inbox list. A stored message d that was
// in neither set stays, since its absence from the view says nothing about it.
void MailStore::refreshInboxLists() {
    std::unordered_map<std::string, const MessageSummary*> index;
    for (const auto& message : messages_) index.try_emplace(message.id(), &message);
    std::set<std::string> gone;
    for (const auto& id : virtualSourceIDs_)
        if (!index.contains(id)) gone.insert(id);
    for (const auto& account : accounts_) {
        const auto inbox = inboxLists_.find(account.id);
        if (inbox == inboxLists_.end()) continue;
        std::vector<MessageSummary> list;
        bool changed = false;
        for (const auto& message : inbox->second) {
            // The id is taken from a copy that carries the account, so a stored summary without
            // one still matches its shown counterpart.
            MessageSummary keyed = message;
            keyed.accountID = account.id;
            const std::string id = keyed.id();
            if (gone.contains(id)) {
                changed = true;
                continue;
            }
            const auto shown = index.find(id);
            // Differing flags are the only sign of an edit looked for here; the whole shown
            // summary then replaces the stored one.
            if (shown != index.end() && shown->second->flags != message.flags) {
                keyed = *shown->second;
                keyed.accountID = account.id;
                list.push_back(std::move(keyed));
                changed = true;
                continue;
            }
            list.push_back(message);
        }
        if (changed && storeInboxList(account.id, std::move(list))) publishMessages();
    }
    // The current ids become the baseline for the next call. Without this, the same removals would
    // be found again.
    virtualSourceIDs_.clear();
    for (const auto& [id, message] : index) virtualSourceIDs_.insert(id);
}

// Does nothing unless one of the two boxes is selected. Both are filtered from the inbox lists of
// the visible accounts, and differ only in the verdict they keep.
void MailStore::rebuildScreenerBox() {
    if (!selectedMailbox_) return;
    const bool screenerBox = *selectedMailbox_ == MailboxRef::screener();
    if (!screenerBox && *selectedMailbox_ != MailboxRef::blocked()) return;
    const auto screener = screenerPending();
    const ScreenerVerdict wanted = screenerBox ? ScreenerVerdict::screening : ScreenerVerdict::blocked;
    std::vector<MessageSummary> list;
    for (const auto& account : visibleAccounts()) {
        const auto inbox = inboxLists_.find(account.id);
        if (inbox == inboxLists_.end()) continue;
        for (const auto& message : inbox->second) {
            if (message.isDeleted() || screener->verdict(message) != wanted) continue;
            list.push_back(message);
            list.back().accountID = account.id;
        }
    }
    std::ranges::stable_sort(list, newestFirst);
    // The ids are recorded before the list is moved away, and give refreshInboxLists its baseline
    // for noticing what later leaves this box.
    virtualSourceIDs_.clear();
    for (const auto& message : list) virtualSourceIDs_.insert(message.id());
    setMessages(std::move(list));
    setIsSyncing(false);
    refreshOpenThread();
}

// Covers every account, not just the visible ones, and leaves out senders who are blocked or still
// being screened. Each summary is paired with its account, so callers needn't look it up.
std::vector<std::pair<MailAccount, MessageSummary>> MailStore::recentUnread(std::size_t limit) const {
    if (limit == 0) return {};
    const auto screener = screenerPending();
    std::vector<std::pair<MailAccount, MessageSummary>> found;
    for (const auto& account : accounts_) {
        const auto inbox = inboxLists_.find(account.id);
        if (inbox == inboxLists_.end()) continue;
        for (const auto& message : inbox->second) {
            if (message.isSeen() || message.isDeleted()) continue;
            const auto verdict = screener->verdict(message);
            if (verdict == ScreenerVerdict::screening || verdict == ScreenerVerdict::blocked) continue;
            found.emplace_back(account, message);
        }
    }
    // Everything is gathered and sorted before the cut, as the newest messages may sit in any
    // account. With 8 found and a limit of 5, the 3 oldest are dropped.
    std::ranges::stable_sort(found, [](const auto& a, const auto& b) { return a.second.date > b.second.date; });
    if (found.size() > limit) found.erase(found.begin() + static_cast<std::ptrdiff_t>(limit), found.end());
    return found;
}

// The edit is made on a copy and handed to updateAccounts as a whole list; an unknown account
// changes nothing.
void MailStore::setColorIndex(std::int64_t index, const Uuid& account) {
    auto list = accounts_;
    const auto found = std::ranges::find(list, account, &MailAccount::id);
    if (found == list.end()) return;
    found->colorIndex = index;
    updateAccounts(std::move(list));
}

}  // namespace corvane
