// Accounts and sessions: adding, changing and removing accounts with everything the store keeps for
// them, colour slots, signatures, the one session per account, the error banner.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OAuthCoordinator.h"
#include "MailStore/core/SystemHookup.h"
#include "MessageList/AccountPalette.h"
#include "MessageList/SnoozeStore.h"
#include "Protocols/MailErrorText.h"
#include "SignIn/AccountCredentials.h"
#include "Store/MessageLibrary.h"
#include "Support/Cancellation.h"
#include "Support/Clock.h"
#include "Support/LinuxWording.h"
#include "Sync/ConnectionBudget.h"
#include "Sync/SyncScheduler.h"

namespace corvane {

namespace {

// The sessions' disconnects are fire-and-forget: the store never waits for a logout.
void disconnectLater(const asio::any_io_executor& executor, std::shared_ptr<StoreSession> session) {
    // The spawned coroutine's function object lives until the coroutine ends, so the captured
    // pointer keeps the session alive through the whole disconnect, even though its map entry is
    // already gone.
    asio::co_spawn(
        executor,
        [session]() -> asio::awaitable<void> {
            auto disconnect = session->disconnect();
            co_await std::move(disconnect);
        },
        asio::detached);
}

}  // namespace

// The slot is worked out from the whole current account list on each call; no index is kept here.
int MailStore::colorIndex(const Uuid& account) const {
    return static_cast<int>(AccountPalette::slot(account, accounts_));
}

// The result points into accounts_ itself, so a change made through it changes the stored account.
// Don't hold it across an add or a removal, which can move or destroy the elements. An unknown id
// gives null.
MailAccount* MailStore::findAccount(const Uuid& id) {
    const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                    [&](const MailAccount& candidate) { return candidate.id == id; });
    return found == accounts_.end() ? nullptr : &*found;
}

// The cast only shares the search: the other overload changes nothing, and the result is const
// again on return.
const MailAccount* MailStore::findAccount(const Uuid& id) const { return const_cast<MailStore*>(this)->findAccount(id); }

CredentialProvider MailStore::credentials(const MailAccount& account) {
    // Held weakly, so a provider kept by a session doesn't keep the password cache alive. The
    // password is looked up on each request rather than copied in here, so a changed one is picked
    // up; once the cache is gone the answer is nullopt.
    std::weak_ptr<PasswordCache> cache = passwords_;
    const Uuid id = account.id;
    AccountCredentials::PasswordSource source = [cache, id]() -> asio::awaitable<std::optional<std::string>> {
        auto passwords = cache.lock();
        co_return passwords ? passwords->value(id) : std::nullopt;
    };
    std::shared_ptr<OAuthTokenManager> manager;
    if (account.usesOAuth()) {
        // The coordinator is made when the first OAuth account needs it and then reused. With
        // password accounts only it can stay null, which is why removeAccount tests for it.
        if (!env_.oauth) env_.oauth = OAuthCoordinator::makeDefault(env_.background, env_.keychain);
        manager = env_.oauth->tokenManager(id, passwords_);
    }
    return AccountCredentials::provider(account, std::move(source), std::move(manager));
}

// An unknown account still gets a callable provider. It fails when credentials are asked for, so
// callers need no null check.
CredentialProvider MailStore::credentials(const Uuid& account) {
    if (const MailAccount* found = findAccount(account)) return credentials(*found);
    return [](std::optional<MailCredential>) -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
        co_return std::unexpected(CredentialError(
            MailError::authenticationFailed("Password needed. Enter it again in Settings \u25b8 Accounts.")));
    };
}

void MailStore::dropSession(const Uuid& account) {
    const auto found = sessions_.find(account);
    if (found == sessions_.end()) return;
    // Taken out before the erase, which destroys the entry. With the entry gone at once, the next
    // call to session() builds a new session while the old one is still disconnecting.
    auto session = std::move(found->second);
    sessions_.erase(found);
    disconnectLater(env_.main, std::move(session));
}

