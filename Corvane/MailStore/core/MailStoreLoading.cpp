// Loading mailboxes: the first page from the message library, the unified inbox from every
// account's cached inbox, the selected mailbox's sync and its result, folder counts, and the
// hand-off of new inbox mail to rules, mutes, codes and notifications.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "Accounts/MailCache.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/TLSPinStore.h"
#include "MessageList/UnifiedInbox.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/TLSCertificateError.h"
#include "SignIn/SyncFailureKind.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Sync/NewMailDetector.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

namespace {

constexpr std::int64_t pageLimit = 300;

// Why the certificate that `error` refused may be the one the person trusted for the account's
// server: its pin couldn't be read from the keyring. None for any other failure.
std::optional<std::string> unreadableTrustOf(const StoreSession::Error& error, const MailAccount& account,
                                             const TLSPinStore& pins) {
    const auto* transport = std::get_if<TransportError>(&error);
    if (transport == nullptr || !TLSCertificateError::classify(*transport)) return std::nullopt;
    return pins.unreadableReason(account.imap.host, account.imap.port);
}

}  // namespace

void MailStore::startFirstPage(const MailboxRef& ref) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    StoreTask::spawn(env_.main, [weak, library, ref](TaskHandle) -> asio::awaitable<void> {
        auto read = library->page(ref.accountID, ref.path, std::nullopt, pageLimit);
        auto page = co_await std::move(read);
        auto self = weak.lock();
        if (!self || self->selectedMailbox_ != ref) co_return;
        if (page && page->uidValidity) {
            self->setMessages(self->hidingPendingRemovalsShown(page->messages));
            self->uidValidity_[ref] = *page->uidValidity;
            if (self->isInbox(ref)) self->setInboxList(page->messages, ref.accountID);
        }
        self->refreshSelected();
        if (self->isSearchActive()) self->searchInputChanged();
    });
}

void MailStore::loadUnifiedInbox() {
    unifiedSources_.clear();
    unifiedMergeRevision_.reset();
    setMessages({});
    setIsSyncing(true);
    startWatchers();
    std::vector<MailboxRef> refs;
    for (const auto& account : accounts_) refs.push_back(MailboxRef{account.id, inboxPath(account.id)});

    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    StoreTask::spawn(env_.main, [weak, library, refs](TaskHandle) -> asio::awaitable<void> {
        std::vector<std::pair<MailboxRef, MessagePage>> kept;
        for (const auto& ref : refs) {
            auto read = library->page(ref.accountID, ref.path, std::nullopt, pageLimit);
            auto page = co_await std::move(read);
            if (page && page->uidValidity) kept.emplace_back(ref, std::move(*page));
        }
        auto self = weak.lock();
        if (!self || !self->isUnifiedInboxSelected()) co_return;
        for (auto& [ref, page] : kept) {
            // A sync result that arrived first is newer than the cached page.
            if (self->unifiedSources_.contains(ref.accountID)) continue;
            self->unifiedSources_[ref.accountID] = self->hidingPendingRemovals(page.messages, ref.accountID);
            self->uidValidity_[ref] = *page.uidValidity;
            self->setInboxList(page.messages, ref.accountID);
        }
        self->showUnifiedSources();
        self->refreshSelected();
    });
}

void MailStore::showUnifiedSources() {
    std::vector<Uuid> order;
    for (const auto& account : visibleAccounts()) order.push_back(account.id);
    setMessages(UnifiedInbox::mergedMessages(unifiedSources_, order));
    unifiedMergeRevision_ = messagesRevision_;
}

