// After a message went out: it leaves the Outbox, its recipients become known senders, a
// follow-up is set when asked for, an open Drafts list is refreshed, the answered message is
// flagged, the answered conversation is archived when asked for, and a message sent later is
// confirmed. All within the delivery: the next item goes out only after this.
#include <unicode/calendar.h>

#include "MIME/MailAddress.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// `days` calendar days after `now` in the current calendar; `now` when that date can't be made.
Date calendarDaysLater(Date now, std::int64_t days) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return now;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    calendar->setTime(static_cast<UDate>(millis.count()), status);
    calendar->add(UCAL_DATE, static_cast<std::int32_t>(days), status);
    const UDate later = calendar->getTime(status);
    if (U_FAILURE(status)) return now;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::milliseconds(static_cast<std::int64_t>(later))));
}

std::vector<std::string> recipientAddresses(const OutboxItem& item) {
    std::vector<std::string> addresses;
    for (const auto& recipient : item.recipients()) addresses.push_back(recipient.email);
    return addresses;
}

}  // namespace

asio::awaitable<void> MailStore::didSend(OutboxItem item, std::shared_ptr<StoreSession> session,
                                         std::optional<std::string> draftsMailbox) {
    auto self = shared_from_this();
    sync_.announcedWaiting.erase(item.id);
    changeOutbox([id = item.id](Outbox& outbox) { outbox.remove(id); });

    // People written to are known: their replies are never held for screening.
    // The book is written only when that makes anyone known.
    const auto addresses = recipientAddresses(item);
    if (ScreenerBook probe = books_.screenerBook; probe.allowNew(addresses))
        changeScreener([&addresses](ScreenerBook& book) { (void)book.allowNew(addresses); });

    if (item.followUpDays && *item.followUpDays > 0) addFollowUpAfterSend(item, env_.clock->now());

    // The send has just removed the saved draft copy: from the Drafts list on screen, and from
    // the Drafts badge, which counts the mailbox.
    if (draftsMailbox && selectedMailbox_ == MailboxRef{item.accountID, *draftsMailbox}) refreshSelected();
    if (draftsMailbox) {
        auto counting = refreshCounts(item.accountID, {*draftsMailbox});
        co_await std::move(counting);
    }

    if (item.replyMailbox && item.replyUID) {
        auto flagging = session->storeFlags("\\Answered", true, {*item.replyUID}, *item.replyMailbox);
        (void)co_await std::move(flagging);  // a refusal changes nothing here
        auto marking = markRepliedAfterSend(item, session);
        co_await std::move(marking);
        co_return;
    }
    if (item.isScheduled) showUndoToast("Sent " + quotedSnippet(item.subject), "paperplane.fill", {});
}

asio::awaitable<void> MailStore::markRepliedAfterSend(OutboxItem item, std::shared_ptr<StoreSession> session) {
    auto self = shared_from_this();
    const MailboxRef replyRef{item.accountID, item.replyMailbox.value_or(std::string())};
    for (const auto& message : loadedSummaries()) {
        if (!item.replyUID || message.uid != *item.replyUID) continue;
        if (const auto where = ref(message); where && *where == replyRef) {
            applyFlagLocally("\\Answered", true, {message.id()});
            break;
        }
    }
    if (item.archiveOriginal) {
        auto archiving = archiveAfterSend(item, session);
        co_await std::move(archiving);
    }
    if (item.isScheduled) showUndoToast("Sent " + quotedSnippet(item.subject), "paperplane.fill", {});
}

asio::awaitable<void> MailStore::archiveAfterSend(OutboxItem item, std::shared_ptr<StoreSession> session) {
    auto self = shared_from_this();
    const auto found = sendArchiveTargets_.find(item.id);
    if (found == sendArchiveTargets_.end()) co_return;  // nothing hidden, or a restart since
    const std::vector<MessageSummary> targets = std::move(found->second);
    sendArchiveTargets_.erase(found);
    std::optional<Mailbox> destination = specialMailbox(SpecialUse::archive, item.accountID);
    if (!destination) destination = specialMailbox(SpecialUse::all, item.accountID);
    if (!destination || !item.replyMailbox || destination->path == *item.replyMailbox) {
        unhideArchiveTargets(targets, item);
        co_return;
    }
    std::vector<std::uint32_t> uids;
    for (const auto& target : targets) uids.push_back(target.uid);
    auto moving = session->move(uids, *item.replyMailbox, destination->path);
    const auto moved = co_await std::move(moving);
    if (moved) {
        showMarkedDeletedNote(*moved, MailboxRef{item.accountID, *item.replyMailbox}, targets.size());
    } else {
        showError(moved.error());
    }
    unhideArchiveTargets(targets, item);
}

// Added to FollowUps.json as the file is now (the helper writes it too), then checked at once.
void MailStore::addFollowUpAfterSend(const OutboxItem& item, Date now) {
    FollowUp followUp;
    followUp.messageID = item.messageID;
    followUp.accountID = item.accountID;
    followUp.subject = item.subject;
    followUp.recipients = recipientAddresses(item);
    followUp.sent = now;
    followUp.due = calendarDaysLater(now, *item.followUpDays);
    changeFollowUps([followUp](FollowUpBook& book) { book.add(followUp); });
    checkFollowUps();
}

}  // namespace corvane