void MailStore::dropAllSessions() {
    // The ids are copied first because dropSession erases from sessions_, which would invalidate
    // the iterator of a loop running over the map itself.
    std::vector<Uuid> ids;
    for (const auto& [id, session] : sessions_) ids.push_back(id);
    for (const auto& id : ids) dropSession(id);
}

// Adds the account, or replaces the one with the same id. The returned error concerns the account
// file alone; a failed Keychain write shows up later in the error banner. When the file can't be
// saved, the list in memory has already changed, but selection, watchers and sync are not reached.
std::expected<void, FileError> MailStore::addAccount(const MailAccount& account, std::optional<std::string> password) {
    // 1. The password.
    if (password && !password->empty()) {
        // The cache and the state are set before the Keychain is asked, so session() can use the
        // password without waiting for the write to finish.
        passwords_->set(account.id, *password);
        passwordStates_[account.id] = PasswordState::available();
        notify(StoreGroup::passwords);
        std::weak_ptr<MailStore> weak = weak_from_this();
        auto main = env_.main;
        env_.keychain->setPassword(*password, account.id.string(), account.email,
                                   [weak, main](KeychainPort::WriteResult written) {
                                       if (written) return;
                                       // The banner is set on the main executor, wherever the
                                       // Keychain calls back. The error is copied because the
                                       // result belongs to the callback and is gone when the
                                       // posted work runs.
                                       asio::post(main, [weak, error = written.error()] {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           self->setErrorMessage(
                                               LinuxWording::localized("The password couldn't be saved in the Keychain (") +
                                               LinuxWording::localized(error) + "). Corvane will use it until you quit.");
                                       });
                                   });
    } else if (!passwordStates_.contains(account.id)) {
        // No password, or an empty one, leaves a known state as it is; only an account without a
        // state has it loaded.
        loadPasswordStates({account.id});
    }

    // 2. The account list.
    if (MailAccount* existing = findAccount(account.id)) {
        *existing = account;
        // The old session was built from the previous record. Dropping it makes the next session()
        // call use the new settings, and the watchers stopped here are covered by startWatchers
        // further down.
        dropSession(account.id);
        stopWatchers(account.id);
        idleUnsupported_.erase(account.id);
    } else {
        accounts_.push_back(account);
        requestNotificationPermission();
    }
    notify(StoreGroup::accounts);

    // 3. The account file, at once.
    if (auto saved = saveAccountsNow(); !saved) return saved;

    // 4. Selection.
    if (!selectedMailbox_ || selectedMailbox_->accountID == account.id)
        setSelectedMailbox(MailboxRef{account.id, inboxPath(account.id)});

    // 5, 6. Watchers and a first sync.
    startWatchers();
    SyncRequest request;
    request.accountIDs = std::vector<Uuid>{account.id};
    request.folderLists = true;
    request.hostFamily = std::make_pair(std::optional<std::string>(ConnectionBudget::family(account.imap.host)), account.id);
    request.unblock = account.id;
    syncJobs(std::move(request));
    return {};
}

