/*
 * Turns signals from the store and the settings into a widget snapshot and a set of search
 * records. The followed store groups and the app's settings lead to changed(), which drops the
 * cached classification and waits for quiet; scheduleRefresh() then queues a task for each feed,
 * and each refresh compares its result with what it last handed on. Both feeds share candidates_,
 * which holds only until the next change. Callbacks and tasks refer to the object weakly, so a
 * pending one does nothing once the object is released.
 */
#include "System/core/SystemIntegration.h"

#include <asio/post.hpp>

#include <algorithm>
#include <span>
#include <unordered_set>

#include "Codes/AppLockSettings.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Support/Clock.h"
#include "Surfaces/WidgetSnapshotBuilder.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "System/core/SearchIndex.h"
#include "Triage/Screener.h"
#include "Triage/TriageBatch.h"

namespace corvane {

namespace {

// The store's groups whose changes reach the feeds: the inbox lists, the folder counts, the
// accounts, and the screener and tab books.
constexpr StoreGroup kFollowed[] = {StoreGroup::messages, StoreGroup::mailboxes, StoreGroup::accounts,
                                    StoreGroup::books};

// Never negative: a time 12 s ahead gives 12 s, and one already past gives zero, which schedule()
// takes as "run without sleeping".
Clock::Duration until(Date when, Date now) {
    return when > now ? std::chrono::duration_cast<Clock::Duration>(when - now) : Clock::Duration::zero();
}

// The settings may be stored as bytes or as text; bytes are tried first. A missing or undecodable
// value counts as no app lock.
bool appLockEnabled(const DefaultsDomain& defaults) {
    std::optional<std::string> json;
    if (const auto data = defaults.data(AppLockSettings::defaultsKey)) {
        json.emplace(reinterpret_cast<const char*>(data->data()), data->size());
    } else {
        json = defaults.text(AppLockSettings::defaultsKey);
    }
    if (!json) return false;
    const auto settings = AppLockSettings::decode(*json);
    return settings && settings->isEnabled;
}

}  // namespace

std::shared_ptr<SystemIntegration> SystemIntegration::create(Options options) {
    // The constructor is private, so std::make_shared can't reach it. Shared ownership is required
    // because start(), changed() and schedule() all take weak_from_this().
    return std::shared_ptr<SystemIntegration>(new SystemIntegration(std::move(options)));
}

SystemIntegration::SystemIntegration(Options options) : options_(std::move(options)) {
    if (options_.container.empty()) options_.container = WidgetSnapshotFile::defaultDirectory();
    // Filled in once here, so refreshWidgets() can pass the writer on without testing it.
    if (!options_.writeSnapshot) {
        options_.writeSnapshot = [](const WidgetSnapshot& snapshot, const std::filesystem::path& container) {
            return WidgetSnapshotFile::write(snapshot, container);
        };
    }
}

SystemIntegration::~SystemIntegration() {
    for (auto* task : {&settleTask_, &widgetTask_, &spotlightTask_})
        if (*task) (**task)->cancel();
    // A token belongs to the group that issued it, which is why subscriptions_ keeps the two
    // together. If the store has already gone there is nothing left to disconnect from.
    if (auto store = store_.lock())
        for (const auto& [group, token] : subscriptions_) store->changed(static_cast<StoreGroup>(group)).disconnect(token);
}

void SystemIntegration::start(MailStore& store) {
    // subscriptions_ stays filled after the store has gone, so a second start() is ignored even
    // then and no signal is connected twice.
    if (!store_.expired() || !subscriptions_.empty()) return;
    store_ = store.weak_from_this();
    std::weak_ptr<SystemIntegration> weak = weak_from_this();
    for (const StoreGroup group : kFollowed) {
        const auto token = store.changed(group).connect([weak] {
            if (auto self = weak.lock()) self->changed();
        });
        subscriptions_.emplace_back(static_cast<int>(group), token);
    }
    // The VIPs decide tabs too: a change of them makes the next refresh classify again.
    const auto vips = store.changed(StoreGroup::settings).connect([weak] {
        // This drops only the cached classification; the callback itself schedules no refresh.
        if (auto self = weak.lock()) self->candidates_.reset();
    });
    subscriptions_.emplace_back(static_cast<int>(StoreGroup::settings), vips);
    // A changed setting (hidden subjects, the app lock, search indexing) refreshes both feeds.
    if (const auto& defaults = store.environment().defaults) {
        searchWasOn_ = defaults->boolean("spotlightIndexing").value_or(false);
        // The observer posts to the main executor because the members it leads to are used there
        // without a lock.
        defaults->observeChanges([weak, main = store.environment().main](std::string_view) {
            asio::post(main, [weak] {
                if (auto self = weak.lock()) self->defaultsChanged();
            });
        });
    }
    // What the store holds already counts as the first change.
    changed();
}

void SystemIntegration::defaultsChanged() {
    // Desktop search switched off: its records go at once, not at the next throttled refresh.
    if (auto store = store_.lock(); store && store->environment().defaults) {
        const bool searchOn = store->environment().defaults->boolean("spotlightIndexing").value_or(false);
        // Only the step from on to off clears. lastIndexed_ is emptied together with the index so
        // that the two stay equal: when search is switched on again, the same records differ from
        // the empty list and are handed over anew.
        if (searchWasOn_ && !searchOn) {
            lastIndexed_.clear();
            if (options_.index) options_.index->removeAll();
        }
        searchWasOn_ = searchOn;
    }
    changed();
}

void SystemIntegration::changed() {
    candidates_.reset();
    auto store = store_.lock();
    if (!store) return;
    const auto clock = store->environment().clock;
    lastChange_ = clock->monotonicNow();
    if (settleTask_ && !(*settleTask_)->isFinished()) return;  // the waiting task sees the new time
    std::weak_ptr<SystemIntegration> weak = weak_from_this();
    settleTask_ = StoreTask::spawn(store->environment().main, [weak, clock](TaskHandle task) -> asio::awaitable<void> {
        for (;;) {
            Clock::TimePoint deadline;
            {
                auto self = weak.lock();
                if (!self) co_return;
                // Read again on each round. With changes at 0 and 300 ms, the first sleep ends at
                // 500 ms, finds the deadline moved to 800 ms and sleeps about 300 ms more. The
                // strong reference ends with this block, so the sleep doesn't keep the object
                // alive.
                deadline = self->lastChange_ + settleTime;
            }
            if (deadline <= clock->monotonicNow()) break;
            auto sleep = task->sleep(*clock, deadline - clock->monotonicNow());
            const std::error_code slept = co_await std::move(sleep);
            if (slept || task->isCancelled()) co_return;
        }
        auto self = weak.lock();
        if (!self) co_return;
        // Emptied before the refreshes are scheduled, so a change from here on starts a wait of
        // its own.
        self->settleTask_.reset();
        self->scheduleRefresh();
    });
}

void SystemIntegration::scheduleRefresh() {
    schedule(widgetTask_, widgetThrottle_, &SystemIntegration::refreshWidgets);
    schedule(spotlightTask_, spotlightThrottle_, &SystemIntegration::refreshSpotlight);
}

// One pending refresh per feed: a change while one waits is covered by it, since the refresh reads
// the store when it runs.
void SystemIntegration::schedule(std::optional<TaskHandle>& slot, const ReloadThrottle& throttle,
                                 void (SystemIntegration::*refresh)()) {
    if (slot) return;
    auto store = store_.lock();
    if (!store) return;
    const auto clock = store->environment().clock;
    const Date now = clock->now();
    const Clock::Duration delay = until(throttle.fireDate(now), now);
    std::weak_ptr<SystemIntegration> weak = weak_from_this();
    // This is a plain pointer to a member of this object, so the task may use it only after
    // weak.lock() has succeeded.
    auto* field = &slot;
    slot = StoreTask::spawn(store->environment().main,
                            [weak, clock, delay, field, refresh](TaskHandle task) -> asio::awaitable<void> {
                                if (delay > Clock::Duration::zero()) {
                                    auto sleep = task->sleep(*clock, delay);
                                    co_await std::move(sleep);
                                }
                                auto self = weak.lock();
                                if (!self) co_return;
                                // The slot is emptied before the refresh runs. Left filled, it
                                // would make schedule() return early and hold back every later
                                // refresh of this feed.
                                field->reset();
                                (self.get()->*refresh)();
                            });
}

// Either setting alone hides the subjects. Call this only while the store is alive and has its
// defaults; refreshWidgets() holds the store for the length of the call.
bool SystemIntegration::subjectsHidden() const {
    auto store = store_.lock();
    const DefaultsDomain& defaults = *store->environment().defaults;
    return defaults.boolean("widgetHideSubjects").value_or(false) || appLockEnabled(defaults);
}

// Runs in one go without suspending. The spans and pointers gathered below refer to the store's
// own lists, so those lists must stay unchanged until the messages are copied into the candidates.
std::vector<InboxCandidate> SystemIntegration::inboxCandidates(const MailStore& store) {
    const StoreBooks& books = store.books();
    const auto promotionSenders = books.screenerBook.promotionSenders();
    std::vector<std::string> ownAddresses;
    for (const auto& account : store.accounts()) ownAddresses.push_back(account.email);
    // The screener learns the senders and conversations it already knows from the inbox lists.
    const Screener screener(books.screenerBook, ownAddresses, {}, store.vips());
    std::vector<std::span<const MessageSummary>> corpus;
    for (const auto& [account, list] : store.inboxLists()) corpus.emplace_back(list);
    TriageBatch batch(screener, books.tabOverrides, store.vips(), promotionSenders, std::move(corpus));

    // Newest first over all accounts (accounts in order on equal dates), as both feeds read them.
    std::vector<std::pair<const Uuid*, const MessageSummary*>> messages;
    for (const auto& account : store.accounts()) {
        const auto list = store.inboxLists().find(account.id);
        if (list == store.inboxLists().end()) continue;
        for (const auto& message : list->second) messages.emplace_back(&account.id, &message);
    }
    std::ranges::stable_sort(messages, [](const auto& a, const auto& b) { return a.second->date > b.second->date; });

    // Both feeds take only the newest: classifying stops once the search has its records and the
    // widget its conversations, however long the inbox.
    std::vector<InboxCandidate> candidates;
    std::size_t primary = 0;
    std::unordered_set<std::string> unreadConversations;
    for (const auto& [account, message] : messages) {
        // Both limits must be met. With 500 primary messages but unread ones from only two
        // conversations, the loop goes on into older mail until it has six conversations or the
        // list ends. Three unread messages of one conversation count once. Messages that fail
        // isPrimaryInboxMessage() are still returned but count towards neither limit.
        if (primary >= searchRecordLimit && unreadConversations.size() >= widgetItemLimit) break;
        InboxCandidate candidate{*account, *message, batch.tab(*message), batch.verdict(*message)};
        if (candidate.isPrimaryInboxMessage()) {
            ++primary;
            if (!message->hasFlag("\\Seen")) unreadConversations.insert(WidgetSnapshotBuilder::conversationKey(candidate));
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

const std::vector<InboxCandidate>& SystemIntegration::currentCandidates(const MailStore& store) {
    // Both feeds refreshing after one change read the same classification.
    if (!candidates_) candidates_ = inboxCandidates(store);
    // The reference points into candidates_ and is good only until the next reset, so a caller
    // must not keep it across a suspension.
    return *candidates_;
}

WidgetSnapshot::Account SystemIntegration::widgetAccount(const MailAccount& account, const MailStore& store) {
    std::int64_t unread = 0;
    const auto folders = store.mailboxes().find(account.id);
    if (folders != store.mailboxes().end()) {
        // The mailbox with the inbox role comes first, then one whose path is "INBOX"; with
        // neither, the count stays 0. An "INBOX" without the role and with 4 unread therefore
        // still gives 4.
        const auto marked = std::ranges::find(folders->second, std::optional(SpecialUse(SpecialUse::inbox)),
                                              &Mailbox::specialUse);
        const std::string path = marked == folders->second.end() ? "INBOX" : marked->path;
        const auto inbox = std::ranges::find(folders->second, path, &Mailbox::path);
        if (inbox != folders->second.end()) unread = inbox->unreadCount;
    }
    return {account.id, account.name.empty() ? account.email : account.name, store.colorIndex(account.id), unread};
}

void SystemIntegration::refreshWidgets() {
    auto store = store_.lock();
    if (!store) return;
    std::vector<WidgetSnapshot::Account> accounts;
    for (const auto& account : store->accounts()) accounts.push_back(widgetAccount(account, *store));
    const auto& candidates = currentCandidates(*store);
    const Date now = store->environment().clock->now();
    auto snapshot = WidgetSnapshotBuilder::build(accounts, candidates, store->totalUnread(), subjectsHidden(),
                                                 widgetItemLimit, now);
    // Equal content returns before the throttle is marked, so a refresh that hands nothing on
    // doesn't use up the interval.
    if (lastSnapshot_ && lastSnapshot_->sameContent(snapshot)) return;
    lastSnapshot_ = snapshot;
    widgetThrottle_.markFired(now);
    // The widgets program follows the file; a failed write is not retried until the content changes.
    asio::post(store->environment().background,
               [snapshot = std::move(snapshot), container = options_.container, write = options_.writeSnapshot] {
                   if (auto written = write(snapshot, container); !written)
                       Logger("SystemIntegration").error("Corvane: couldn't write the widget snapshot: " + written.error());
               });
}

void SystemIntegration::refreshSpotlight() {
    auto store = store_.lock();
    if (!store) return;
    SearchIndex* index = options_.index.get();
    // While the setting is off, each refresh empties the index again and leaves the throttle
    // unmarked.
    if (!store->environment().defaults->boolean("spotlightIndexing").value_or(false)) {
        lastIndexed_.clear();
        if (index) index->removeAll();
        return;
    }
    const auto& candidates = currentCandidates(*store);
    auto records = WidgetSnapshotBuilder::spotlightRecords(candidates, searchRecordLimit);
    if (records == lastIndexed_) return;
    std::unordered_set<std::string> kept;
    for (const auto& record : records) kept.insert(record.identifier);
    std::vector<std::string> stale;
    // Records that dropped out have to be removed by name, since index() only adds or replaces. If
    // a and b were handed over last time and b and c are now, a is stale.
    for (const auto& record : lastIndexed_)
        if (!kept.contains(record.identifier)) stale.push_back(record.identifier);
    // Copied before the records are moved into the index, and kept up to date even when there is
    // no index.
    lastIndexed_ = records;
    spotlightThrottle_.markFired(store->environment().clock->now());
    if (!index) return;
    index->index(std::move(records));
    if (!stale.empty()) index->remove(stale);
}

}  // namespace corvane
