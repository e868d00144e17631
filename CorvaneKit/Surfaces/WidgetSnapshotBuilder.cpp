/*
 * Filters and sorts Inbox candidates for two consumers, the widget and desktop search. Both go
 * through newestFirst, which selects and orders pointers instead of copying messages. The widget's
 * path then keeps one message for each conversation key and prepares its texts, while the search
 * path takes the sorted messages as they come.
 */
#include "Surfaces/WidgetSnapshotBuilder.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "AI/SensitiveTextRedactor.h"
#include "Support/Text.h"

namespace corvane::WidgetSnapshotBuilder {
namespace {

// The kept candidates, newest first; equal dates keep their order.
template <class Keep>
std::vector<const InboxCandidate*> newestFirst(std::span<const InboxCandidate> candidates, Keep keep) {
    // The pointers refer into the caller's span, so the result must not outlive the candidates.
    std::vector<const InboxCandidate*> kept;
    for (const auto& candidate : candidates) {
        if (keep(candidate)) kept.push_back(&candidate);
    }
    std::ranges::stable_sort(kept, [](const InboxCandidate* a, const InboxCandidate* b) { return a->message.date > b->message.date; });
    return kept;
}

}  // namespace

// Replies and their root meet on the same key: a root with Message-ID <A@x> and no earlier ids
// gives "<a@x>", and so does a reply whose References start with <a@x>. The leading account id
// keeps the same thread in two accounts apart.
std::string conversationKey(const InboxCandidate& candidate) {
    const MessageSummary& message = candidate.message;
    std::string key;
    candidate.accountID.appendString(key);
    key += '\x1F';
    if (message.references && !message.references->empty()) {
        key += text::lowercased(message.references->front());
    } else if (message.inReplyTo) {
        key += text::lowercased(*message.inReplyTo);
    } else if (message.messageID) {
        key += text::lowercased(*message.messageID);
    } else {
        key += "s:" + text::lowercased(message.subject);
    }
    return key;
}

std::string senderText(const MessageSummary& message) {
    if (message.from.empty()) return "(no sender)";
    const MailAddress& first = message.from.front();
    return first.name ? *first.name : first.email;
}

std::string redactedSubject(std::string_view subject) {
    // The emptiness test comes last so that it also catches a subject of blanks only, which
    // trimming reduces to nothing.
    std::string redacted = SensitiveTextRedactor::redact(
        SensitiveTextRedactor::hideSignInLinks(text::trimWhitespaceAndNewlines(subject)));
    if (redacted.empty()) return "(no subject)";
    return redacted;
}

WidgetSnapshot build(const std::vector<WidgetSnapshot::Account>& accounts, std::span<const InboxCandidate> candidates,
                     std::int64_t totalUnread, bool hideSubjects, std::size_t limit, Date now) {
    std::map<Uuid, std::int64_t> colors;
    for (const auto& account : accounts) colors.emplace(account.id, account.colorIndex);  // the first line wins

    const auto sorted = newestFirst(candidates, [](const InboxCandidate& candidate) {
        return candidate.isPrimaryInboxMessage() && !candidate.message.hasFlag("\\Seen");
    });
    std::vector<WidgetSnapshot::Item> items;
    std::unordered_set<std::string> conversations;
    for (const InboxCandidate* candidate : sorted) {
        // The limit counts shown conversations, not candidates looked at: with limit 2 and keys A,
        // A, B, the second A is skipped and B still gets in.
        if (items.size() >= limit) break;
        // Because the list is sorted, the first message met for a key is its newest unread one.
        if (!conversations.insert(conversationKey(*candidate)).second) continue;  // an older message of one shown
        const MessageSummary& message = candidate->message;
        const auto color = colors.find(candidate->accountID);
        // With hidden subjects the text never enters the snapshot, not even redacted. A candidate
        // whose account is not in the list gets color index 0.
        items.push_back({candidate->accountID, message.mailbox, message.uid, senderText(message),
                         hideSubjects ? std::nullopt : std::optional<std::string>(redactedSubject(message.subject)),
                         message.date, color == colors.end() ? 0 : color->second});
    }
    return WidgetSnapshot(now, totalUnread, accounts, std::move(items), hideSubjects);
}

std::vector<SpotlightRecord> spotlightRecords(std::span<const InboxCandidate> candidates, std::size_t limit) {
    const auto sorted = newestFirst(candidates, [](const InboxCandidate& candidate) { return candidate.isPrimaryInboxMessage(); });
    std::vector<SpotlightRecord> records;
    // Reserving the smaller number keeps a very large limit from asking for memory the records
    // don't need.
    records.reserve(std::min(limit, sorted.size()));
    for (std::size_t i = 0; i < sorted.size() && i < limit; ++i) records.emplace_back(*sorted[i]);
    return records;
}

}  // namespace corvane::WidgetSnapshotBuilder