void MailStore::startSelectedSync(const MailboxRef& ref, std::shared_ptr<StoreSession> session) {
    if (syncTask_) (*syncTask_)->cancel();
    setIsSyncing(true);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    selectedSyncAgain_ = false;  // this pass reads what was reported so far
    syncTaskRef_ = ref;
    syncTaskStartedAt_ = env_.clock->now();
    syncTask_ = StoreTask::spawn(env_.main, [weak, library, ref, session](TaskHandle task) -> asio::awaitable<void> {
        // When the read began: the flags changed here since are laid over what it brings.
        Date asked;
        if (const auto self = weak.lock())
            asked = self->env_.clock->now();
        else
            co_return;
        auto snapshotRead = library->mailboxSnapshot(ref.accountID, ref.path, pageLimit);
        const std::optional<CachedMailbox> snapshot = co_await std::move(snapshotRead);
        auto sync = session->syncMailbox(ref.path, snapshot);
        auto result = co_await std::move(sync);
        auto self = weak.lock();
        if (!self) co_return;
        if (!result) {
            if (task->isCancelled()) co_return;
            if (!self->handleSessionError(result.error(), ref.accountID)) {
                self->reportSyncFailure(result.error(), ref.accountID);
                self->retrySelectedLater(ref, result.error(), self->scheduledSyncTask_ == task);
            }
            if (self->selectedMailbox_ == ref) self->setIsSyncing(false);
            co_return;
        }
        self->sync_.localFlagEdits.layOver(ref, asked, result->messages);
        // What a pass that could not read everything brought is kept and shown like any other;
        // the account says why, and the scheduler retries the rest with its back-off.
        if (result->incomplete) {
            self->reportSyncFailure(*result->incomplete, ref.accountID);
            self->retrySelectedLater(ref, *result->incomplete, self->scheduledSyncTask_ == task);
        } else {
            self->selectedSyncProblem_.reset();
            self->clearAccountIssue(ref.accountID);
        }
        // From here on the next snapshot holds this sync's new mail: it waits in the ledger until
        // a load hands it on, this one or the one that replaces it.
        if (self->isInbox(ref))
            self->sync_.newMail.noteWrite(ref, NewMailDetector::highestKnown(snapshot, result->uidValidity),
                                          result->uidValidity, result->messages);
        library->applySyncWrite(MailboxSyncWrite{ref.path, result->uidValidity, result->messages, std::nullopt,
                                                 result->totalCount},
                                ref.accountID);
        if (task->isCancelled() || self->selectedMailbox_ != ref) {
            // Left behind by a new selection: the rows on screen belong to another mailbox now,
            // but what reads the inbox's own list (the Screener, piles, widgets) takes the fetch.
            if (self->isInbox(ref) && self->findAccount(ref.accountID))
                self->setInboxList(result->messages, ref.accountID);
            co_return;
        }

        const auto shown = static_cast<std::int64_t>(self->messages_.size());
        auto reload = self->storedMessages(ref, shown, result->messages);
        self.reset();
        std::vector<MessageSummary> rows = co_await std::move(reload);
        self = weak.lock();
        if (!self || task->isCancelled() || self->selectedMailbox_ != ref) co_return;
        self->setMessages(self->hidingPendingRemovalsShown(std::move(rows)));
        self->uidValidity_[ref] = result->uidValidity;
        const bool inbox = self->isInbox(ref);
        if (inbox) self->setInboxList(result->messages, ref.accountID);
        self->refreshOpenThread();
        self->updateMailboxCounts(ref, result->totalCount, result->messages);
        if (inbox) self->handleNewMessages(ref, snapshot, result->uidValidity, result->messages, result->totalCount);
        if (!task->isCancelled() && self->selectedMailbox_ == ref) {
            if (std::exchange(self->selectedSyncAgain_, false))
                self->refreshSelected();
            else
                self->setIsSyncing(false);
        }
    });
}

void MailStore::retrySelectedLater(const MailboxRef& ref, const StoreSession::Error& error, bool scheduled) {
    selectedSyncProblem_ = error;
    if (scheduled || !isRetryable(syncFailureKind(error)) || !sync_.scheduler) return;
    auto scheduler = sync_.scheduler;
    const SyncJob retry(ref.accountID, SyncJob::Kind::visible, ref.path);
    // The failure backs the account off as a failed job of the scheduler would, so the retry waits
    // its turn like every other connection of the account instead of setting off another pass (and
    // its repeat on yet another connection) at once.
    StoreTask::spawn(env_.main,
                     [scheduler, retry, kind = syncFailureKind(error),
                      reason = MailErrorText::message(error)](TaskHandle) -> asio::awaitable<void> {
                         auto noting = scheduler->noteFailure(retry.accountID, kind, reason);
                         co_await std::move(noting);
                         auto queueing = scheduler->enqueue(retry, 0);
                         co_await std::move(queueing);
                     });
}

void MailStore::updateMailboxCounts(const MailboxRef& ref, std::int64_t total,
                                    const std::vector<MessageSummary>& messages) {
    const bool whole = static_cast<std::int64_t>(messages.size()) >= total;
    const bool known = changeMailbox(ref, [&](Mailbox& mailbox) {
        mailbox.totalCount = total;
        if (whole)
            mailbox.unreadCount = std::count_if(messages.begin(), messages.end(),
                                                [](const MessageSummary& message) { return !message.isSeen(); });
    });
    // The loaded window is not the whole mailbox: only the server knows its unread count.
    if (!known || whole) return;
    auto current = session(ref.accountID);
    if (!current) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    const Date asked = env_.clock->now();
    StoreTask::spawn(env_.main, [weak, current, ref, asked](TaskHandle) -> asio::awaitable<void> {
        auto ask = current->status(ref.path);
        auto status = co_await std::move(ask);
        auto self = weak.lock();
        if (!self || !status || self->unreadCountOutdated(ref, asked)) co_return;
        const std::int64_t unseen = status->unseen;
        self->changeMailbox(ref, [unseen](Mailbox& mailbox) { mailbox.unreadCount = unseen; });
    });
}

bool MailStore::changeMailbox(const MailboxRef& ref, const std::function<void(Mailbox&)>& change) {
    const auto list = mailboxes_.find(ref.accountID);
    if (list == mailboxes_.end()) return false;
    auto folders = list->second;
    const auto folder = std::find_if(folders.begin(), folders.end(),
                                     [&](const Mailbox& candidate) { return candidate.path == ref.path; });
    if (folder == folders.end()) return false;
    const Mailbox before = *folder;
    change(*folder);
    // Counts that stayed the same are not announced again.
    if (*folder != before) setMailboxes(ref.accountID, std::move(folders));
    return true;
}

