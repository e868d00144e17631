/*
 * Keeps the cached message bodies within the user's storage limit and logs when each body was last
 * opened, so that an eviction can go by last use. attach() ties the controller to one store and
 * listens to it: a sync's end may start an eviction, an opened message is logged, a removed
 * account is forgotten. Disk work runs on the background executor and posts its result back to the
 * main one, where the members change. While an eviction runs, log changes are queued and
 * finishEviction() applies them to the log it brings back. An eviction asked for during other work
 * waits for its end.
 */
#include "MailStore/core/StorageController.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include <cmath>
#include <utility>
#include <unordered_set>

#include "Accounts/CacheEviction.h"
#include "Accounts/CacheEvictionRun.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

struct StorageController::EvictionResult {
    std::shared_ptr<BodyAccessLog> log;  // the run's log less the evicted and the unlisted bodies
};

namespace {

// A stored double has to be finite, whole and below 9.0e18 in size, which keeps the cast within
// the range of a 64-bit integer: 2.0 is tried as 2, 2.5 is ignored.
std::optional<StorageLimit> storedLimit(const DefaultsDomain& defaults) {
    if (const auto raw = defaults.integer(StorageController::limitKey)) return StorageLimit::fromRawValue(*raw);
    // A number written as a double still names a limit when it is one exactly.
    if (const auto number = defaults.number(StorageController::limitKey);
        number && std::isfinite(*number) && std::trunc(*number) == *number && std::abs(*number) < 9.0e18)
        return StorageLimit::fromRawValue(static_cast<std::int64_t>(*number));
    return std::nullopt;
}

std::optional<Date> lastEviction(const DefaultsDomain& defaults) {
    const auto seconds = defaults.number(StorageController::lastEvictionKey);
    if (!seconds) return std::nullopt;
    return checkedDateFromSecondsSince1970(*seconds);
}

void stampEviction(DefaultsDomain& defaults, Date now) {
    (void)defaults.set(StorageController::lastEvictionKey, secondsSince1970(now));
}

std::set<Uuid> accountIDSet(const MailStore& store) {
    std::set<Uuid> ids;
    for (const MailAccount& account : store.accounts()) ids.insert(account.id);
    return ids;
}

// The bodies the reader shows now: an eviction keeps them, whatever their last use.
std::unordered_set<BodyKey> shownBodies(const MailStore& store) {
    std::unordered_set<BodyKey> keys;
    const auto add = [&](const MessageSummary& summary) {
        // The key is built from the same three parts as in recordOpen(), so shown bodies and
        // logged ones compare equal. The open message may also be in the thread; the set holds it
        // once.
        if (const auto ref = store.ref(summary)) keys.insert(BodyKey{ref->accountID, std::string(summary.mailbox.view()), summary.uid});
    };
    if (store.openMessage()) add(store.openMessage()->summary);
    for (const OpenMessage& message : store.openThread()) add(message.summary);
    return keys;
}

}  // namespace

std::shared_ptr<StorageController> StorageController::shared() {
    // Never destroyed: it may hold the cache's and the log's queues on executors that are gone by
    // the time static objects are torn down.
    static const auto* controller = new std::shared_ptr<StorageController>(std::make_shared<StorageController>());
    return *controller;
}

void StorageController::attachShared(MailStore& store) { shared()->attach(store); }

