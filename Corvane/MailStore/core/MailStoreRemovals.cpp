// The removal engine: archive, Trash, Junk, moves and deletion take messages out of every list at
// once, wait out the undo window under one toast, and only then run the server operation, one
// pending removal per source mailbox. A failure brings back exactly the messages that failed.
#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/TriageToast.h"
#include "MessageList/BulkPlan.h"
#include "MessageRows/SenderGroup.h"
#include "Store/MessageLibrary.h"

namespace corvane {

// The UIDs come out in the order of the targets. The server operation gets this list, and after a
// success the library deletes by the same one.
std::vector<std::uint32_t> PendingRemoval::uids() const {
    std::vector<std::uint32_t> result;
    result.reserve(targets.size());
    for (const auto& target : targets) result.push_back(target.uid);
    return result;
}

// The account is part of the key, so equal mailbox and UID pairs in two accounts stay apart in
// pendingRemovalKeys_.
std::string PendingRemoval::key(const Uuid& account, const MessageSummary& message) {
    return message.accountScopedID(account);
}

namespace {

// The mailbox a message lives in on a server: its own account, else the selected folder's; none
// for messages only a virtual source knows.
BulkPlan::KeyFunction mailboxOf(const MailStore& store) {
    // The closure holds the store by reference, so it must be used up within the call that made
    // it. Returning nullopt for the virtual account keeps such messages from being planned under a
    // mailbox that no server has.
    return [&store](const MessageSummary& message) -> std::optional<MailboxKey> {
        const auto ref = store.ref(message);
        if (!ref || ref->accountID == MailboxRef::virtualAccountID()) return std::nullopt;
        return MailboxKey{ref->accountID, ref->path};
    };
}

// The UIDs of a removal, asked about once per listed message: a bitmap while they are small
// enough, else a hash set.
class RemovalUIDs {
public:
    // The bitmap grows to the UID asked for or to twice its size, whichever is more, so rising
    // UIDs do not resize it one by one. On an empty set UID 1000 makes it 1001 bits long; UID 1001
    // then makes it 2002.
    void insert(std::uint32_t uid) {
        if (uid < bitmapLimit) {
            if (uid >= bits_.size()) bits_.resize(std::max<std::size_t>(uid + 1, bits_.size() * 2));
            bits_[uid] = true;
        } else {
            large_.insert(uid);
        }
    }
    bool contains(std::uint32_t uid) const {
        // The bitmap ends near the largest small UID inserted, so a UID past its end is answered
        // with false before it could be read out of range.
        if (uid < bitmapLimit) return uid < bits_.size() && bits_[uid];
        return large_.contains(uid);
    }

private:
    static constexpr std::uint32_t bitmapLimit = 1U << 24;  // 2 MB at most
    std::vector<bool> bits_;
    std::unordered_set<std::uint32_t> large_;
};

// The sort is stable: messages that newestFirst does not order keep the places they had, so rows
// do not swap when a list is sorted again.
void sortNewestFirst(std::vector<MessageSummary>& messages) {
    std::stable_sort(messages.begin(), messages.end(), MessageSummary::newestFirst);
}

// Adds the targets (without their account id) whose mailbox-scoped key the list lacks.
void addMissing(std::vector<MessageSummary>& list, const std::vector<MessageSummary>& targets) {
    // The set grows while the targets are added, so a target that a sync has already brought back
    // is skipped, and so is a second target with the same key.
    std::unordered_set<std::string> present;
    for (const auto& message : list) present.insert(message.baseID());
    for (const auto& target : targets)
        if (present.insert(target.baseID()).second) list.push_back(target.tagged(std::nullopt));
    sortNewestFirst(list);
}

// Commits the removals one after the other, while the store exists.
asio::awaitable<void> commitInOrder(std::weak_ptr<MailStore> weak, std::vector<Uuid> ids) {
    for (const auto& id : ids) {
        // The store is locked afresh for each removal because it may go away while the one before
        // waits for the server. The removals left over are then not started.
        auto self = weak.lock();
        if (!self) co_return;
        auto committing = self->commitRemoval(id);
        self.reset();
        co_await std::move(committing);
    }
}

}  // namespace

// --- Server operations -----------------------------------------------------------------------------

StoreSession::Task<bool> MailStore::serverMove(std::shared_ptr<StoreSession> session, MailboxRef ref,
                                               std::vector<std::uint32_t> uids, std::string destination) {
    // The session is a by-value parameter and so lives in the coroutine frame. It stays alive
    // until the server has answered, even if the store has dropped it by then.
    auto moving = session->move(std::move(uids), ref.path, std::move(destination));
    co_return co_await std::move(moving);
}

StoreSession::Task<bool> MailStore::serverDelete(std::shared_ptr<StoreSession> session, MailboxRef ref,
                                                 std::vector<std::uint32_t> uids) {
    auto deleting = session->deleteMessages(std::move(uids), ref.path);
    co_return co_await std::move(deleting);
}

PendingRemoval::Operation MailStore::movingTo(std::string destination) {
    // The destination is copied into the operation before the next statement moves it into the
    // closure. It is kept there for refreshAfterRemoval, which counts that folder too; with no
    // destination account it is taken to be in the source's account.
    PendingRemoval::Operation operation{{}, destination, std::nullopt};
    operation.work = [destination = std::move(destination)](std::shared_ptr<StoreSession> session, MailboxRef ref,
                                                            std::vector<std::uint32_t> uids) {
        // The closure passes a copy of its destination and keeps its own, so the work can be
        // called again with the same result.
        return serverMove(std::move(session), std::move(ref), std::move(uids), destination);
    };
    return operation;
}

// There is no destination here, so refreshAfterRemoval asks only for the source and the account's
// archive, all-mail and trash folders.
PendingRemoval::Operation MailStore::deleting() {
    return {[](std::shared_ptr<StoreSession> session, MailboxRef ref, std::vector<std::uint32_t> uids) {
                return serverDelete(std::move(session), std::move(ref), std::move(uids));
            },
            std::nullopt, std::nullopt};
}

// --- Hiding ----------------------------------------------------------------------------------------

std::size_t MailStore::pendingRemovalCount(const std::string& key) const {
    // Looking up with find keeps the question free of side effects: an unknown key counts as zero
    // and gets no entry. hidingPendingRemovals relies on the map being empty when nothing is
    // pending.
    const auto found = pendingRemovalKeys_.find(key);
    return found == pendingRemovalKeys_.end() ? 0 : found->second;
}

bool MailStore::isPendingRemoval(const MessageSummary& message, const std::optional<Uuid>& accountID) const {
    // The account a message carries wins over the one passed in, which stands in for lists whose
    // messages carry none. With neither there is no key to build, and the message counts as not
    // pending.
    const auto account = message.accountID ? message.accountID : accountID;
    return account && pendingRemovalCount(PendingRemoval::key(*account, message)) > 0;
}

std::vector<MessageSummary> MailStore::hidingPendingRemovalsShown(std::vector<MessageSummary> messages) const {
    // Messages without an account are judged as belonging to the selected mailbox's account. With
    // no mailbox selected, only messages that carry an account can be hidden.
    return hidingPendingRemovals(std::move(messages),
                                 selectedMailbox_ ? std::optional<Uuid>(selectedMailbox_->accountID) : std::nullopt);
}

std::vector<MessageSummary> MailStore::hidingPendingRemovals(std::vector<MessageSummary> messages,
                                                             const std::optional<Uuid>& accountID) const {
    if (pendingRemovalKeys_.empty()) return messages;
    std::erase_if(messages, [&](const MessageSummary& message) { return isPendingRemoval(message, accountID); });
    return messages;
}

// Keys are counted, not just noted, because two pending removals may hold the same message. With a
// count of 2, releasing one leaves 1 and the message stays hidden; it can show again only when the
// second is released.
void MailStore::holdKeys(const std::set<std::string>& keys) {
    for (const auto& key : keys) ++pendingRemovalKeys_[key];
}

void MailStore::releaseKeys(const std::set<std::string>& keys) {
    for (const auto& key : keys) {
        const auto found = pendingRemovalKeys_.find(key);
        if (found == pendingRemovalKeys_.end()) continue;
        // The entry goes at zero, so that an empty map again means nothing is pending.
        if (--found->second == 0) pendingRemovalKeys_.erase(found);
    }
}

// --- Starting removals -----------------------------------------------------------------------------

bool MailStore::removeMessages(const std::vector<MessageSummary>& messages, const std::string& title,
                               std::string symbol, bool undoable, std::function<void()> undo,
                               const RemovalTarget& target) {
    // The fixed title is wrapped as a function that ignores the messages. It is captured by
    // reference, which holds because the title is asked for before this call returns.
    return removeMessages(
        messages, [&title](const std::vector<MessageSummary>&) { return title; }, std::move(symbol), undoable,
        std::move(undo), target);
}

bool MailStore::removeMessages(const std::vector<MessageSummary>& messages, const RemovalTitle& title,
                               std::string symbol, bool undoable, std::function<void()> undo,
                               const RemovalTarget& target) {
    // The rows are held in a local for the whole call: the selection is worked out from them while
    // the lists behind them change.
    const auto rows = shownRows();
    return removeMessagesIn(*rows, messages, title, std::move(symbol), undoable, std::move(undo), target);
}

// Plans one entry per source mailbox and hands them to startRemovals together, so they share one
// toast and one undo. False means nothing was planned: no list was touched and the undo callback
// was dropped unused.
bool MailStore::removeMessagesIn(const ListRows& rows, const std::vector<MessageSummary>& messages,
                                 const RemovalTitle& title, std::string symbol, bool undoable,
                                 std::function<void()> undo, const RemovalTarget& target, bool unasked) {
    std::vector<PendingRemoval> plan;
    // Every planned message in one list for the title, moved back into its entry afterwards.
    std::vector<MessageSummary> planned;
    std::vector<std::size_t> sizes;
    for (auto& [key, group] : BulkPlan::messagesByMailbox(messages, mailboxOf(*this))) {
        MailboxRef source{key.accountID, key.path};
        auto operation = target(source);
        // A mailbox without an operation or a session is left out of the plan. Its messages stay
        // in the lists and are not counted in the title.
        if (!operation) continue;
        auto current = session(key.accountID);
        if (!current) continue;
        // The size is noted before the group is emptied into planned. Groups of 3 and 2 messages
        // give sizes 3 and 2, and the loop below hands positions 0 to 2 to the first entry and 3
        // to 4 to the second.
        sizes.push_back(group.size());
        planned.insert(planned.end(), std::make_move_iterator(group.begin()),
                       std::make_move_iterator(group.end()));
        // The targets are filled in below, once the title has seen them. The keys, the view and
        // the undo timer are set by startRemovals.
        plan.push_back(PendingRemoval{Uuid::random(),
                                      std::move(source),
                                      std::move(current),
                                      {},
                                      {},
                                      std::nullopt,
                                      std::move(*operation),
                                      std::nullopt});
    }
    if (plan.empty()) return false;
    // The title must be made while planned still holds the messages, as the loop after it moves
    // them out.
    const std::string text = title(planned);
    auto next = planned.begin();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto end = next + static_cast<std::ptrdiff_t>(sizes[i]);
        plan[i].targets.assign(std::make_move_iterator(next), std::make_move_iterator(end));
        next = end;
    }
    return startRemovals(std::move(plan), text, std::move(symbol), undoable, std::move(undo), std::nullopt,
                         rows, unasked);
}

