// The store's side of the sync scheduler: it is made once with the app's budgets and back-off,
// told every account's host family and the paused accounts, fed the jobs the rest of the store
// asks for, runs each job it hands back through the account's session, and publishes the statuses
// it reports.
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>

#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "SignIn/BackoffPolicy.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Sync/ConnectionBudget.h"
#include "Sync/NewMailDetector.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

namespace {

using JobResult = std::expected<void, StoreSession::Error>;

}  // namespace

void MailStore::startScheduler() {
    if (sync_.scheduler) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto main = env_.main;
    const SyncScheduler::Configuration configuration(4, std::nullopt, BackoffPolicy::network, BackoffPolicy::refusal);
    // Jobs run on the main executor, where the store lives; the scheduler itself runs apart.
    auto perform = [weak, main](SyncJob job) -> asio::awaitable<JobResult> {
        auto run = [weak, job]() -> asio::awaitable<JobResult> {
            auto self = weak.lock();
            if (!self) co_return JobResult{};
            auto running = self->runSyncJob(job);
            self.reset();
            co_return co_await std::move(running);
        };
        auto hop = asio::co_spawn(main, std::move(run), asio::use_awaitable);
        co_return co_await std::move(hop);
    };
    auto scheduler = std::make_shared<SyncScheduler>(env_.background, configuration, *env_.clock, env_.random,
                                                     std::move(perform));
    sync_.scheduler = scheduler;

    std::vector<std::pair<Uuid, std::string>> families;
    for (const auto& account : accounts_) families.emplace_back(account.id, ConnectionBudget::family(account.imap.host));
    const std::set<Uuid> paused = sync_.pausedAccounts;
    StoreTask::spawn(main, [weak, main, scheduler, families, paused](TaskHandle) -> asio::awaitable<void> {
        auto handler = [weak, main](Uuid account, AccountStatus status) -> asio::awaitable<void> {
            asio::post(main, [weak, account, status] {
                if (auto self = weak.lock()) self->applySyncStatus(status, account);
            });
            co_return;
        };
        auto installing = scheduler->setStatusHandler(std::move(handler));
        co_await std::move(installing);
        for (const auto& [account, family] : families) {
            auto registering = scheduler->setHostFamily(family, account);
            co_await std::move(registering);
        }
        for (const auto& account : paused) {
            auto pausing = scheduler->pause(account);
            co_await std::move(pausing);
        }
    });
    startHousekeeping();
}

std::optional<TaskHandle> MailStore::syncJobs(SyncRequest request) {
    if (!sync_.scheduler) return std::nullopt;
    std::vector<Uuid> requested;
    if (request.accountIDs)
        requested = *request.accountIDs;
    else
        for (const auto& account : accounts_) requested.push_back(account.id);
    std::vector<Uuid> eligible;
    for (const auto& id : requested)
        if (!sync_.pausedAccounts.contains(id) && findAccount(id)) eligible.push_back(id);

    std::optional<MailboxRef> selected = selectedMailbox_;
    if (selected && selected->accountID == MailboxRef::virtualAccountID()) selected.reset();
    std::vector<SyncJob> jobs;
    // The selected inbox is refreshed by its own path.
    const Date now = env_.clock->now();
    const auto fresh = [&](const std::map<Uuid, Date>& asked, const std::set<Uuid>& running, const Uuid& id) {
        if (!request.joinFresh) return false;
        const auto at = asked.find(id);
        return running.contains(id) || (at != asked.end() && isFresh(at->second));
    };
    const std::set<Uuid> listing(folderListings_.begin(), folderListings_.end());
    for (const auto& id : eligible)
        if ((!selected || selected->accountID != id || selected->path != inboxPath(id)) &&
            !fresh(inboxAskedAt_, inboxChecks_, id)) {
            jobs.emplace_back(id, SyncJob::Kind::inbox);
            inboxAskedAt_[id] = now;
        }
    if (request.folderLists)
        for (const auto& id : eligible)
            if (!fresh(foldersAskedAt_, listing, id)) {
                jobs.emplace_back(id, SyncJob::Kind::folders);
                foldersAskedAt_[id] = now;
            }
    std::optional<Uuid> focus;
    if (selected) focus = selected->accountID;

    auto scheduler = sync_.scheduler;
    return StoreTask::spawn(env_.main, [scheduler, request = std::move(request), eligible, jobs = std::move(jobs),
                                        focus](TaskHandle) -> asio::awaitable<void> {
        if (request.hostFamily) {
            auto step = scheduler->setHostFamily(request.hostFamily->first, request.hostFamily->second);
            co_await std::move(step);
        }
        if (request.unblock) {
            auto step = scheduler->unblock(*request.unblock);
            co_await std::move(step);
        }
        if (request.resume) {
            auto step = scheduler->resume(*request.resume);
            co_await std::move(step);
        }
        if (request.retryAll) {
            auto step = scheduler->retryAll();
            co_await std::move(step);
        }
        if (request.retryNow)
            for (const auto& id : eligible) {
                auto step = scheduler->retryNow(id);
                co_await std::move(step);
            }
        auto focusing = scheduler->setFocus(focus);
        co_await std::move(focusing);
        auto queueing = scheduler->enqueueContentsOf(jobs, request.delaySeconds);
        co_await std::move(queueing);
    });
}

