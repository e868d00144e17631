// Queueing outgoing mail: nothing goes to a server when the user presses Send. The message
// becomes an Outbox item due after the undo window (or at the chosen send-later time), which
// gives undo send, send later, taking a queued message back into a draft, Send Now and
// rescheduling; a reply can hide the conversation it answers until it has gone out.
#include <unicode/calendar.h>

#include <algorithm>

#include "MIME/MailAddress.h"
#include "MIME/OutgoingMessage.h"
#include "MailStore/core/DraftJournalPort.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Support/Clock.h"
#include "Support/ShortTime.h"
#include "Triage/SendLaterScheduler.h"

namespace corvane {

namespace {

constexpr std::string_view kNoAccountText = "Choose an account to send from.";
constexpr std::string_view kAlreadySendingText = "It's already on its way and can't be stopped.";

// The caption of a send-later date on the current calendar, in the person's time format, and the
// system clock.
std::string sendLaterLabel(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(timeLocale(), status));
    if (U_FAILURE(status) || !calendar) return {};
    const SendLaterScheduler scheduler(*calendar, [] { return corvane::currentDate(); });
    return scheduler.label(date);
}

}  // namespace

std::expected<OutboxItem, MailError> MailStore::enqueueSend(const ComposeDraft& draft,
                                                            std::vector<OutgoingAttachment> attachments,
                                                            std::optional<Date> sendAt,
                                                            std::optional<std::int64_t> followUpDays,
                                                            bool archiveOriginal) {
    // 1. The account: the draft's, else the first one.
    std::optional<Uuid> accountID = draft.accountID;
    if (!accountID && !accounts_.empty()) accountID = accounts_.front().id;
    const MailAccount* account = accountID ? findAccount(*accountID) : nullptr;
    if (account == nullptr) return std::unexpected(MailError::notFound(std::string(kNoAccountText)));
    // 2. Never queued for a server that would get the password in the clear.
    if (auto secure = account->smtp.requireSecure(); !secure) return std::unexpected(secure.error());

    // 3. The item, completed from the draft's identity and format.
    const Date now = env_.clock->now();
    OutboxItem item;
    item.id = Uuid::random();
    item.accountID = account->id;
    item.to = draft.to;
    item.cc = draft.cc;
    item.bcc = draft.bcc;
    item.subject = draft.subject;
    item.body = draft.body;
    item.inReplyTo = draft.inReplyTo;
    item.references = draft.references;
    item.replyMailbox = draft.replyMailbox;
    item.replyUID = draft.replyUID;
    item.savedAsDraft = draft.savedAsDraft;
    if (draft.messageID) {
        item.messageID = *draft.messageID;
    } else {
        const MailAddress own(account->name.empty() ? std::nullopt : std::optional<std::string_view>(account->name),
                              account->email);
        item.messageID = OutgoingMessage::makeMessageID(own.domain());
    }
    item.attachments = std::move(attachments);
    item.archiveOriginal = archiveOriginal && draft.replyUID.has_value();
    item.followUpDays = followUpDays;
    item.created = now;
    if (sendAt) {
        item.sendAt = *sendAt;
    } else {
        item.sendAt = undoSeconds_ >= 1 ? now + std::chrono::seconds(undoSeconds_) : now;
    }
    item.isScheduled = sendAt.has_value();
    item = applyIdentity(draft, std::move(item));

    // 4. Nothing is stored for an item that can't be sent.
    if (auto problem = item.validationError()) return std::unexpected(MailError::notFound(std::move(*problem)));

    // 5. The toast, whose Undo takes the message back into a compose window.
    std::weak_ptr<MailStore> weak = weak_from_this();
    std::function<void()> undo = [weak, id = item.id] {
        if (auto self = weak.lock()) self->cancelSend(id, true);
    };
    std::optional<std::pair<std::string, std::string>> toast;
    const std::string quoted = quotedSnippet(item.subject);
    if (!sendAt) {
        if (undoSeconds_ >= 1) toast.emplace("Sending " + quoted + "\u2026", "paperplane");
    } else {
        toast.emplace("Scheduled " + quoted + " for " + sendLaterLabel(*sendAt), "clock");
    }

    // 6. Into the published outbox at once, and into the file as it is then, off the main thread.
    // Only once the file holds the item does the draft journal drop its copy and the toast say
    // it is on its way: a crash before then leaves the draft to restore, never a lost message.
    changeOutbox([item](Outbox& outbox) { outbox.upsert(item); },
                 [weak, draft, toast = std::move(toast), undo = std::move(undo)](bool written) mutable {
                     auto self = weak.lock();
                     if (!self) return;
                     // A file that couldn't be written keeps the draft's crash copy: the message
                     // lives only in this run's outbox.
                     if (written) self->env_.draftJournal->remove(draft);
                     if (toast) self->showUndoToast(std::move(toast->first), toast->second, std::move(undo));
                 });
    // 7. The conversation answered leaves the list until the reply has gone out.
    if (item.archiveOriginal) hideRepliedOriginals(item);

    // 8. The runner's sleep is fitted to the new send date.
    restartOutboxTask();
    return item;
}