void MailStore::removeSelected(std::optional<std::string> title, std::string symbol,
                               PendingRemoval::Operation operation) {
    const auto rows = shownRows();
    removeSelectedIn(*rows, std::move(title), std::move(symbol), std::move(operation));
}

void MailStore::removeSelectedIn(const ListRows& rows, std::optional<std::string> title,
                                 std::string symbol, PendingRemoval::Operation operation) {
    const auto selected = selectedSummary();
    if (!selected) return;
    SharedThread conversation;
    // In conversation view the whole conversation goes with the selected message. If the rows have
    // no conversation for it, just the message itself is removed.
    if (conversationView_) conversation = rows.threadContaining(selected->id());
    performRemovalIn(rows, conversation ? conversation->messages : std::vector<MessageSummary>{*selected}, *selected,
                     std::move(title), std::move(symbol), std::move(operation));
}

void MailStore::performRemoval(const std::vector<MessageSummary>& targets, const MessageSummary& primary,
                               std::optional<std::string> title, std::string symbol,
                               PendingRemoval::Operation operation) {
    const auto rows = shownRows();
    performRemovalIn(*rows, targets, primary, std::move(title), std::move(symbol), std::move(operation));
}

void MailStore::performRemovalIn(const ListRows& rows, const std::vector<MessageSummary>& targets,
                                 const MessageSummary& primary, std::optional<std::string> title, std::string symbol,
                                 PendingRemoval::Operation operation) {
    // The primary message alone decides the source mailbox and the session, so the plan has a
    // single entry. Without a real mailbox or a session nothing happens and no error is shown.
    const auto source = ref(primary);
    if (!source || source->accountID == MailboxRef::virtualAccountID()) return;
    auto current = session(source->accountID);
    if (!current) return;
    auto kept = BulkPlan::messages(targets, primary, mailboxOf(*this));
    if (kept.empty()) return;
    std::vector<PendingRemoval> plan;
    plan.push_back(PendingRemoval{Uuid::random(), *source, std::move(current), std::move(kept), {}, std::nullopt,
                                  std::move(operation), std::nullopt});
    // Without a title: no toast and no undo window.
    const bool undoable = title.has_value();
    // The primary's id goes along as the anchor for the selection, so the selection follows the
    // conversation acted on even when another message is selected.
    startRemovals(std::move(plan), title.value_or(""), std::move(symbol), undoable, nullptr, primary.id(), rows);
}