void MailStore::removeAccount(const MailAccount& account) {
    // Copied before the erase, since the caller's reference may point into accounts_.
    const Uuid id = account.id;
    std::erase_if(accounts_, [&](const MailAccount& candidate) { return candidate.id == id; });
    notify(StoreGroup::accounts);
    (void)saveAccountsNow();

    passwords_->remove(id);
    // Without a state, session() returns null for this id from here on, even while the old session
    // still sits in the map until dropSession below.
    passwordStates_.erase(id);
    notify(StoreGroup::passwords);
    env_.system->dropTokenManager(id);
    if (env_.oauth) env_.oauth->remove(id);
    env_.keychain->deletePassword(id.string(), [] {});
    cache_->removeAccountAsync(id);
    env_.system->removeAttachmentPreviews(id);
    auto library = library_;
    asio::co_spawn(
        env_.main,
        [library, id]() -> asio::awaitable<void> {
            auto remove = library->removeStore(id);
            co_await std::move(remove);
        },
        asio::detached);
    if (snoozes_.erase(id) > 0) notify(StoreGroup::snoozes);
    if (auto scheduler = sync_.scheduler)
        StoreTask::spawn(env_.main, [scheduler, id](TaskHandle) -> asio::awaitable<void> {
            auto removing = scheduler->removeAccount(id);
            co_await std::move(removing);
        });

    sync_.accountIssues.erase(id);
    sync_.accountStatuses.erase(id);
    sync_.serverStalls.erase(id);
    if (sync_.pausedAccounts.erase(id) > 0) persistPausedAccounts();
    notify(StoreGroup::activity);
    snoozeStore_->remove(id);
    forgetTriageEntries(id);

    unifiedSources_.erase(id);
    unifiedMergeRevision_.reset();
    // The unified inbox stays on screen while other accounts remain; with the last one gone,
    // nothing is selected.
    if (isUnifiedInboxSelected()) {
        if (!accounts_.empty()) {
            showUnifiedSources();
        } else {
            setSelectedMailbox(std::nullopt);
        }
    }
    if (mailboxes_.erase(id) > 0) {
        notify(StoreGroup::mailboxes);
        updateDockBadge();
    }
    stopWatchers(id);
    dropSession(id);

    // The account has already left the list, so front() can't be the removed one. With accounts A,
    // B and C and a folder of A on screen, removing A selects B's inbox.
    if (selectedMailbox_ && selectedMailbox_->accountID == id) {
        if (accounts_.empty())
            setSelectedMailbox(std::nullopt);
        else
            setSelectedMailbox(MailboxRef{accounts_.front().id, inboxPath(accounts_.front().id)});
    }
    if (accounts_.empty()) changeRequests([](StoreRequests& requests) { requests.showAccountSetup = true; });
}

// Returns the account's one session, making it on first use. Null means no available password
// state, no such account, no session factory, or a factory that returned null; callers must check.
std::shared_ptr<StoreSession> MailStore::session(const Uuid& account) {
    // Tested before the map, so an existing session isn't handed out either once the password
    // state stops being available.
    const auto state = passwordStates_.find(account);
    if (state == passwordStates_.end() || !state->second.isAvailable()) return nullptr;
    if (const auto found = sessions_.find(account); found != sessions_.end()) return found->second;
    const MailAccount* record = findAccount(account);
    if (record == nullptr || !env_.makeSession) return nullptr;
    auto created = env_.makeSession(*record, credentials(*record));
    if (!created) return created;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The session owns this handler, so capturing its own shared pointer would form a cycle and
    // keep it alive for good. The bare address just tells noteServerStall which session reported
    // and isn't dereferenced here.
    created->setStallHandler([weak, main = env_.main, account, session = static_cast<const void*>(created.get())](
                                 bool stalled, std::optional<Date> givenUpBy) {
        asio::post(main, [weak, account, session, stalled, givenUpBy] {
            if (auto self = weak.lock()) self->noteServerStall(account, session, stalled, givenUpBy);
        });
    });
    // Stored only when creation succeeded, so a null result is tried again on the next call.
    sessions_[account] = created;
    return created;
}

std::optional<MailAccount> MailStore::account(const MessageSummary& message) const {
    const auto mailbox = ref(message);
    if (!mailbox) return std::nullopt;
    if (const MailAccount* owner = findAccount(mailbox->accountID)) return *owner;
    return std::nullopt;
}

void MailStore::setIdentities(std::vector<MailIdentity> identities, const Uuid& account) {
    MailAccount* record = findAccount(account);
    if (record == nullptr) return;
    // An empty list is stored as nullopt, so "no identities" has a single form.
    record->identities = identities.empty() ? std::nullopt : std::optional(std::move(identities));
    notify(StoreGroup::accounts);
    saveAccounts();
}