bool MailStore::unreadCountOutdated(const MailboxRef& ref, Date asked) const {
    return sync_.localFlagEdits.changedSince(ref, asked, "\\Seen");
}

void MailStore::applyMailboxStatuses(const std::map<std::string, MailboxStatusInfo>& statuses, const Uuid& account,
                                     Date asked) {
    const auto list = mailboxes_.find(account);
    if (list == mailboxes_.end()) return;
    auto folders = list->second;
    bool changed = false;
    for (auto& mailbox : folders) {
        const auto answer = statuses.find(mailbox.path);
        if (answer == statuses.end()) continue;
        const std::int64_t unseen =
            unreadCountOutdated(MailboxRef{account, mailbox.path}, asked) ? mailbox.unreadCount : answer->second.unseen;
        if (mailbox.unreadCount == unseen && mailbox.totalCount == answer->second.messages) continue;
        mailbox.unreadCount = unseen;
        mailbox.totalCount = answer->second.messages;
        changed = true;
    }
    if (!changed) return;
    cache_->saveMailboxesAsync(folders, account);
    setMailboxes(account, std::move(folders));
}

void MailStore::handleNewMessages(const MailboxRef& ref, const std::optional<CachedMailbox>& snapshot,
                                  std::uint32_t uidValidity, const std::vector<MessageSummary>& messages,
                                  std::int64_t) {
    NewMailLedger& ledger = sync_.newMail;
    const auto known = ledger.knownBefore(ref, NewMailDetector::highestKnown(snapshot, uidValidity), uidValidity);
    auto fresh = runRules(ref, known, uidValidity, messages);
    ledger.handedOn(ref, uidValidity, messages);
    fresh = archiveMutedReplies(std::move(fresh), ref);
    if (fresh.empty()) return;
    // The code centre holds back the notice of every message it is looking at.
    CodeCenter& codes = codeCenter();
    codes.ingest(fresh, ref);
    std::erase_if(fresh, [&](const MessageSummary& message) { return codes.isClaimed(message.id()); });
    if (fresh.empty() || !env_.defaults->boolean("notificationsEnabled").value_or(true)) return;
    if (const MailAccount* account = findAccount(ref.accountID))
        offerNotifications(fresh, *account, ref.path);
}

bool MailStore::handleSessionError(const StoreSession::Error& error, const Uuid& account, bool leaveSchedulerAlone) {
    const SyncFailureKind kind = syncFailureKind(error);
    // A certificate refused because the one the person trusted couldn't be read from the keyring
    // (locked, say) is refused alike on every retry until the keyring gives it: the account stops
    // and says so, the certificate and the keyring both, until it is tried again.
    if (const MailAccount* record = findAccount(account); record != nullptr && tlsPins_) {
        if (const auto keyring = unreadableTrustOf(error, *record, *tlsPins_)) {
            SyncState::AccountIssue issue;
            issue.status =
                std::visit([](const auto& failure) { return MailErrorText::shortTitle(failure); }, error);
            issue.detail = MailErrorText::message(error) + " " + *keyring;
            sync_.accountIssues[account] = std::move(issue);
            notify(StoreGroup::activity);
            stopWatchers(account);
            // Blocked even from within its job, whose failure would otherwise only back it off.
            if (auto stopping = sync_.scheduler)
                StoreTask::spawn(env_.main,
                                 [stopping, account, reason = *keyring](TaskHandle) -> asio::awaitable<void> {
                                     auto blocking = stopping->block(account, reason);
                                     co_await std::move(blocking);
                                 });
            return true;
        }
    }
    // A failure of a scheduled job reaches the scheduler through the job's result.
    auto scheduler = leaveSchedulerAlone ? nullptr : sync_.scheduler;
    if (kind == SyncFailureKind::credentials) {
        std::string reason = MailErrorText::message(error);
        if (const MailError* mail = mailErrorOf(error))
            if (const auto* refused = mail->as<MailError::AuthenticationFailed>()) reason = refused->text;
        passwordStates_[account] = PasswordState::needed(reason);
        notify(StoreGroup::passwords);
        dropSession(account);
        stopWatchers(account);
        if (scheduler)
            StoreTask::spawn(env_.main, [scheduler, account, reason](TaskHandle) -> asio::awaitable<void> {
                auto blocking = scheduler->block(account, reason);
                co_await std::move(blocking);
            });
        return true;
    }
    if (kind == SyncFailureKind::temporaryRefusal) {
        if (scheduler)
            StoreTask::spawn(env_.main, [scheduler, account, text = MailErrorText::message(error)](
                                            TaskHandle) -> asio::awaitable<void> {
                auto noting = scheduler->noteFailure(account, SyncFailureKind::temporaryRefusal, text);
                co_await std::move(noting);
            });
        return true;
    }
    return false;
}

}  // namespace corvane