void StorageController::attach(MailStore& store) {
    // The first live store wins: another attach does nothing until that store is gone.
    if (liveStore()) return;
    store_ = store.weak_from_this();
    // Held strongly, so background jobs can finish on the cache even if the store goes away first.
    storage_ = store.cache().shared_from_this();
    knownAccounts_ = accountIDSet(store);
    const auto& env = store.environment();
    if (env.defaults)
        if (const auto stored = storedLimit(*env.defaults)) limit_ = *stored;
    logStore_.emplace(env.supportDirectory / BodyAccessLog::fileName, env.background);
    // evict() does nothing until the log is read, as it would otherwise judge the bodies without
    // their dates.
    logLoaded_ = false;

    std::weak_ptr<StorageController> weak = weak_from_this();
    asio::co_spawn(
        env.main,
        [weak, logStore = *logStore_]() -> asio::awaitable<void> {
            auto loaded = co_await logStore.loadCheckedAsync();
            // Locked only after the read, so a pending load doesn't keep the controller alive.
            const auto self = weak.lock();
            if (!self) co_return;
            // What was opened before the file was read is dropped: the file's dates replace it.
            if (auto value = std::move(loaded).value()) self->log_ = std::make_shared<BodyAccessLog>(std::move(*value));
            // Set even when the read gave no log: the one in memory then stays in use and
            // evictions can start.
            self->logLoaded_ = true;
        },
        asio::detached);

    // Taken at attach, so a sync already under way is noticed when it ends.
    wasSyncing_ = store.isSyncing();
    std::weak_ptr<MailStore> weakStore = store_;
    // The handlers hold weak pointers, so the store's signals keep neither the controller nor the
    // store alive.
    store.changed(StoreGroup::activity).connect([weak, weakStore] {
        const auto self = weak.lock();
        const auto live = weakStore.lock();
        if (!self || !live) return;
        const bool syncing = live->isSyncing();
        // The signal may come for other activity too; only the step from syncing to idle counts,
        // so one sync leads to one due check.
        const bool ended = self->wasSyncing_ && !syncing;
        self->wasSyncing_ = syncing;
        if (ended) self->evictIfDue();
    });
    const auto openedChanged = [weak, weakStore] {
        const auto self = weak.lock();
        const auto live = weakStore.lock();
        if (!self || !live || !live->openMessage()) return;
        // Closing a message and opening it again records nothing new.
        const MessageSummary& summary = live->openMessage()->summary;
        std::string id = summary.id();
        // Only the last id is compared: opening A, closing it and opening A again records once,
        // while A, B, A records three times.
        if (id == self->lastOpenedID_) return;
        self->lastOpenedID_ = std::move(id);
        self->recordOpen(summary);
    };
    store.changed(StoreGroup::reader).connect(openedChanged);
    // A message may already be open at attach, with no signal to come for it.
    openedChanged();
    store.changed(StoreGroup::accounts).connect([weak, weakStore] {
        const auto self = weak.lock();
        const auto live = weakStore.lock();
        if (!self || !live) return;
        auto ids = accountIDSet(*live);
        if (ids != self->knownAccounts_) self->accountsChanged(ids);
    });
}

BodyAccessLog& StorageController::mutableLog() {
    // A save may still be writing the log handed to it: change a copy.
    if (log_.use_count() > 1) log_ = std::make_shared<BodyAccessLog>(*log_);
    return *log_;
}

void StorageController::recordOpen(const MessageSummary& summary) {
    const auto store = liveStore();
    if (!store) return;
    const auto ref = store->ref(summary);
    if (!ref) return;
    BodyKey key{ref->accountID, std::string(summary.mailbox.view()), summary.uid};
    const Date now = store->environment().clock->now();
    // A run's result replaces the whole log, so an entry made now in the old one would be lost. It
    // waits with its own time until finishEviction().
    if (runActive_)
        opensDuringRun_.emplace_back(std::move(key), now);
    else
        mutableLog().record(key, now);
    scheduleLogSave();
}

void StorageController::accountsChanged(const std::set<Uuid>& accounts) {
    std::vector<Uuid> removed;
    for (const Uuid& id : knownAccounts_)
        if (!accounts.contains(id)) removed.push_back(id);
    // Updated before the early return, so that accounts only added are known too. Going from {A,
    // B} to {B, C} leaves A as removed.
    knownAccounts_ = accounts;
    if (removed.empty()) return;
    for (const Uuid& id : removed) {
        if (runActive_)
            accountsRemovedDuringRun_.push_back(id);
        else
            mutableLog().forgetAccount(id);
    }
    scheduleLogSave();
    // Figures are trimmed only if there are any; a new account gets its own at the next measure().
    if (usage_) {
        std::erase_if(*usage_, [&](const auto& entry) { return !accounts.contains(entry.first); });
        changed_.emit();
    }
}