void MailStore::setSignature(const std::optional<std::string>& signature, const Uuid& account) {
    MailAccount* record = findAccount(account);
    if (record == nullptr) return;
    std::optional<std::string> value;
    // A signature of nothing but whitespace counts as none: " \n" becomes nullopt, while "
    // Regards" is kept with its leading spaces.
    if (signature && signature->find_first_not_of(" \t\r\n\f\v") != std::string::npos) value = signature;
    if (record->signature == value) return;
    record->signature = std::move(value);
    notify(StoreGroup::accounts);
    // Each change replaces the waiting save and starts the 800 ms again. Edits at 0, 300 and 600
    // ms lead to one save at about 1400 ms; the record in memory is up to date at once.
    if (signatureSaveTask_) (*signatureSaveTask_)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    signatureSaveTask_ = StoreTask::spawn(env_.main, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::milliseconds(800));
        const std::error_code slept = co_await std::move(sleep);
        if (slept || task->isCancelled()) co_return;
        // Locked only after the wait, so a pending save doesn't keep the store alive.
        if (auto self = weak.lock()) self->saveAccounts();
    });
}

void MailStore::showError(const StoreSession::Error& error) {
    if (const auto* transport = std::get_if<TransportError>(&error)) {
        // A cancelled operation is not reported to the user, and the banner keeps what it showed.
        if (const auto* code = transport->as<std::error_code>(); code && isCancellation(*code)) return;
    }
    setErrorMessage(MailErrorText::message(error));
}

void MailStore::showError(const std::string& text) { setErrorMessage(text); }

void MailStore::deleteDraftFromServer(const ComposeDraft& draft) {
    if (!draft.accountID || !draft.messageID) return;
    auto current = session(*draft.accountID);
    const auto drafts = specialMailbox(SpecialUse::drafts, *draft.accountID);
    if (!current || !drafts) return;
    const MailboxRef draftsRef{*draft.accountID, drafts->path};
    const std::string messageID = *draft.messageID;
    const std::string path = drafts->path;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Keyed by message ID, so the delete waits for an operation still running under the same ID.
    runDraftOperation(
        messageID,
        [current, messageID, path]() -> asio::awaitable<std::expected<void, std::string>> {
            auto remove = current->deleteMessagesWithID(messageID, path);
            auto removed = co_await std::move(remove);
            if (!removed) co_return std::unexpected(MailErrorText::message(removed.error()));
            co_return std::expected<void, std::string>{};
        },
        [weak, draftsRef](std::expected<void, std::string>) {
            // The outcome isn't looked at: the list is refreshed after a failure too, provided
            // Drafts is still the selected mailbox.
            auto self = weak.lock();
            if (self && self->selectedMailbox_ == draftsRef) self->refreshSelected();
        });
}

// Operations with the same key run one after another in the order they were asked for; those
// without a key don't wait. Started as A, B, C under one key, B waits for A and C for B.
void MailStore::runDraftOperation(const std::optional<std::string>& key, DraftOperation operation,
                                  std::function<void(std::expected<void, std::string>)> done) {
    std::optional<TaskHandle> previous;
    if (key)
        if (const auto found = draftOperations_.find(*key); found != draftOperations_.end()) previous = found->second;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto task = StoreTask::spawn(
        env_.main,
        [previous, operation = std::move(operation), done = std::move(done)](TaskHandle) -> asio::awaitable<void> {
            // Waits for the end, not for success: a failed predecessor doesn't stop this one. Its
            // done has run by then too, as it is part of the same task.
            if (previous && !(*previous)->isFinished()) {
                auto waitFor = *previous;
                auto waiting = waitFor->ended();
                co_await std::move(waiting);
            }
            auto run = operation();
            auto outcome = co_await std::move(run);
            done(std::move(outcome));
        });
    if (!key) return;
    draftOperations_[*key] = task;
    task->whenFinished([weak, key = *key, task] {
        auto self = weak.lock();
        if (!self) return;
        const auto found = self->draftOperations_.find(key);
        // Erases the entry only if it is still this task's. If B has taken the key while A ran,
        // A's finish leaves B in place for a later C to wait on.
        if (found != self->draftOperations_.end() && found->second == task) self->draftOperations_.erase(found);
    });
}

}  // namespace corvane