std::optional<std::string> MailStore::selectionAfterRemoving(const std::set<std::string>& removed,
                                                             const std::optional<std::string>& primaryID,
                                                             const ListRows& shown) const {
    // Message keys end in the UID: comparing it first spares building the key of every listed
    // message.
    RemovalUIDs removedUIDs;
    // Comparing UIDs first works only if every removed id has one. A single id without a UID turns
    // the shortcut off, and each message is then compared by its full id.
    bool byUID = true;
    for (const auto& id : removed)
        if (const auto uid = MessageSummary::uidInKey(id)) {
            removedUIDs.insert(*uid);
        } else {
            byUID = false;
        }
    const auto isRemoved = [&](const MessageSummary& message) {
        // A matching UID is only a hint, since two mailboxes may both hold UID 42. The full id
        // decides, and it is built only for messages that pass the first test.
        return (!byUID || removedUIDs.contains(message.uid)) && removed.contains(message.id());
    };

    // A conversation that keeps messages keeps the selection, on its newest remaining message.
    if (const auto anchor = primaryID ? primaryID : selectedMessageID_) {
        const auto anchorUID = MessageSummary::uidInKey(*anchor);
        const auto isAnchor = [&](const MessageSummary& message) {
            return (!anchorUID || message.uid == *anchorUID) && message.id() == *anchor;
        };
        // Finds the first conversation holding the anchor and picks its newest message that stays.
        // If messages A, B and C run from newest to oldest and A is removed, B is selected; if all
        // three go, the search ends and the neighbouring row is chosen instead.
        for (const auto& shared : shown.all) {
            const MessageThread& thread = threadOf(shared);
            if (std::ranges::none_of(thread.messages, isAnchor)) continue;
            const MessageSummary* newest = nullptr;
            for (const auto& message : thread.messages)
                if (!isRemoved(message) && (!newest || MessageSummary::newestFirst(message, *newest))) newest = &message;
            if (newest) return newest->id();
            break;
        }
    }
    // Else the row after the last one removed, or the one before it.
    return rowBesideGone(shown, [&](const MessageThread& thread) { return std::ranges::all_of(thread.messages, isRemoved); });
}

