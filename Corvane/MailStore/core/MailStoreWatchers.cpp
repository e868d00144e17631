// IDLE watchers: which mailboxes are watched (every eligible inbox and the selected folder), how
// watchers start (staggered during a restart) and stop, and what the store does with their
// reports.
#include <asio/post.hpp>

#include "MIME/MailError.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/TransportError.h"

namespace corvane {

// Drops watchers outside the wanted list, then starts the missing ones. A watcher that is still
// wanted keeps running untouched, so new credentials reach it only after its entry has left
// watchers_.
void MailStore::startWatchers() {
    std::set<Uuid> eligible;
    for (const auto& account : accounts_) {
        if (account.hasInsecureServer() || idleUnsupported_.contains(account.id)) continue;
        const auto state = passwordStates_.find(account.id);
        if (state == passwordStates_.end() || !state->second.isAvailable()) continue;
        if (sync_.pausedAccounts.contains(account.id)) continue;
        eligible.insert(account.id);
    }
    std::vector<MailboxRef> wanted;
    for (const auto& account : accounts_)
        if (eligible.contains(account.id)) wanted.push_back(MailboxRef{account.id, inboxPath(account.id)});
    if (selectedMailbox_ && eligible.contains(selectedMailbox_->accountID)) {
        // Stays true when the account's folder list is not loaded or lacks the path, so only a
        // listed folder marked unselectable is refused.
        bool selectable = true;
        if (const auto list = mailboxes_.find(selectedMailbox_->accountID); list != mailboxes_.end())
            for (const auto& mailbox : list->second)
                if (mailbox.path == selectedMailbox_->path) selectable = mailbox.isSelectable();
        if (selectable && std::find(wanted.begin(), wanted.end(), *selectedMailbox_) == wanted.end())
            wanted.push_back(*selectedMailbox_);
    }

    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) != wanted.end()) {
            ++it;
            continue;
        }
        idlingRefs_.erase(it->first);
        // The lambda's copy keeps the watcher alive until the posted stop runs. While the mailbox
        // has no entry in the map, handleWatcherState ignores reports for it.
        auto watcher = std::move(it->second);
        it = watchers_.erase(it);
        asio::post(env_.main, [watcher] { watcher->stop(); });
    }

    std::map<Uuid, std::size_t> accountOrder;
    for (std::size_t index = 0; index < accounts_.size(); ++index) accountOrder.emplace(accounts_[index].id, index);
    std::vector<MailboxRef> toStart;
    for (const auto& ref : wanted)
        if (!watchers_.contains(ref)) toStart.push_back(ref);
    // Inboxes come first, then account list order, which decides who gets the short delays below.
    // With accounts A and B and B's folder Work selected: A's inbox, B's inbox, Work.
    std::stable_sort(toStart.begin(), toStart.end(), [&](const MailboxRef& a, const MailboxRef& b) {
        const bool aInbox = isInbox(a);
        const bool bInbox = isInbox(b);
        if (aInbox != bInbox) return aInbox;
        const auto orderOf = [&](const MailboxRef& ref) {
            const auto found = accountOrder.find(ref.accountID);
            return found == accountOrder.end() ? std::size_t{0} : found->second;
        };
        return orderOf(a) < orderOf(b);
    });

    std::weak_ptr<MailStore> weak = weak_from_this();
    for (std::size_t position = 0; position < toStart.size(); ++position) {
        const MailboxRef ref = toStart[position];
        const MailAccount* account = findAccount(ref.accountID);
        if (account == nullptr || !env_.makeWatcher) continue;
        StoreWatcher::Callbacks callbacks{
            [weak, ref](MailboxWatcher::State state) {
                if (auto self = weak.lock()) self->handleWatcherState(state, ref);
            },
            [weak, ref] {
                if (auto self = weak.lock()) self->handleWatcherChange(ref);
            },
            [weak, ref] {
                if (auto self = weak.lock()) self->scheduleFlagRefresh(ref);
            },
        };
        auto watcher = env_.makeWatcher(*account, ref.path, credentials(*account), std::move(callbacks));
        if (!watcher) continue;
        // Entered before the start is posted, because handleWatcherState drops reports for
        // mailboxes missing from the map.
        watchers_[ref] = watcher;
        // Integer division puts four watchers in each step: positions 0 to 3 add 0, 4 to 7 add
        // 0.5, and position 9 adds 1.0. With random() giving 0.4, position 9 gets 1.0 + 0.1 = 1.1.
        const double delay =
            sync_.staggerNextWatcherStarts ? static_cast<double>(position / 4) * 0.5 + env_.random() * 0.25 : 0;
        asio::post(env_.main, [watcher, delay] { watcher->start(delay); });
    }
    publishIdleAccounts();
}

