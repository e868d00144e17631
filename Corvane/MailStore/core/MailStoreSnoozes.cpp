// Snoozes: the pending list in scope, saving a book, the wake timer and what happens at wake.
#include <algorithm>
#include <cmath>

#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "MessageList/SnoozeStore.h"
#include "Support/Clock.h"

namespace corvane {

// Keeps one timer going for the earliest moment a snooze book needs attention. scheduleSnoozeWake
// finds that moment over all books and spawns a sleeping task, which on waking runs wakeDueSnoozes
// and schedules the next sleep, until no book has anything to wait for. Books with something due
// go to markSnoozeReturns, and announceSnoozeReturns handles the entries it marked. setSnoozeBook
// replaces only the copy in memory, so code that changes wake times must reschedule as well.
std::vector<MailStore::SnoozedEntry> MailStore::snoozedEntries() const {
    if (!selectedMailbox_) return {};
    const Date now = snoozeClock();
    const bool everyAccount = selectedMailbox_->accountID == MailboxRef::virtualAccountID();
    std::vector<SnoozedEntry> entries;
    for (const auto& account : accounts_) {
        if (!everyAccount && account.id != selectedMailbox_->accountID) continue;
        const auto book = snoozes_.find(account.id);
        if (book == snoozes_.end()) continue;
        for (auto& entry : book->second.pending(now)) entries.push_back({account, std::move(entry)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SnoozedEntry& a, const SnoozedEntry& b) { return a.entry.until < b.entry.until; });
    return entries;
}

void MailStore::setSnoozeBook(const Uuid& account, SnoozeBook book) {
    snoozes_[account] = std::move(book);
    notify(StoreGroup::snoozes);
}

void MailStore::scheduleSnoozeWake() {
    // Keeps a single timer alive. When the timer's own task calls this, it cancels itself, which
    // is fine because it has nothing left to await.
    if (snoozeTask_) (*snoozeTask_)->cancel();
    const Date now = snoozeClock();
    std::optional<Date> earliest;
    bool unmarked = false;
    for (const auto& [account, book] : snoozes_) {
        if (const auto wake = book.nextWake(now); wake && (!earliest || *wake < *earliest)) earliest = wake;
        unmarked = unmarked || std::ranges::any_of(book.entries, [now](const auto& item) {
                       return !item.second.notified && item.second.until <= now;
                   });
    }
    // Returns the store could not mark because the helper owns the books are looked at again
    // soon: by then the helper has announced them, or the store owns the books and does.
    if (unmarked && !env_.ownerLock->isHeld()) {
        const Date retry = now + std::chrono::seconds(ownerRetrySeconds);
        if (!earliest || retry < *earliest) earliest = retry;
    }
    if (!earliest) return;
    // A wake three hours off gives 10800 and is cut to 60 below; one already past gives a negative
    // number and is raised to 0.5, so the chain never spins.
    const double seconds = std::chrono::duration<double>(*earliest - now).count();
    // Far-away wakes are reached in steps of at most a minute, each re-checking the books.
    const double delay = std::clamp(seconds, 0.5, 60.0);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    snoozeTask_ = StoreTask::spawn(env_.main, [weak, clock, delay](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(delay)));
        const std::error_code slept = co_await std::move(sleep);
        if (slept || task->isCancelled()) co_return;
        // Locked only after the sleep, so a waiting timer doesn't keep the store alive.
        auto self = weak.lock();
        if (!self) co_return;
        self->wakeDueSnoozes();
        self->scheduleSnoozeWake();
    });
}

void MailStore::wakeDueSnoozes() {
    const Date now = snoozeClock();
    for (const auto& [id, book] : snoozes_) {
        // Both questions are put to a copy; the store's own book changes only once
        // markSnoozeReturns has gone through the file.
        SnoozeBook probe = book;
        const bool due = !probe.dueUnnotified(now).empty();
        // The cutoff is 30 days (30 × 86,400 seconds). Pruning alone is reason enough to write,
        // even with nothing to announce.
        if (due || probe.prune(now - std::chrono::seconds(2'592'000))) markSnoozeReturns(id, now);
    }
}

void MailStore::announceSnoozeReturns(const Uuid& account, std::vector<SnoozeEntry> returned) {
    if (returned.empty()) return;
    // Comes before the notification checks, so the folder drops returned messages even when
    // notifications are turned off.
    reloadSnoozedFolder();
    if (!env_.defaults->boolean("notificationsEnabled").value_or(true)) return;
    const MailAccount* found = findAccount(account);
    if (!found) return;
    const NotificationDecision decision = reminderDecision(account);
    if (const auto* post = std::get_if<NotificationDecision::Post>(&decision.value))
        env_.system->notifySnoozeReturns(returned, *found, post->sound);
}

}  // namespace corvane