bool MailStore::isFresh(Date asked) const { return env_.clock->now() - asked < std::chrono::seconds(5); }

asio::awaitable<JobResult> MailStore::runSyncJob(SyncJob job) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const Uuid id = job.accountID;
    // Jobs queued before a pause or a removal do nothing.
    if (sync_.pausedAccounts.contains(id) || !findAccount(id)) co_return JobResult{};
    // syncJobs leaves the selected inbox to its own path, so an inbox job that finds its inbox
    // selected was queued before the selection, whose own sync began since and covers it (at
    // start, a password read before the cached folders queues the inbox before it is shown).
    if (job.kind == SyncJob::Kind::inbox && selectedMailbox_ == MailboxRef{id, inboxPath(id)}) co_return JobResult{};
    const bool folders = job.kind == SyncJob::Kind::folders || job.kind == SyncJob::Kind::background;
    auto step = job.kind == SyncJob::Kind::visible ? retrySelectedSync(job) : folders ? refreshFolders(id) : checkInbox(id);
    auto result = co_await std::move(step);
    auto self = weak.lock();
    if (!self || result) co_return JobResult{};
    // A failed job brought nothing: Get New Mail asks again.
    if (job.kind != SyncJob::Kind::visible) (folders ? self->foldersAskedAt_ : self->inboxAskedAt_).erase(id);
    // The scheduler hears of the failure from the result, so the error handling leaves it alone.
    if (!self->handleSessionError(result.error(), id, true)) self->reportSyncFailure(result.error(), id);
    co_return std::move(result);
}

asio::awaitable<JobResult> MailStore::refreshFolders(Uuid account) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto current = session(account);
    if (!current) co_return JobResult{};
    const auto known = mailboxes_.find(account);
    std::set<std::string> keeping;
    if (selectedMailbox_ && selectedMailbox_->accountID == account) keeping.insert(selectedMailbox_->path);
    const Date asked = env_.clock->now();
    auto listing = current->mailboxes(std::move(keeping),
                                      known != mailboxes_.end() ? known->second : std::vector<Mailbox>{});
    // Noted while the read runs, however it ends.
    folderListings_.insert(account);
    const std::shared_ptr<void> noted(nullptr, [weak, account](void*) {
        if (auto self = weak.lock()) self->folderListings_.erase(self->folderListings_.find(account));
    });
    auto listed = co_await std::move(listing);
    auto self = weak.lock();
    if (!self) co_return JobResult{};
    if (!listed) co_return std::unexpected(listed.error());
    self->clearAccountIssue(account);
    if (const auto shown = self->mailboxes_.find(account); shown != self->mailboxes_.end()) {
        for (Mailbox& folder : *listed) {
            if (!self->unreadCountOutdated(MailboxRef{account, folder.path}, asked)) continue;
            const auto before = std::ranges::find(shown->second, folder.path, &Mailbox::path);
            if (before != shown->second.end()) folder.unreadCount = before->unreadCount;
        }
    }
    // An unchanged list is neither saved nor published again: most passes find nothing new. An
    // account added while running has no list yet, so its first one is always published.
    if (const auto known = self->mailboxes_.find(account); known == self->mailboxes_.end() || known->second != *listed) {
        self->library_->saveMailboxes(*listed, account);
        self->cache_->saveMailboxesAsync(*listed, account);
        self->setMailboxes(account, std::move(*listed));
        // A folder deleted or renamed elsewhere can't stay selected: the account's inbox takes
        // its place. The watched mailboxes follow the new list (its inbox may have moved).
        const auto& selected = self->selectedMailbox_;
        if (selected && selected->accountID == account) {
            const auto& folders = self->mailboxes_[account];
            const auto has = [&](const std::string& path) {
                return std::ranges::any_of(folders,
                                           [&](const Mailbox& mailbox) { return mailbox.path == path; });
            };
            if (!has(selected->path))
                if (const auto inbox = self->specialMailbox(SpecialUse::inbox, account))
                    self->setSelectedMailbox(MailboxRef{account, inbox->path});
        }
        self->startWatchers();
    }
    co_return JobResult{};
}