// Only inboxes count: an account whose selected folder idles while its inbox does not is left out.
// The notification goes out only if the set differs, so callers may run this after any change to
// idlingRefs_.
void MailStore::publishIdleAccounts() {
    std::set<Uuid> idle;
    for (const auto& ref : idlingRefs_)
        if (isInbox(ref)) idle.insert(ref.accountID);
    if (idle == idleAccounts_) return;
    idleAccounts_ = std::move(idle);
    notify(StoreGroup::activity);
}

// Clearing the map makes startWatchers treat each wanted mailbox as missing, and clearing
// idleUnsupported_ gives those accounts another try. The stagger flag is read while the delays are
// computed, not in the posted starts, so it can be reset right after the call.
void MailStore::restartWatchers() {
    for (const auto& [ref, watcher] : watchers_) asio::post(env_.main, [watcher = watcher] { watcher->stop(); });
    watchers_.clear();
    idlingRefs_.clear();
    idleUnsupported_.clear();
    sync_.staggerNextWatcherStarts = true;
    startWatchers();
    sync_.staggerNextWatcherStarts = false;
}

// Does not bar the account: the next startWatchers brings its watchers back unless the account has
// become ineligible.
void MailStore::stopWatchers(const Uuid& account) {
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (it->first.accountID != account) {
            ++it;
            continue;
        }
        auto watcher = std::move(it->second);
        it = watchers_.erase(it);
        asio::post(env_.main, [watcher] { watcher->stop(); });
    }
    std::erase_if(idlingRefs_, [&](const MailboxRef& ref) { return ref.accountID == account; });
    publishIdleAccounts();
}

void MailStore::reconnectAccount(const Uuid& account) {
    dropSession(account);
    stopWatchers(account);
    // Both this and the stop must precede startWatchers, which skips accounts marked unsupported
    // and leaves existing watchers as they are.
    idleUnsupported_.erase(account);
    startWatchers();
    restartOutboxTask();
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{account};
    request.folderLists = true;
    request.unblock = account;
    syncJobs(std::move(request));
    if (isUnifiedInboxSelected()) return;
    if (selectedMailbox_ && selectedMailbox_->accountID == account) refreshSelected();
}

void MailStore::handleWatcherState(const MailboxWatcher::State& state, const MailboxRef& ref) {
    const auto watcher = watchers_.find(ref);
    if (watcher == watchers_.end()) return;
    if (std::holds_alternative<MailboxWatcher::Idling>(state)) {
        idlingRefs_.insert(ref);
    } else if (std::holds_alternative<MailboxWatcher::Connecting>(state) ||
               std::holds_alternative<MailboxWatcher::Stopped>(state)) {
        idlingRefs_.erase(ref);
    } else if (std::holds_alternative<MailboxWatcher::Unsupported>(state)) {
        // The mark keeps later startWatchers calls from recreating these watchers until a
        // reconnect or restart clears it. stopWatchers posts the stop, so the reporting watcher is
        // not stopped inside its own callback.
        idleUnsupported_.insert(ref.accountID);
        stopWatchers(ref.accountID);
    } else if (const auto* failed = std::get_if<MailboxWatcher::AuthenticationFailed>(&state)) {
        handleSessionError(StoreSession::Error{TransportError{MailError::authenticationFailed(failed->reason)}},
                           ref.accountID);
    } else if (const auto* waiting = std::get_if<MailboxWatcher::WaitingToRetry>(&state)) {
        idlingRefs_.erase(ref);
        std::weak_ptr<MailStore> weak = weak_from_this();
        // The reason is copied since state may be gone when this runs, and the watcher is looked
        // up again because it may have been removed in between.
        asio::post(env_.main, [weak, ref, reason = waiting->reason] {
            auto self = weak.lock();
            if (!self) return;
            const auto current = self->watchers_.find(ref);
            if (current != self->watchers_.end()) self->noteWatcherRefusal(*current->second, ref.accountID, reason);
        });
    }
    publishIdleAccounts();
}

void MailStore::handleWatcherChange(const MailboxRef& ref) {
    if (selectedMailbox_ == ref) {
        // Changes seen while the mailbox's pass runs are fetched by one more pass once it ends,
        // however many come: a pass begun anew at each report (a server may send thousands in a
        // row) never ended, and the list stayed empty.
        if (syncTask_ && syncTaskRef_ == ref && !(*syncTask_)->isCancelled() && !(*syncTask_)->isFinished()) {
            selectedSyncAgain_ = true;
            return;
        }
        refreshSelected();
        return;
    }
    // A report from a folder that is no longer selected and is not an inbox is dropped.
    if (!isInbox(ref)) return;
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{ref.accountID};
    request.retryNow = true;
    syncJobs(std::move(request));
}

}  // namespace corvane