void StorageController::scheduleLogSave() {
    // Marked before the early return: a save already scheduled then picks this change up as well,
    // so many changes within the delay cost one write.
    logDirty_ = true;
    const auto store = liveStore();
    if (logSaveScheduled_ || !store) return;
    logSaveScheduled_ = true;
    std::weak_ptr<StorageController> weak = weak_from_this();
    asio::co_spawn(
        store->environment().main,
        [weak, clock = store->environment().clock]() -> asio::awaitable<void> {
            (void)co_await clock->sleep(logSaveDelay);
            const auto self = weak.lock();
            if (!self) co_return;
            // Cleared before saving, so that a later change can schedule the next save.
            self->logSaveScheduled_ = false;
            // An eviction's end saves what changed meanwhile.
            if (self->logDirty_ && !self->runActive_) self->saveLogNow();
        },
        asio::detached);
}

void StorageController::saveLogNow() {
    const auto store = liveStore();
    if (!store || !logStore_) return;
    // Cleared when the save is posted, not when it is written: a change made meanwhile marks the
    // log again and gets a save of its own.
    logDirty_ = false;
    // Encoded and written on the background executor; the log is not copied for it.
    asio::post(store->environment().background, [logStore = *logStore_, log = std::shared_ptr<const BodyAccessLog>(log_)] {
        logStore.saveAsync(*log);
    });
}

void StorageController::flushLogSave(std::function<void()> done) {
    const auto store = liveStore();
    if (!store || !logStore_) return;
    // Skips the wait of a scheduled save. During an eviction nothing is saved here; the changes
    // stay marked until the run's end.
    if (logDirty_ && !runActive_) saveLogNow();
    // The save is posted to the background: one more background hop finds it written.
    const auto main = store->environment().main;
    asio::post(store->environment().background, [main, logStore = *logStore_, done = std::move(done)]() mutable {
        asio::co_spawn(
            main,
            [logStore, done = std::move(done)]() -> asio::awaitable<void> {
                co_await logStore.flush();
                done();
            },
            asio::detached);
    });
}

void StorageController::evictIfDue() {
    const auto store = liveStore();
    if (!store || !store->environment().defaults) return;
    if (CacheEviction::isDue(lastEviction(*store->environment().defaults), store->environment().clock->now()))
        evict(false);
}

void StorageController::evict(bool remeasure) {
    const auto store = liveStore();
    const auto limitBytes = limit_.bytes();
    // Without a limit there is nothing to evict, but the time is still stamped, so the next due
    // check counts from now. The other cases return without a stamp and leave the eviction due.
    if (!storage_ || !store || !logLoaded_ || !limitBytes) {
        if (!limitBytes && store && store->environment().defaults)
            stampEviction(*store->environment().defaults, store->environment().clock->now());
        return;
    }
    if (isWorking()) {
        // Waiting requests merge into one, which measures afterwards if any of them asked to:
        // false then true gives true.
        runAfterWork_ = runAfterWork_.value_or(false) || remeasure;
        return;
    }
    ++working_;
    // working_ also counts clearCachedBodies() jobs; this flag marks an eviction alone, the time
    // in which log changes must be queued.
    runActive_ = true;
    opensDuringRun_.clear();
    accountsRemovedDuringRun_.clear();
    changed_.emit();

    std::vector<Uuid> accounts;
    std::vector<std::pair<Uuid, std::string>> drafts;
    for (const MailAccount& account : store->accounts()) {
        accounts.push_back(account.id);
        const auto listed = store->mailboxes().find(account.id);
        // An account whose mailboxes aren't listed yet still takes part, only without a drafts
        // path.
        if (listed == store->mailboxes().end()) continue;
        for (const Mailbox& mailbox : listed->second)
            if (mailbox.specialUse && *mailbox.specialUse == SpecialUse::drafts) {
                drafts.emplace_back(account.id, mailbox.path);
                break;
            }
    }
    const auto& env = store->environment();
    std::weak_ptr<StorageController> weak = weak_from_this();
    // All that the run needs from the store is gathered here on the main executor and handed over
    // by value, so the background job never touches the store. The limit is fixed here too: a
    // later change takes effect in the next run.
    asio::post(env.background, [weak, main = env.main, storage = storage_, accounts = std::move(accounts),
                                drafts = std::move(drafts), piles = store->books().piles.entries,
                                kept = shownBodies(*store), log = std::shared_ptr<const BodyAccessLog>(log_),
                                limit = *limitBytes, now = env.clock->now(), remeasure] {
        CacheEvictionRun run = CacheEvictionRun::perform(*storage, accounts, drafts, piles, limit, *log, now, kept);
        // The log keeps only bodies still on disk: the remaining ones (the evicted are not among them).
        auto next = std::make_shared<BodyAccessLog>(*log);
        // Works on a copy, because the main side may still read or save the log this run was
        // given.
        next->retain(std::unordered_set<BodyKey>(run.remaining.begin(), run.remaining.end()));
        asio::post(main, [weak, result = EvictionResult{std::move(next)}, remeasure]() mutable {
            if (const auto self = weak.lock()) self->finishEviction(std::move(result), remeasure);
        });
    });
}

