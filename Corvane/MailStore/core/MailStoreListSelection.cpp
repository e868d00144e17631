// The message list's state and selection: the selection binding, keyboard range selection, the
// announcement of a multiple selection, the conversations a selection covers, sender groups and
// the pinned group's folding.
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <asio/post.hpp>

#include "MailStore/core/MailStore.h"
#include "MessageList/ListSelection.h"

namespace corvane {

// The change runs at once and the notice follows it, so observers read the finished state. The
// notice goes out even if `change` altered nothing.
void MailStore::changeListUI(const std::function<void(ListUIState&)>& change) {
    change(listUI_);
    notify(StoreGroup::requests);
}

// A bulk selection hides the reader's message; the two are never merged.
std::set<std::string> MailStore::selectionIDs() const {
    if (!requests_.bulkSelection.empty()) return requests_.bulkSelection;
    if (selectedMessageID_) return {*selectedMessageID_};
    return {};
}

void MailStore::clearBulkSelection() {
    if (requests_.bulkSelection.empty()) return;
    requests_.bulkSelection.clear();
    notify(StoreGroup::requests);
}

// Sorts the binding's ids into one of two places. None or one plain id goes to
// `selectedMessageID_`, while several ids, or a single sender group, go to `bulkSelection` and
// empty the reader. So {a} opens a, {a, b} is a bulk selection, and {group} is one as well
// although it holds one id.
void MailStore::updateSelection(const std::set<std::string>& ids) {
    const bool oneGroup = ids.size() == 1 && SenderGroup::isGroupID(*ids.begin());
    if (ids.size() < 2 && !oneGroup) {
        clearBulkSelection();
        std::optional<std::string> next = ids.empty() ? std::nullopt : std::optional(*ids.begin());
        // Selecting the message already in the reader must not open it again.
        if (next == selectedMessageID_) return;
        setSelectedMessageID(std::move(next));
        return;
    }
    // A binding that reports the same set again stops here, without a second notice or
    // announcement.
    if (ids == requests_.bulkSelection) return;
    requests_.bulkSelection = ids;
    notify(StoreGroup::requests);
    // Cleared only after the bulk set is in place, so `selectionIDs()` already answers the new
    // selection while the reader lets go of its message.
    if (selectedMessageID_) setSelectedMessageID(std::nullopt);
    announceSelection();
}

// A row is known by the id of its conversation's latest message, and the order is that of the
// visible rows. `extendSelection` steps through this order.
std::vector<std::string> MailStore::shownRowIDs() {
    std::vector<std::string> ids;
    for (const auto& thread : computedRows().visible) ids.push_back(threadOf(thread).latest().id());
    return ids;
}

void MailStore::extendSelection(int step) {
    const auto order = shownRowIDs();
    const auto current = selectionIDs();
    // The starting row is the reader's message if there is one, then the row the last extension
    // ended on, provided it is still selected, and failing both an edge of the selection.
    std::optional<std::string> anchor = selectedMessageID_;
    if (!anchor && listUI_.focusRow && current.contains(*listUI_.focusRow)) anchor = listUI_.focusRow;
    if (!anchor) {
        // The selected row nearest the direction of travel.
        for (const auto& id : order) {
            if (!current.contains(id)) continue;
            anchor = id;
            // Going up, the first hit is the topmost selected row; going down, the loop runs on
            // and keeps the last hit. With rows a b c d and b, c selected, a step of -1 starts at
            // b and a step of 1 at c.
            if (step < 0) break;
        }
    }
    auto extended = ListSelection::extend(current, anchor, order, step);
    // Shrunk to one row or none, the selection goes back through `updateSelection`, which opens a
    // single message in the reader. `focusRow` keeps its old value on this path.
    if (extended.selected.size() <= 1) {
        updateSelection(extended.selected);
        return;
    }
    requests_.bulkSelection = std::move(extended.selected);
    notify(StoreGroup::requests);
    if (selectedMessageID_) setSelectedMessageID(std::nullopt);
    // With the reader emptied, this row is what the next call starts from; without it each further
    // step would start from an edge of the selection.
    changeListUI([&](ListUIState& state) { state.focusRow = extended.focus; });
    announceSelection();
}

void MailStore::announceSelection() {
    // Counts conversations, not ids: one group id can stand for many, and two messages of the same
    // conversation count once and are not announced.
    const auto count = selectedThreads(computedRows()).size();
    if (count < 2) return;
    std::string text = std::to_string(count) + " conversations selected";
    // Published a turn later, after the list has taken the new selection, as the alert follows it.
    std::weak_ptr<MailStore> weak = weak_from_this();
    asio::post(env_.main, [weak, text = std::move(text)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        self->announcement_ = std::move(text);
        // Rises with each announcement, so two in a row with the same text still differ.
        ++self->announcementCount_;
        self->notify(StoreGroup::requests);
    });
}

std::vector<MessageThread> MailStore::selectedThreads() {
    // A bulk selection that matches no row gives an empty list here; it does not fall back to the
    // reader's message.
    if (!requests_.bulkSelection.empty()) return selectedThreads(computedRows());
    if (selectedMessageID_) {
        if (const auto thread = computedRows().threadContaining(*selectedMessageID_)) return {*thread};
    }
    // A message opened from outside the rows (a search hit, say) stands alone.
    const auto summary = selectedSummary();
    if (!summary) return {};
    return {MessageThread{{*summary}}};
}

// Collects the conversations with a selected message, then those of the selected groups, and
// returns them in the order of `rows.all`, each once.
std::vector<MessageThread> MailStore::selectedThreads(const ListRows& rows) const {
    const auto& bulk = requests_.bulkSelection;
    if (bulk.empty()) return {};
    std::vector<SharedThread> taken;
    std::unordered_set<std::string> takenIDs;
    const auto take = [&](const SharedThread& thread) {
        // `insert` reports true only for an id not seen before, so a conversation reached both by
        // its message and by its group is taken once.
        if (takenIDs.insert(threadOf(thread).id()).second) taken.push_back(thread);
    };
    for (const auto& thread : rows.all) {
        const auto& messages = threadOf(thread).messages;
        if (std::any_of(messages.begin(), messages.end(),
                        [&](const MessageSummary& message) { return bulk.contains(message.id()); }))
            take(thread);
    }
    for (const auto& id : bulk) {
        if (!SenderGroup::isGroupID(id)) continue;
        if (const SenderGroup* group = rows.group(id))
            for (const auto& thread : group->threads) take(thread);
    }
    std::unordered_map<std::string, std::size_t> position;
    // `try_emplace` keeps the first index should an id occur twice.
    for (std::size_t index = 0; index < rows.all.size(); ++index)
        position.try_emplace(threadOf(rows.all[index]).id(), index);
    const auto at = [&](const SharedThread& thread) {
        const auto found = position.find(threadOf(thread).id());
        // A conversation found only in a group has no place in `rows.all` and sorts to the end.
        // Positions 4, none, 1 come out as 1, 4, none, and the stable sort keeps several without a
        // place in the order they were taken.
        return found == position.end() ? std::numeric_limits<std::size_t>::max() : found->second;
    };
    std::stable_sort(taken.begin(), taken.end(),
                     [&](const SharedThread& a, const SharedThread& b) { return at(a) < at(b); });
    std::vector<MessageThread> result;
    result.reserve(taken.size());
    for (const auto& thread : taken) result.push_back(threadOf(thread));
    return result;
}

bool MailStore::selectedMessageIsUnread() {
    // In the conversation view one unread message anywhere in the conversation is enough.
    // Otherwise, or when no row holds the message, its own flag decides.
    if (conversationView_ && selectedMessageID_) {
        if (const auto thread = computedRows().threadContaining(*selectedMessageID_)) return thread->unreadCount() > 0;
    }
    const auto summary = selectedSummary();
    return summary && !summary->isSeen();
}

bool MailStore::isJunkMailboxSelected() const {
    // The virtual account's mailboxes are ruled out before the Junk lookup, which goes by account.
    if (!selectedMailbox_ || selectedMailbox_->accountID == MailboxRef::virtualAccountID()) return false;
    const auto junk = specialMailbox(SpecialUse::junk, selectedMailbox_->accountID);
    return junk && junk->path == selectedMailbox_->path;
}

void MailStore::toggleGroupExpanded(const std::string& groupID) {
    changeListUI([&](ListUIState& state) {
        // `erase` returns how many ids it removed: zero means the group was not expanded, so it is
        // added instead.
        if (!state.expandedGroups.erase(groupID)) state.expandedGroups.insert(groupID);
    });
}

void MailStore::togglePinnedGroupFolded() {
    changeListUI([](ListUIState& state) { state.pinnedFolded = !state.pinnedFolded; });
    // Read after the change above, so the stored value is the new state.
    writeDefault("pinnedGroupFolded", listUI_.pinnedFolded);
}

}  // namespace corvane