// The order of steps matters: the next selection is read from the rows before anything goes, the
// keys are held before the lists are filtered by them, and the caches learn of the removal before
// notify() publishes it. Only then are the entries registered and the commit or the undo timer
// started.
bool MailStore::startRemovals(std::vector<PendingRemoval> plan, const std::string& title, std::string symbol,
                              bool undoable, std::function<void()> undo, const std::optional<std::string>& primaryID,
                              const ListRows& rows, bool unasked) {
    std::set<std::string> removed;
    RemovalUIDs removedUIDs;
    for (const auto& entry : plan)
        for (const auto& message : entry.targets) {
            removed.insert(message.id());
            removedUIDs.insert(message.uid);
        }
    // The UID first: most messages are told apart without building their key.
    const auto isRemoved = [&](const MessageSummary& message) {
        return removedUIDs.contains(message.uid) && removed.contains(message.id());
    };

    // The selection moves on before the rows go, from the rows as they are shown now. A removal
    // nobody asked for moves it only off a message it takes, and gives none to an empty one.
    const bool selectedGoes = selectedMessageID_ && removed.contains(*selectedMessageID_);
    // A removal the user asked for also picks a selection when there was none. An unasked one
    // changes it only if the selected message is among those removed.
    const bool selectionGoes = unasked ? selectedGoes : !selectedMessageID_ || selectedGoes;
    std::optional<std::string> next;
    if (selectionGoes) next = selectionAfterRemoving(removed, primaryID, rows);
    // This is what Undo selects again: the bulk selection, or else the single selected message.
    // For an unasked removal it stays empty, so Undo leaves the selection alone.
    std::set<std::string> snapshot;
    if (!unasked) snapshot = requests_.bulkSelection;
    if (!unasked && snapshot.empty() && selectedMessageID_) snapshot.insert(*selectedMessageID_);
    // Kept with every entry so that restoreRemoval can tell whether the list on show is still the
    // one the messages were taken from.
    const auto shown = selectedMailbox_;

    // The inbox lists lose only removed messages, so a cached list may keep its base (see below).
    const std::uint64_t inboxFrom = inboxLists_.revision();
    // Set when an inbox list loses a message that matches by its pending key but not by its id in
    // the removed set. The pipeline is told only which ids went, so its cached list could not
    // follow, and the shortcut below is skipped.
    bool inboxLostOthers = false;
    // Every list loses the targets at once, and the list is republished once.
    for (auto& entry : plan) {
        const Uuid account = entry.ref.accountID;
        for (const auto& message : entry.targets) entry.keys.insert(PendingRemoval::key(account, message));
        // The keys must be held before the lists are filtered, because hidden asks
        // isPendingRemoval, which reads these counts.
        holdKeys(entry.keys);
        const auto hidden = [&](const MessageSummary& message) {
            return removedUIDs.contains(message.uid) && isPendingRemoval(message, account);
        };
        // The check comes first so that an account without an inbox list is not given an empty one
        // by the subscript.
        if (inboxLists_.contains(account))
            std::erase_if(inboxLists_.edit()[account], [&](const MessageSummary& message) {
                if (!hidden(message)) return false;
                inboxLostOthers = inboxLostOthers || !isRemoved(message);
                return true;
            });
        if (const auto list = unifiedSources_.find(account); list != unifiedSources_.end())
            std::erase_if(list->second, hidden);
    }
    // Read before the edit: both caches need the revision their contents were built from as well
    // as the one that follows.
    const std::uint64_t revision = messagesRevision_;
    std::erase_if(messages_.edit(), isRemoved);
    if (serverResults_) std::erase_if(*serverResults_, isRemoved);
    // Whole conversations leave the list: the cached ones are dropped rather than the rest threaded
    // again. notify() moves the revision on by one.
    conversationCache_.removed(revision, revision + 1, removed.size(), isRemoved);
    auto key = listBaseKey();
    // The key is built before notify() has run, so the coming revision is written in by hand. At
    // revision 7 the cached list is filed under 8, which is what messagesRevision_ holds after
    // notify().
    key.messagesRevision = revision + 1;
    if (!inboxLostOthers)
        listPipeline_->removed(revision, inboxFrom, std::move(key), removed.size(), isRemoved, messages_,
                               inboxLists_.get());
    notify(StoreGroup::messages);
    if (unasked) {
        // The bulk selection loses just the ids that went, and the requests are changed only if
        // there is such an id. The rest of what the user has ticked stays ticked.
        if (std::ranges::any_of(requests_.bulkSelection, [&](const std::string& id) { return removed.contains(id); }))
            changeRequests([&removed](StoreRequests& requests) {
                std::erase_if(requests.bulkSelection, [&](const std::string& id) { return removed.contains(id); });
            });
    } else if (!requests_.bulkSelection.empty()) {
        changeRequests([](StoreRequests& requests) { requests.bulkSelection.clear(); });
    }
    // A proposed id that is itself being removed counts as none, and the selection is then
    // cleared.
    if (selectionGoes && next != selectedMessageID_) setSelectedMessageID(next && !removed.contains(*next) ? next : std::nullopt);
    storeVisibleMessages();

    std::vector<Uuid> ids;
    const bool virtualShown = shown && isVirtualSource(*shown);
    for (auto& entry : plan) {
        // The virtual source stops counting these messages as its own. restoreRemoval puts the ids
        // back if the same source is still on show.
        if (virtualShown)
            for (const auto& message : entry.targets) virtualSourceIDs_.erase(message.id());
        entry.viewRef = shown;
        entry.sequence = ++removalSequence_;
        entry.unasked = unasked;
        // The id is noted before the entry is moved into the map. From here on the tasks and the
        // undo know the removals by id only, so one already committed or undone is simply not
        // found.
        ids.push_back(entry.id);
        pendingRemovals_.emplace(entry.id, std::move(entry));
    }

    std::weak_ptr<MailStore> weak = weak_from_this();
    // Nobody asked for an unasked removal, so its Undo stays as long as its toast, also with Undo
    // Send off.
    const std::int64_t undoWindow = std::max<std::int64_t>(undoSeconds_, unasked ? TriageToast::shortestSeconds : 0);
    // With an undo window of 0 seconds, a removal the user asked for is committed at once and its
    // toast has no Undo. An unasked one still waits, for at least the shortest toast time.
    if (!undoable || undoWindow <= 0) {
        StoreTask::spawn(env_.main, [weak, ids](TaskHandle) -> asio::awaitable<void> {
            auto committing = commitInOrder(weak, ids);
            co_await std::move(committing);
        });
        if (!title.empty()) showUndoToast(title, std::move(symbol), nullptr);
        return true;
    }

    // Undo works from ids and a weak pointer, so it does nothing once the store is gone. The
    // removals are undone first, because the ids looked up afterwards are those of the restored
    // lists.
    const auto undoAction = [weak, ids, undo = std::move(undo), snapshot]() {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& id : ids) self->undoRemoval(id);
        if (undo) undo();
        // The selection as it was, as far as its messages are known again; sender-group rows are
        // kept as they are.
        std::set<std::string> known;
        for (const auto& message : self->messages_) known.insert(message.id());
        if (self->serverResults_)
            for (const auto& message : *self->serverResults_) known.insert(message.id());
        std::set<std::string> kept;
        for (const auto& id : snapshot)
            if (known.contains(id) || SenderGroup::isGroupID(id)) kept.insert(id);
        // One message is selected as a message, while several become the bulk selection and clear
        // the single one. If nothing of the snapshot is known, the selection restoreRemoval made
        // stays.
        if (kept.size() == 1) {
            if (!SenderGroup::isGroupID(*kept.begin())) self->setSelectedMessageID(*kept.begin());
        } else if (kept.size() > 1) {
            self->changeRequests([&kept](StoreRequests& requests) { requests.bulkSelection = kept; });
            self->setSelectedMessageID(std::nullopt);
        }
    };
    showUndoToast(title, std::move(symbol), undoAction);
    // The id is read right after the toast is shown, so the timer later names this toast and not
    // whichever is up by then.
    const Uuid toastID = toast_->id;
    const auto wait = std::chrono::seconds(std::max<std::int64_t>(1, undoWindow));
    auto clock = env_.clock;
    auto task = StoreTask::spawn(env_.main, [weak, clock, wait, toastID, ids](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, wait);
        // Cancelling through undoRemoval interrupts the sleep, and the task ends here without
        // committing anything.
        if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
        if (task->isCancelled()) co_return;
        if (auto self = weak.lock()) {
            // From here on nothing can be undone: the toast stops offering it.
            self->withdrawToastUndo(toastID);
        } else {
            co_return;
        }
        auto committing = commitInOrder(weak, ids);
        co_await std::move(committing);
    });
    // All entries share the one timer, so undoing any of them cancels the commit for the whole
    // plan. The lookups by at() hold because the timer sleeps at least a second before it takes
    // entries out.
    for (const auto& id : ids) pendingRemovals_.at(id).task = task;
    return true;
}