void StorageController::finishEviction(EvictionResult result, bool remeasure) {
    // Lowered first, since runWaitingEviction() at the end does nothing while work is counted.
    --working_;
    runActive_ = false;
    // Nothing else holds the new log yet, so the lines below change it directly, without
    // mutableLog().
    log_ = std::move(result.log);
    // What happened while the run went on: later opens win over the run's copy.
    for (const auto& [key, at] : opensDuringRun_) log_->record(key, at);
    // Comes after the opens: a message opened in an account that was then removed would otherwise
    // put that account back into the log.
    for (const Uuid& id : accountsRemovedDuringRun_) log_->forgetAccount(id);
    opensDuringRun_.clear();
    accountsRemovedDuringRun_.clear();
    if (const auto store = liveStore(); store && store->environment().defaults)
        stampEviction(*store->environment().defaults, store->environment().clock->now());
    scheduleLogSave();
    changed_.emit();
    // Figures measured earlier are out of date after an eviction, so they are taken again even if
    // this run didn't ask for it.
    if (remeasure || usage_) measure();
    runWaitingEviction();
}

void StorageController::runWaitingEviction() {
    if (isWorking() || !runAfterWork_) return;
    // The request is taken out before it runs, or it would start again after each job. With two
    // jobs going, the last to end starts it.
    const bool remeasure = *std::exchange(runAfterWork_, std::nullopt);
    evict(remeasure);
}

// Not counted as work, so it never holds back an eviction. The new figures replace the old ones in
// one step on the main executor.
void StorageController::measure() {
    const auto store = liveStore();
    if (!storage_ || !store) return;
    std::vector<Uuid> accounts;
    for (const MailAccount& account : store->accounts()) accounts.push_back(account.id);
    std::weak_ptr<StorageController> weak = weak_from_this();
    asio::post(store->environment().background, [weak, main = store->environment().main, storage = storage_,
                                                 accounts = std::move(accounts)] {
        std::map<Uuid, CacheUsage> measured;
        for (const Uuid& account : accounts) measured[account] = storage->usage(account);
        asio::post(main, [weak, measured = std::move(measured)]() mutable {
            const auto self = weak.lock();
            if (!self) return;
            self->usage_ = std::move(measured);
            self->changed_.emit();
        });
    });
}

void StorageController::setLimit(StorageLimit limit) {
    if (limit == limit_) return;
    limit_ = limit;
    if (const auto store = liveStore(); store && store->environment().defaults)
        (void)store->environment().defaults->set(limitKey, limit.rawValue());
    changed_.emit();
    // If a run is going with the old limit, this request waits and then applies the new one.
    evict(true);
}

void StorageController::clearCachedBodies(const Uuid& account) {
    const auto store = liveStore();
    if (!storage_ || !store) return;
    // Counted from here, not from the start of the background job, so an eviction asked for
    // meanwhile waits until the bodies are gone.
    ++working_;
    // Clearing treats the log as a removed account does: its entries go now, or at the end of a
    // running eviction.
    if (runActive_)
        accountsRemovedDuringRun_.push_back(account);
    else
        mutableLog().forgetAccount(account);
    scheduleLogSave();
    changed_.emit();
    std::weak_ptr<StorageController> weak = weak_from_this();
    asio::post(store->environment().background, [weak, main = store->environment().main, storage = storage_, account] {
        storage->removeAllBodies(account);
        asio::post(main, [weak] {
            const auto self = weak.lock();
            if (!self) return;
            // Lowered before the waiting eviction is tried, which then works on the cache as the
            // clearing left it.
            --self->working_;
            self->changed_.emit();
            self->measure();
            self->runWaitingEviction();
        });
    });
}

}  // namespace corvane
