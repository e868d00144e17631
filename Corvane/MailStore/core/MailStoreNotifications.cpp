// New-mail notices: the new messages of a sync pass through the profiles' quiet time and the
// notification policy, become candidates for the coalescer, and what it releases goes to the
// notifier at once or when its window ends. After a long sleep the coalescer holds back the
// catch-up flood.
#include <unicode/calendar.h>

#include "Codes/OneTimeCode.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Clock.h"
#include "Support/LocalCalendar.h"
#include "Triage/NotificationPolicy.h"
#include "Triage/NotificationSettings.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane {

void MailStore::offerNotifications(const std::vector<MessageSummary>& messages, const MailAccount& account,
                                   const std::string& mailbox) {
    const Date now = env_.clock->now();
    auto& hooks = navigationHooks();
    // A profile in its quiet time holds back everything of its accounts, codes included.
    if (!hooks.allowsNotifications(*this, account.id, now)) return;
    const auto calendar = localCalendar();
    if (!calendar) return;
    const NotificationSettings settings = NotificationSettings::stored(*env_.defaults);
    const auto screener = currentScreener();
    const auto promotionSenders = books_.screenerBook.promotionSenders();

    std::vector<NotificationCandidate> candidates;
    for (const auto& message : messages) {
        const InboxTab tab = SmartTabClassifier::tab(message, books_.tabOverrides, vips_, promotionSenders);
        const bool isVIP = !message.from.empty() && vips_.contains(message.from.front());
        const NotificationDecision decision = NotificationPolicy::decide(
            account.id, tab, screener->verdict(message), isVIP, settings, now, *calendar);
        const auto* post = std::get_if<NotificationDecision::Post>(&decision.value);
        if (!post) continue;
        NotificationCandidate candidate;
        candidate.accountID = account.id;
        candidate.mailbox = mailbox;
        candidate.message = message;
        candidate.sound = post->sound;
        if (OneTimeCode::best(message.snippet, message.subject))
            candidate.priority = NotificationCandidate::Priority::code;
        else if (isVIP)
            candidate.priority = NotificationCandidate::Priority::vip;
        candidates.push_back(std::move(candidate));
    }
    if (candidates.empty()) return;
    postDeliveries(sync_.coalescer.offer(std::move(candidates), now));
    scheduleNotificationFlush();
}

NotificationDecision MailStore::reminderDecision(const Uuid& account) const {
    const auto calendar = localCalendar();
    if (!calendar) return NotificationDecision::suppress(NotificationDecision::Reason::accountOff);
    return NotificationPolicy::reminderDecision(account, NotificationSettings::stored(*env_.defaults), env_.clock->now(),
                                                *calendar);
}

void MailStore::postDeliveries(const std::vector<NotificationDelivery>& deliveries) {
    for (const auto& delivery : deliveries) {
        if (const auto* candidate = delivery.asBanner()) {
            const MailAccount* account = findAccount(candidate->accountID);
            if (!account) continue;
            // A message whose code the code centre claimed while its notice waited in the
            // coalescer gets no new-mail notice; one it gave back is no longer claimed.
            if (codeCenter().isClaimed(candidate->message.id())) continue;
            env_.system->notifyNewMail({candidate->message}, *account, candidate->mailbox, candidate->sound);
        } else if (const auto* summary = delivery.asSummary()) {
            postSummaryDelivery(*summary);
        }
    }
}

void MailStore::postSummaryDelivery(const NotificationSummary& summary) {
    std::optional<std::string> label;
    if (summary.perAccount.size() == 1 && !summary.sample.empty())
        if (const MailAccount* account = findAccount(summary.sample.front().accountID)) label = account->email;
    env_.system->postMailSummary(summary.total, summary.perAccount, summary.sample, label);
}

void MailStore::scheduleNotificationFlush() {
    const auto due = sync_.coalescer.nextFlush();
    if (!due) return;
    if (sync_.notificationFlushTask) (*sync_.notificationFlushTask)->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    const Date at = *due;
    sync_.notificationFlushTask = StoreTask::spawn(env_.main, [weak, clock, at](TaskHandle task) -> asio::awaitable<void> {
        const auto wait = std::max(Clock::Duration::zero(),
                                   std::chrono::duration_cast<Clock::Duration>(at - clock->now()));
        auto sleep = task->sleep(*clock, wait);
        (void)co_await std::move(sleep);
        auto self = weak.lock();
        if (!self || task->isCancelled()) co_return;
        std::vector<NotificationDelivery> deliveries;
        if (auto flushed = self->sync_.coalescer.flush(self->env_.clock->now())) deliveries.push_back(std::move(*flushed));
        self->postDeliveries(deliveries);
    });
}

void MailStore::beginNotificationCatchUp() {
    if (sync_.wentToSleepAt) {
        const Date now = env_.clock->now();
        const double slept = std::chrono::duration<double>(now - *sync_.wentToSleepAt).count();
        sync_.coalescer.beginCatchUp(slept, now, NotificationCoalescer::appCatchUpDuration);
    }
    sync_.wentToSleepAt.reset();
}

}  // namespace corvane