// --- Commit, undo and restore ----------------------------------------------------------------------

asio::awaitable<void> MailStore::commitRemoval(Uuid id) {
    // The entry leaves the map before the server is asked. A second commit or a late undo of the
    // same id then finds nothing, so the operation cannot run twice or be undone halfway.
    const auto found = pendingRemovals_.find(id);
    if (found == pendingRemovals_.end()) co_return;
    PendingRemoval removal = std::move(found->second);
    pendingRemovals_.erase(found);
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Taken into a local because the list is needed twice: a copy goes to the server operation,
    // and the library deletes by it afterwards.
    const auto uids = removal.uids();
    auto operating = removal.operation.work(removal.session, removal.ref, uids);
    auto result = co_await std::move(operating);
    auto self = weak.lock();
    if (!self) co_return;
    // The keys stay held while the server works, so a list filtered in the meantime still hides
    // the messages. They are released on success and failure alike; otherwise restored messages
    // would go on counting as pending.
    self->releaseKeys(removal.keys);
    if (!result) {
        // Only this entry's messages come back. commitInOrder goes on with the next id, so a
        // failure in one mailbox does not stop the others.
        self->restoreRemoval(removal);
        self->showError(result.error());
        co_return;
    }
    if (removal.ref.accountID != MailboxRef::virtualAccountID())
        self->library_->deleteMessages(uids, removal.ref.accountID, removal.ref.path);
    self->showMarkedDeletedNote(*result, removal.ref, removal.targets.size());
    auto refreshing = self->refreshAfterRemoval(removal.ref, removal.operation);
    self.reset();
    co_await std::move(refreshing);
}