void MailStore::cancelSend(const Uuid& id, bool reopen) {
    const auto found = std::ranges::find(books_.outbox.items, id, &OutboxItem::id);
    if (found == books_.outbox.items.end() || found->isSending()) {
        setErrorMessage(std::string(kAlreadySendingText));
        return;
    }
    const OutboxItem item = *found;
    // Taken out of the published outbox at once, so this runner can't claim it any more; the
    // file, read again inside its lock, decides: the background helper may have claimed it.
    auto taken = std::make_shared<bool>(false);
    changeOutbox([id, taken](Outbox& outbox) { *taken = outbox.takeBack(id).has_value(); },
                 [weak = weak_from_this(), item, reopen, taken](bool written) {
                     auto self = weak.lock();
                     if (!self) return;
                     // A file that could not be changed leaves the item where only this store
                     // sends it, and this store no longer has it.
                     if (written && !*taken) {
                         self->setErrorMessage(std::string(kAlreadySendingText));
                         return;
                     }
                     self->restoreArchiveTargets(item);
                     self->restartOutboxTask();
                     if (!reopen) return;
                     ComposeDraft draft;
                     draft.id = Uuid::random();
                     draft.accountID = item.accountID;
                     draft.to = item.to;
                     draft.cc = item.cc;
                     draft.bcc = item.bcc;
                     draft.subject = item.subject;
                     draft.body = item.body;
                     draft.inReplyTo = item.inReplyTo;
                     draft.references = item.references;
                     draft.replyMailbox = item.replyMailbox;
                     draft.replyUID = item.replyUID;
                     draft.messageID = item.messageID;
                     draft.savedAsDraft = item.savedAsDraft;
                     self->restoreFormat(item, draft);
                     if (!item.attachments.empty()) {
                         self->pendingAttachments_[draft.id] = item.attachments;
                         draft.hasPendingAttachments = true;
                     }
                     self->setReopenDraft(std::move(draft));
                 });
}

std::vector<OutgoingAttachment> MailStore::takePendingAttachments(const Uuid& draftID) {
    const auto found = pendingAttachments_.find(draftID);
    if (found == pendingAttachments_.end()) return {};
    auto attachments = std::move(found->second);
    pendingAttachments_.erase(found);
    return attachments;
}

void MailStore::sendNow(const Uuid& id) {
    changeOutbox([id, now = env_.clock->now()](Outbox& outbox) { outbox.resetForRetry(id, now); });
    restartOutboxTask();
}

void MailStore::reschedule(const Uuid& id, Date date) {
    changeOutbox([id, date](Outbox& outbox) { outbox.schedule(id, date); });
    restartOutboxTask();
}

void MailStore::hideRepliedOriginals(const OutboxItem& item) {
    if (!item.replyMailbox || !item.replyUID) return;
    const MailboxRef replyRef{item.accountID, *item.replyMailbox};
    std::optional<MessageSummary> original;
    for (const auto& message : loadedSummaries()) {
        if (message.uid != *item.replyUID) continue;
        if (const auto where = ref(message); where && *where == replyRef) {
            original = message;
            break;
        }
    }
    if (!original) return;

    // The whole conversation as the list shows it, only its messages in the answered mailbox.
    std::vector<MessageSummary> targets;
    if (const auto thread = shownRows()->threadContaining(original->id()))
        for (const auto& message : thread->messages)
            if (const auto where = ref(message); where && *where == replyRef) targets.push_back(message);
    if (targets.empty()) targets.push_back(*original);

    std::set<std::string> keys;
    std::set<std::string> ids;
    for (const auto& target : targets) {
        keys.insert(PendingRemoval::key(item.accountID, target));
        ids.insert(target.id());
    }
    holdKeys(keys);
    sendArchiveTargets_[item.id] = targets;
    if (selectedMessageID_ && ids.contains(*selectedMessageID_)) {
        selectAdjacent(+1);
        if (selectedMessageID_ && ids.contains(*selectedMessageID_)) setSelectedMessageID(std::nullopt);
    }
    // Out of the server-search hits too, so a search shows the archived message gone as well.
    removeLoaded(ids);
    storeVisibleMessages();
}

void MailStore::restoreArchiveTargets(const OutboxItem& item) {
    const auto found = sendArchiveTargets_.find(item.id);
    if (found == sendArchiveTargets_.end()) return;
    const auto targets = std::move(found->second);
    sendArchiveTargets_.erase(found);
    unhideArchiveTargets(targets, item);
    // The hidden messages come back with the next sync of the Inbox and the selected mailbox.
    checkForNewMail();
}

void MailStore::unhideArchiveTargets(const std::vector<MessageSummary>& targets, const OutboxItem& item) {
    std::set<std::string> keys;
    for (const auto& target : targets) keys.insert(PendingRemoval::key(item.accountID, target));
    releaseKeys(keys);
}

void MailStore::forgetTriageEntries(const Uuid& account) {
    if (inboxLists_.contains(account)) {
        inboxLists_.edit().erase(account);
        notify(StoreGroup::messages);
    }
    // Its pile entries and follow-ups would name an account that is no more; each book is saved
    // as it changes, the piles first, then the follow-ups, then the outbox.
    const auto ofAccount = [account](const auto& entry) { return entry.second.accountID == account; };
    if (std::ranges::any_of(books_.piles.entries, ofAccount))
        changePiles([ofAccount](PileBook& piles) { std::erase_if(piles.entries, ofAccount); });
    if (std::ranges::any_of(books_.followUps.items, ofAccount))
        changeFollowUps([ofAccount](FollowUpBook& followUps) { std::erase_if(followUps.items, ofAccount); });
    std::vector<Uuid> items;
    for (const auto& item : books_.outbox.items)
        if (item.accountID == account) items.push_back(item.id);
    if (items.empty()) return;
    // An item being sent stays: its send goes on.
    changeOutbox([items = std::move(items)](Outbox& outbox) {
        for (const auto& id : items) (void)outbox.takeBack(id);
    });
}

}  // namespace corvane