asio::awaitable<JobResult> MailStore::checkInbox(Uuid account) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const MailboxRef inbox{account, inboxPath(account)};
    if (selectedMailbox_ == inbox) {
        refreshSelected();
        co_return JobResult{};
    }
    auto current = session(account);
    if (!current) co_return JobResult{};
    // One refresh of an inbox at a time: a second one would fetch the same new mail and hand it
    // to the rules and the notices again. It ends at once while the first runs, and the first runs
    // once more when it ends: what it fetched may be older than the change that asked (a rule's
    // move, say), and would otherwise stay listed until the next pass.
    if (!inboxChecks_.insert(account).second) {
        inboxRechecks_.insert(account);
        co_return JobResult{};
    }
    const Date asked = env_.clock->now();
    auto library = library_;
    auto snapshotRead = library->mailboxSnapshot(account, inbox.path, 300);
    std::optional<CachedMailbox> window = co_await std::move(snapshotRead);
    // The session takes the window itself; the new-mail check only needs its newest message.
    std::optional<CachedMailbox> snapshot;
    if (window) {
        snapshot = CachedMailbox{window->uidValidity, {}, window->updated};
        const auto newest = std::max_element(window->messages.begin(), window->messages.end(),
                                             [](const auto& a, const auto& b) { return a.uid < b.uid; });
        if (newest != window->messages.end()) snapshot->messages.push_back(*newest);
    }
    auto syncing = current->syncMailbox(inbox.path, std::move(window));
    auto result = co_await std::move(syncing);
    auto self = weak.lock();
    if (!self) co_return JobResult{};
    self->inboxChecks_.erase(account);
    // A failed pass is retried by the scheduler anyway.
    const bool again = self->inboxRechecks_.erase(account) > 0 && result;
    if (!result) co_return std::unexpected(result.error());
    self->sync_.localFlagEdits.layOver(inbox, asked, result->messages);
    // A pass that read only part of the window still hands on what it read; its failure then
    // backs the job off, and the retry fetches the rest.
    if (result->isComplete()) self->clearAccountIssue(account);
    self->uidValidity_[inbox] = result->uidValidity;
    self->sync_.newMail.noteWrite(inbox, NewMailDetector::highestKnown(snapshot, result->uidValidity),
                                  result->uidValidity, result->messages);
    library->applySyncWrite(
        MailboxSyncWrite{inbox.path, result->uidValidity, result->messages, std::nullopt, result->totalCount}, account);
    // An unchanged inbox leaves the unified inbox and the inbox list as they are: merging and
    // publishing every account's messages again, or even copying the window to find out, would
    // cost the main thread most of an idle pass. With no removal pending nothing is hidden, so
    // the fetched window is compared as it is.
    const bool hiding = !self->pendingRemovalKeys_.empty();
    const auto unchanged = [&](const std::map<Uuid, std::vector<MessageSummary>>& lists) {
        const auto known = lists.find(account);
        return !hiding && known != lists.end() && known->second == result->messages;
    };
    if (!unchanged(self->unifiedSources_)) {
        auto listed = self->hidingPendingRemovals(result->messages, account);
        if (const auto source = self->unifiedSources_.find(account);
            source == self->unifiedSources_.end() || source->second != listed) {
            self->setUnifiedSource(account, std::move(listed));
            if (self->isUnifiedInboxSelected()) self->showUnifiedSources();
        }
    }
    if (!unchanged(self->inboxLists_.get())) self->setInboxList(result->messages, account);
    self->updateMailboxCounts(inbox, result->totalCount, result->messages);
    self->handleNewMessages(inbox, snapshot, result->uidValidity, result->messages, result->totalCount);
    if (result->incomplete) co_return std::unexpected(*result->incomplete);
    if (again) {
        auto next = self->checkInbox(account);
        self.reset();
        co_return co_await std::move(next);
    }
    co_return JobResult{};
}

asio::awaitable<JobResult> MailStore::retrySelectedSync(SyncJob job) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Another mailbox shown meanwhile has a sync of its own.
    if (!job.target || selectedMailbox_ != MailboxRef{job.accountID, *job.target}) co_return JobResult{};
    const std::optional<TaskHandle> before = syncTask_;
    refreshSelected();
    // No pass started (the account has no session now, say): nothing to take an outcome from.
    if (!syncTask_ || syncTask_ == before) co_return JobResult{};
    auto pass = *syncTask_;
    scheduledSyncTask_ = pass;
    auto ending = pass->ended();
    co_await std::move(ending);
    auto self = weak.lock();
    if (!self || pass->isCancelled() || !self->selectedSyncProblem_) co_return JobResult{};
    co_return std::unexpected(*self->selectedSyncProblem_);
}

void MailStore::applySyncStatus(const AccountStatus& status, const Uuid& account) {
    if (!findAccount(account)) return;
    bool changed = false;
    const auto stored = sync_.accountStatuses.find(account);
    if (stored == sync_.accountStatuses.end() || stored->second != status) {
        sync_.accountStatuses[account] = status;
        changed = true;
    }
    // The retry time and reason take the place of the older failure text.
    if (status.is<AccountStatus::Retrying>() && sync_.accountIssues.erase(account) > 0) changed = true;
    if (changed) notify(StoreGroup::activity);
}

void MailStore::noteWatcherRefusal(const StoreWatcher& watcher, const Uuid& account, const std::string& reason) {
    if (watcher.lastFailureKind() != SyncFailureKind::temporaryRefusal || !sync_.scheduler) return;
    auto scheduler = sync_.scheduler;
    StoreTask::spawn(env_.main, [scheduler, account, reason](TaskHandle) -> asio::awaitable<void> {
        auto noting = scheduler->noteFailure(account, SyncFailureKind::temporaryRefusal, reason);
        co_await std::move(noting);
    });
}

}  // namespace corvane
