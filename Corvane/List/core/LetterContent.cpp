/*
 * Gathers a row's values from a conversation and turns them into the label spoken for it. `of`
 * takes the sender, flags and counts from the newest message alone or from the whole thread,
 * depending on how many messages there are; address, snippet and date are the newest message's
 * either way. spokenLabel then reads those fields together with the caller's date text and
 * decoration, and the order of its checks is the order heard.
 */
#include "List/core/LetterContent.h"

#include "Kit/core/DisplayLine.h"
#include "MIME/AttachmentNames.h"
#include "MessageList/ListRowText.h"
#include "MessageList/MessageThread.h"
#include "MessageList/ThreadBadge.h"

namespace corvane {

LetterContent LetterContent::of(const MessageThread& thread) {
    const auto& latest = thread.latest();
    LetterContent content;
    content.senderAddress = latest.from.empty() ? std::nullopt : std::optional<std::string>(latest.from.front().email);
    content.snippet = latest.snippet;
    content.date = latest.date;
    // A thread without messages takes this path too. count and unreadCount keep their defaults of
    // 1 and 0 here, even when the message is unread, so `unread` is the field to test.
    if (thread.messages.size() < 2) {
        content.sender = latest.senderName();
        content.subject = subjectOf(thread);
        content.unread = !latest.isSeen();
        content.flagged = latest.isFlagged();
        content.attachments = latest.hasAttachments;
        content.answered = latest.isAnswered();
        return content;
    }
    const auto names = thread.senderNames();
    // When a single name comes back for the whole thread, the row shows the newest message's
    // sender name; the summary is for two names or more.
    content.sender = names.size() < 2 ? latest.senderName() : ListRowText::senderSummary(names, 3);
    content.subject = subjectOf(thread);
    content.count = static_cast<std::int64_t>(thread.messages.size());
    content.unreadCount = static_cast<std::int64_t>(thread.unreadCount());
    content.unread = content.unreadCount > 0;
    content.flagged = thread.isFlagged();
    content.attachments = thread.hasAttachments();
    content.answered = thread.isAnswered();
    return content;
}

std::string LetterContent::subjectOf(const MessageThread& thread) {
    return DisplayLine::of(thread.messages.size() < 2 ? thread.latest().subject : thread.subject());
}

std::string LetterContent::spokenLabel(const std::string& dateText, const Decor& decor) const {
    std::vector<std::string> parts;
    if (unread) parts.emplace_back("unread");
    // Sender and subject are spoken even when empty, so a listener hears that they are missing.
    parts.push_back("from " + (sender.empty() ? std::string("unknown sender") : sender));
    parts.push_back("subject " + (subject.empty() ? std::string("no subject") : subject));
    parts.push_back(dateText);
    if (auto countText = listCountText(count, unreadCount)) parts.push_back(std::move(*countText));
    if (flagged) parts.emplace_back("starred");
    // Named attachments are spoken by name below.
    if (attachments && decor.attachmentNames.empty()) parts.emplace_back("has attachments");
    // `answered` may be set for a longer conversation as well, but it is not spoken there.
    if (count < 2 && answered) parts.emplace_back("replied");
    if (decor.pinned) parts.emplace_back("pinned");
    if (decor.snoozed) parts.emplace_back("back from snooze");
    if (decor.vip) parts.emplace_back("VIP");
    if (decor.muted) parts.emplace_back("muted");
    if (decor.pile) parts.push_back("in " + *decor.pile);
    if (decor.needsReply) parts.emplace_back("needs reply");
    // One label gives "label Work"; two give "labels Work, Home".
    if (decor.labels.size() == 1) parts.push_back("label " + decor.labels.front());
    if (decor.labels.size() > 1) {
        std::string joined;
        for (const auto& label : decor.labels) joined += (joined.empty() ? "" : ", ") + label;
        parts.push_back("labels " + joined);
    }
    if (decor.accountName) parts.push_back("account " + *decor.accountName);
    if (decor.inlineAddress) parts.push_back("address " + *decor.inlineAddress);
    if (auto names = AttachmentNames::summary(decor.attachmentNames, 3)) parts.push_back(std::move(*names));
    if (decor.searchProvenance) parts.push_back(*decor.searchProvenance);
    std::string label;
    // Commas go only between parts: "unread", "from Ann" and "subject Lunch" become "unread, from
    // Ann, subject Lunch".
    for (const auto& part : parts) {
        if (!label.empty()) label += ", ";
        label += part;
    }
    return label;
}

}  // namespace corvane