void MailStore::undoRemoval(const Uuid& id) {
    const auto found = pendingRemovals_.find(id);
    if (found == pendingRemovals_.end()) return;
    PendingRemoval removal = std::move(found->second);
    pendingRemovals_.erase(found);
    // The timer is cancelled before the messages return, so it cannot commit other entries of the
    // plan after the undo.
    if (removal.task) (*removal.task)->cancel();
    releaseKeys(removal.keys);
    restoreRemoval(removal);
}

// Serves both undo and a failed commit. Each list is mended by itself, since the user may have
// moved to another mailbox by now: the visible list only if it is still the same one, the inbox
// list whatever is shown.
void MailStore::restoreRemoval(const PendingRemoval& removal) {
    const Uuid account = removal.ref.accountID;
    // The list shown, when it is still the one the removal was made in.
    if (removal.viewRef && selectedMailbox_ == removal.viewRef && !isVirtualSource(*removal.viewRef)) {
        // A sync may have brought some targets back already. Only those missing are added, and
        // with none missing the list is neither sorted nor published again.
        std::unordered_set<std::string> present;
        for (const auto& message : messages_) present.insert(message.id());
        bool added = false;
        for (const auto& target : removal.targets)
            if (present.insert(target.id()).second) {
                messages_.edit().push_back(target);
                added = true;
            }
        if (added) {
            sortNewestFirst(messages_.edit());
            notify(StoreGroup::messages);
            storeVisibleMessages();
        }
    }
    // The inbox list, and the unified inbox built from it.
    if (removal.ref.path == inboxPath(account)) {
        // An account without an inbox list starts from an empty one, so the restored messages are
        // kept even then.
        auto list = inboxLists_.contains(account) ? inboxLists_.at(account) : std::vector<MessageSummary>{};
        addMissing(list, removal.targets);
        setInboxList(list, removal.ref.accountID);
        // Messages are stored under a UIDVALIDITY, without which their UIDs mean nothing later. If
        // none is held for this mailbox, the library is left as it is.
        if (const auto validity = uidValidity_.find(removal.ref); validity != uidValidity_.end())
            library_->storeMessages(
                inboxLists_.contains(account) ? inboxLists_.at(account) : inboxLists_.edit()[account],
                validity->second, account, removal.ref.path);
        if (const auto source = unifiedSources_.find(account); source != unifiedSources_.end()) {
            addMissing(source->second, removal.targets);
            if (isUnifiedInboxSelected()) showUnifiedSources();
        }
    }
    if (removal.viewRef && isVirtualSource(*removal.viewRef) && selectedMailbox_ == removal.viewRef)
        for (const auto& target : removal.targets) virtualSourceIDs_.insert(target.id());
    // The last target is selected again when the list knows it.
    if (removal.targets.empty() || removal.unasked) return;
    // One message stands for the whole removal. If neither the visible list nor the server results
    // hold it, for instance because another mailbox is open, the selection is left alone.
    const auto& last = removal.targets.back();
    const auto known = [&](const std::vector<MessageSummary>& list) {
        return std::ranges::any_of(list, [&](const MessageSummary& m) { return m.id() == last.id(); });
    };
    if (!known(messages_) && !(serverResults_ && known(*serverResults_))) return;
    // In conversation view the selection goes to the newest message of the conversation. If the
    // last target is an older reply, the latest message of its thread is selected instead.
    std::string selection = last.id();
    if (conversationView_)
        if (const auto thread = computedRows().threadContaining(last.id())) selection = thread->latest().id();
    setSelectedMessageID(selection);
}

void MailStore::showMarkedDeletedNote(bool markedOnly, const MailboxRef& ref, std::size_t count) {
    // The note is shown once per account, not per mailbox: after one for a first folder, a second
    // folder of the same account stays quiet for as long as the set keeps the account.
    if (!markedOnly || markedDeletedNoteShown_.contains(ref.accountID)) return;
    markedDeletedNoteShown_.insert(ref.accountID);
    setErrorMessage(markedDeletedNote(count, ref.path));
}

}  // namespace corvane
