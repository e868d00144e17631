// Follow-up reminders from the store: the check of the pending follow-ups against the inbox
// lists, the reminders, the timer of the next check and stopping a follow-up with undo.
// FollowUps.json is the background helper's too (it adds follow-ups after its sends and marks
// reminders): every change goes to the file as it is then, written only while this process owns
// the books, and a reminder is announced by the process that marked it.
#include <algorithm>
#include <chrono>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/SharedBookWriter.h"
#include "MailStore/core/SystemHookup.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// A notified follow-up leaves the book this long after its due date.
constexpr std::chrono::seconds staleAge{2'592'000};
// The timer of the next check sleeps at least and at most this long.
constexpr double shortestWait = 1;
constexpr double longestWait = 3'600;

constexpr std::string_view bookKey = "FollowUps";

SharedBookWriter<FollowUpBook>::File followUpFile(std::shared_ptr<LocalJSONStore<FollowUpBook>> store,
                                                  std::shared_ptr<OwnerLock> lock) {
    return {[store]() -> std::expected<std::optional<FollowUpBook>, bool> {
                auto loaded = store->loadChecked();
                if (loaded.isUnreadable()) return std::unexpected(false);
                if (loaded.isMissing()) return std::nullopt;
                return std::move(loaded).value().value_or(FollowUpBook{});
            },
            [store, lock](const FollowUpBook& book) { return lock->isHeld() && store->save(book).has_value(); }};
}

bool hasUnmarkedDue(const FollowUpBook& book, Date now) {
    return std::ranges::any_of(book.items, [now](const auto& item) { return !item.second.notified && item.second.due <= now; });
}

}  // namespace

void MailStore::checkFollowUps() {
    if (books_.followUps.items.empty()) {
        if (followUpTask_) (*followUpTask_)->cancel();
        followUpTask_.reset();
        return;
    }
    const Date now = env_.clock->now();
    auto messages = std::make_shared<std::vector<MessageSummary>>();
    for (const auto& [account, list] : inboxLists_) messages->insert(messages->end(), list.begin(), list.end());
    std::vector<std::string> own;
    for (const auto& account : accounts_) own.push_back(account.email);
    std::weak_ptr<MailStore> weak = weak_from_this();
    followUpWriter_->changeReporting<std::vector<FollowUp>>(
        std::string(bookKey), followUpFile(followUpStore_, env_.ownerLock),
        [messages, own = std::move(own), now](FollowUpBook& book) {
            auto found = book.check(*messages, own, now);
            book.pruneNotified(now - staleAge);
            return std::move(found.due);
        },
        books_.followUps,
        [weak](FollowUpBook written) {
            if (auto self = weak.lock()) self->publishFollowUps(std::move(written));
        },
        [weak](std::vector<FollowUp> due) {
            if (auto self = weak.lock()) self->announceFollowUps(due);
        });
    scheduleFollowUpCheck();
}

void MailStore::announceFollowUps(const std::vector<FollowUp>& due) {
    // Switched off, the reminders stay marked: they are never given later.
    if (due.empty() || !env_.defaults->boolean("followUpNotifications").value_or(true)) return;
    for (const auto& followUp : due) {
        const MailAccount* account = findAccount(followUp.accountID);
        if (!account) continue;
        // As the helper's: an account switched off or in its quiet hours gets none, not one later.
        const NotificationDecision decision = reminderDecision(account->id);
        if (const auto* post = std::get_if<NotificationDecision::Post>(&decision.value))
            env_.system->notifyFollowUp(followUp, *account, post->sound);
    }
}

void MailStore::scheduleFollowUpCheck() {
    if (followUpTask_) (*followUpTask_)->cancel();
    followUpTask_.reset();
    const Date now = env_.clock->now();
    std::optional<Date> next = books_.followUps.nextDue(now);
    // Due reminders the helper has not marked yet while it owns the books: looked at again soon.
    if (hasUnmarkedDue(books_.followUps, now) && !env_.ownerLock->isHeld()) {
        const Date retry = now + std::chrono::seconds(ownerRetrySeconds);
        if (!next || retry < *next) next = retry;
    }
    if (!next) return;
    const double delay = std::clamp(std::chrono::duration<double>(*next - now).count(), shortestWait, longestWait);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    followUpTask_ = StoreTask::spawn(env_.main, [weak, clock, delay](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(delay)));
        const std::error_code slept = co_await std::move(sleep);
        if (slept || task->isCancelled()) co_return;
        if (auto self = weak.lock()) self->checkFollowUps();
    });
}

void MailStore::stopFollowUp(const FollowUp& followUp) {
    std::optional<std::pair<std::string, FollowUp>> removed;
    if (const auto key = SnoozeBook::keyFor(followUp.messageID))
        if (const auto found = books_.followUps.items.find(*key); found != books_.followUps.items.end())
            removed = *found;
    changeFollowUps([id = followUp.messageID](FollowUpBook& book) { book.remove(id); });
    std::weak_ptr<MailStore> weak = weak_from_this();
    showUndoToast("Stopped waiting for a reply to " + quotedSnippet(followUp.subject), "bell.slash", [weak, removed] {
        auto self = weak.lock();
        if (!self || !removed) return;
        // Put back as it was, notified state included, unless the key was filled again since.
        self->changeFollowUps([removed](FollowUpBook& book) { book.items.try_emplace(removed->first, removed->second); });
    });
}

void MailStore::changeFollowUps(std::function<void(FollowUpBook&)> change) {
    FollowUpBook published = books_.followUps;
    changeBooks([&](StoreBooks& books) { change(books.followUps); });
    std::weak_ptr<MailStore> weak = weak_from_this();
    followUpWriter_->change(std::string(bookKey), followUpFile(followUpStore_, env_.ownerLock), std::move(change),
                            std::move(published), [weak](FollowUpBook written) {
                                if (auto self = weak.lock()) self->publishFollowUps(std::move(written));
                            });
}

void MailStore::retryKeptFollowUps() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    followUpWriter_->retry(std::string(bookKey), followUpFile(followUpStore_, env_.ownerLock),
                           books_.followUps, [weak](FollowUpBook written) {
                               if (auto self = weak.lock()) self->publishFollowUps(std::move(written));
                           });
}

void MailStore::publishFollowUps(FollowUpBook book) {
    if (books_.followUps != book) changeBooks([&](StoreBooks& books) { books.followUps = std::move(book); });
    scheduleFollowUpCheck();
}

}  // namespace corvane
