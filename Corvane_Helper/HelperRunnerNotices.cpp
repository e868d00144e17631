// The helper's notices: returned snoozes, the bookkeeping after a send, the notice procedure
// the reminders share, and what a tap on a notice opens.
#include <asio/post.hpp>

#include <chrono>
#include <memory>
#include <utility>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "Support/FileChangeLock.h"
#include "HelperRunner.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/URLOpener.h"
#include "Support/LocalCalendar.h"
#include "Support/URLComponents.h"
#include "Support/WallCalendar.h"
#include "Surfaces/CorvaneLink.h"
#include "Triage/NotificationPolicy.h"
#include "Triage/NotificationSettings.h"
#include "Triage/NotificationSound.h"
#include "Triage/SnoozeReminder.h"

namespace corvane {

namespace {

std::string orNoSubject(const std::string& subject) { return subject.empty() ? "(no subject)" : subject; }

}  // namespace

void HelperRunner::requestAuthorizationOnce() {
    if (authorizationRequested_) return;
    authorizationRequested_ = true;
    if (services_.notifications) services_.notifications->requestAuthorization();
}

bool HelperRunner::postReminder(std::string identifier, std::string title, std::string subtitle,
                                std::string body, const MailAccount& account,
                                const std::optional<CorvaneLink>& link, bool maySound) {
    if (services_.defaults) services_.defaults->reload();
    const NotificationSettings settings = services_.defaults ? NotificationSettings::stored(*services_.defaults)
                                                             : NotificationSettings::load(std::nullopt);
    auto calendar = localCalendar();
    if (!calendar) return false;
    const NotificationDecision decision =
        NotificationPolicy::reminderDecision(account.id, settings, now(), *calendar);
    const auto* post = std::get_if<NotificationDecision::Post>(&decision.value);
    if (post == nullptr) return false;

    requestAuthorizationOnce();
    NotificationRequest request;
    request.identifier = std::move(identifier);
    request.title = std::move(title);
    request.subtitle = std::move(subtitle);
    request.body = std::move(body);
    // "default" and named sounds pass as they are: the notice service knows both.
    if (maySound) request.sound = post->sound;
    request.threadIdentifier = account.id.string();
    if (link) request.link = link->url().string();
    if (services_.notifications) services_.notifications->add(request);
    return true;
}

void HelperRunner::postSendFailure(const OutboxItem& item, const std::string& reason,
                                   const MailAccount& account) {
    requestAuthorizationOnce();
    NotificationRequest request;
    request.identifier = "sendfail-" + item.id.string();
    request.title = "Couldn't send \u201C" + orNoSubject(item.subject) + "\u201D";
    request.subtitle = account.email;
    request.body = reason + " It's waiting in the Outbox.";
    request.sound = std::string(NotificationSound::defaultSound);
    request.threadIdentifier = account.id.string();
    if (services_.notifications) services_.notifications->add(request);
}

void HelperRunner::postSnoozeNotifications(const std::vector<MailAccount>& accounts, Date now) {
    for (const auto& account : accounts) {
        auto book = snoozeStore_.loadBook(account.id);
        if (!book) continue;
        const std::vector<SnoozeEntry> due = book->dueUnnotified(now);
        if (due.empty()) continue;
        // Marked before announced: a failed write means the next pass repeats the same notices,
        // which replace these by identifier.
        (void)snoozeStore_.write(*book, account.id);
        if (!notificationsEnabled()) continue;
        // Later returns of the pass are marked without a notice.
        for (std::size_t index = 0; index < due.size() && index < SnoozeReminder::noticesPerPass; ++index) {
            const SnoozeEntry& entry = due[index];
            std::optional<CorvaneLink> link;
            if (entry.uid) link = CorvaneLink::message(account.id, entry.mailbox, *entry.uid);
            postReminder(SnoozeReminder::identifier(account.id, entry), SnoozeReminder::title(entry),
                         SnoozeReminder::subtitle(entry), SnoozeReminder::body(account.email), account, link, true);
        }
    }
}

void HelperRunner::recordSent(const OutboxItem& item, const MailAccount& account) {
    std::vector<std::string> recipients;
    for (const auto& address : item.recipients()) recipients.push_back(address.email);

    // The app writes the Screener book too: read, change and write under the book's lock.
    if (const FileChangeLock held(screenerStore_.fileURL()); held.held()) {
        if (auto screener = screenerStore_.loadChecked().value())
            if (screener->allowNew(recipients)) (void)screenerStore_.save(*screener);
    }

    if (item.followUpDays && *item.followUpDays > 0) {
        FollowUpBook book = followUpStore_.loadChecked().value().value_or(FollowUpBook{});
        const Date sent = now();
        Date due = sent;
        if (auto calendar = localCalendar()) {
            due = WallCalendar(*calendar).addingDays(sent, *item.followUpDays).value_or(sent);
        }
        book.add(FollowUp{item.messageID, account.id, item.subject, recipients, sent, due, false});
        // Refused when the file could not be read: the follow-up is lost rather than the book.
        (void)followUpStore_.save(book);
    }

    if (item.isScheduled && notificationsEnabled()) {
        postReminder("sent-" + item.id.string(), "Sent \u201C" + orNoSubject(item.subject) + "\u201D",
                     account.email, "Corvane sent it while it was closed.", account, std::nullopt, false);
    }
}

void HelperRunner::handleActivation(const std::optional<std::string>& link) {
    std::string target = CorvaneLink::inbox().url().string();
    if (link) {
        const auto parsed = URLComponents::parse(*link);
        if (parsed && parsed->scheme() && !parsed->scheme()->empty()) target = parsed->string();
    }
    std::weak_ptr<HelperRunner> weak = weak_from_this();
    asio::post(main_, [weak, target = std::move(target)] {
        auto self = weak.lock();
        if (self && self->services_.urlOpener) self->services_.urlOpener->open(target);
    });
}

}  // namespace corvane
