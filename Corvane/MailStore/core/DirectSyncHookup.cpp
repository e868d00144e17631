/*
 * Runs each sync request as one coroutine on the store's main executor, taking the chosen accounts
 * in turn. The accounts are picked and filtered before the coroutine starts; it then works from
 * its own copy of the ids. The store is held only weakly across the waits, so a running sync
 * doesn't keep it alive, and the work ends quietly once the store is gone.
 */
#include "MailStore/core/DirectSyncHookup.h"

#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/TriageHookup.h"
#include "Platform/Logger.h"
#include "Protocols/MailErrorText.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"

namespace corvane {

// The reason is not kept. The block lasts until a request unblocks the account or the account is
// forgotten.
void DirectSyncHookup::blockAccount(const Uuid& account, const std::string&) { blocked_.insert(account); }

// The text stays as the account's issue until a later inbox sync of that account succeeds and
// erases it.
void DirectSyncHookup::reportSyncFailure(MailStore& store, const StoreSession::Error& error, const Uuid& account) {
    const std::string text = MailErrorText::message(error);
    store.syncState().accountIssues[account] = text;
    Logger("sync").error("Corvane: sync failed: " + text);
}

std::optional<TaskHandle> DirectSyncHookup::syncJobs(MailStore& store, const SyncRequest& request) {
    // Unblocking comes before the filter below, so the request that lifts a block also syncs that
    // account.
    if (request.unblock) blocked_.erase(*request.unblock);
    std::vector<Uuid> ids;
    if (request.accountIDs) {
        // An empty list is not a missing one: it syncs no account, while a missing list means
        // every visible account.
        ids = *request.accountIDs;
    } else {
        for (const auto& account : store.visibleAccounts()) ids.push_back(account.id);
    }
    // Checked once, at the start: an account blocked or paused while the job runs is still synced
    // by it.
    std::erase_if(ids, [&](const Uuid& id) { return blocked_.contains(id) || store.syncState().pausedAccounts.contains(id); });

    std::weak_ptr<MailStore> weak = store.weak_from_this();
    const bool folderLists = request.folderLists;
    const double delay = request.delaySeconds;
    auto clock = store.environment().clock;
    return StoreTask::spawn(store.environment().main, [weak, ids, folderLists, delay,
                                                       clock](TaskHandle task) -> asio::awaitable<void> {
        if (delay > 0) {
            // The sleep's result is dropped because the loop checks for cancellation before each
            // account.
            auto sleep = task->sleep(*clock, std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(delay)));
            (void)co_await std::move(sleep);
        }
        for (const auto& id : ids) {
            if (task->isCancelled()) co_return;
            auto self = weak.lock();
            if (!self) co_return;
            auto session = self->session(id);
            if (!session) continue;
            if (folderLists) {
                const auto known = self->mailboxes().find(id);
                auto listing = session->mailboxes(known != self->mailboxes().end() ? known->second
                                                                                   : std::vector<Mailbox>{});
                // Let go of the store before waiting, then lock it again and stop if it has gone.
                self.reset();
                auto listed = co_await std::move(listing);
                self = weak.lock();
                if (!self) co_return;
                // A failed listing, or one for an account the store no longer has folders for, is
                // dropped and the inbox still syncs. The cache save must come first, as the next
                // call moves the list away.
                if (listed && self->mailboxes().contains(id)) {
                    self->cache().saveMailboxesAsync(*listed, id);
                    self->setMailboxes(id, std::move(*listed));
                }
            }
            const MailboxRef inbox{id, self->inboxPath(id)};
            // The library is held by its own shared pointer, since it is used while the store is
            // released.
            auto library = self->library().shared_from_this();
            self.reset();
            // Read before the new result is written, so the new-mail hand-off at the end can
            // compare against the earlier state.
            auto snapshotRead = library->mailboxSnapshot(id, inbox.path, 300);
            const std::optional<CachedMailbox> snapshot = co_await std::move(snapshotRead);
            auto syncing = session->syncMailbox(inbox.path, snapshot);
            auto result = co_await std::move(syncing);
            self = weak.lock();
            if (!self) co_return;
            if (!result) {
                // Reported only when the store didn't handle the error itself; either way the next
                // account follows.
                if (!self->handleSessionError(result.error(), id))
                    self->environment().sync->reportSyncFailure(*self, result.error(), id);
                continue;
            }
            self->syncState().accountIssues.erase(id);
            library->applySyncWrite(
                MailboxSyncWrite{inbox.path, result->uidValidity, result->messages, std::nullopt, result->totalCount}, id);
            auto& triage = *self->environment().triage;
            // Only the unified list goes through the pending-removal filter here; the inbox list
            // and the counts get the messages as synced.
            self->setUnifiedSource(id, triage.hidingPendingRemovals(*self, result->messages));
            if (self->isUnifiedInboxSelected()) self->showUnifiedSources();
            triage.setInboxList(*self, inbox, result->messages);
            self->updateMailboxCounts(inbox, result->totalCount, result->messages);
            self->handleNewMessages(inbox, snapshot, result->uidValidity, result->messages, result->totalCount);
        }
    });
}

}  // namespace corvane
