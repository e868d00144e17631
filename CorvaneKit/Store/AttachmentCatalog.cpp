/*
 * Turns message summaries into a flat attachment list, then narrows or tallies that list. Listing
 * sorts pointers to the summaries, drops deleted, nameless and repeated messages, and emits one
 * item per name until the limit is reached. Filtering and counting work on the finished items and
 * keep no state between calls.
 */
#include "Store/AttachmentCatalog.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "Support/Text.h"

namespace corvane::AttachmentCatalog {

namespace {

// Folds only the text, so the query must arrive already folded the same way.
bool contains(std::string_view text, const std::string& foldedQuery) {
    return text::foldedForSearch(text).find(foldedQuery) != std::string::npos;
}

// The whole query has to occur inside one field; words spread over name and subject do not match.
bool matches(const AttachmentItem& item, const std::string& foldedQuery) {
    if (contains(item.name, foldedQuery) || contains(item.senderName(), foldedQuery) ||
        contains(item.message.subject, foldedQuery)) {
        return true;
    }
    return std::any_of(item.message.from.begin(), item.message.from.end(),
                       [&](const MailAddress& address) { return contains(address.email, foldedQuery); });
}

}  // namespace

std::vector<AttachmentItem> build(std::span<const MessageSummary> summaries, std::int64_t limit) {
    // Sorted by reference: the summaries themselves are copied only into the items.
    std::vector<const MessageSummary*> sorted;
    sorted.reserve(summaries.size());
    for (const MessageSummary& summary : summaries) sorted.push_back(&summary);
    // Ties keep their input order, which also decides which of two equally ranked copies of a
    // message is kept below.
    std::stable_sort(sorted.begin(), sorted.end(), [](const MessageSummary* a, const MessageSummary* b) {
        return MessageSummary::newestFirst(*a, *b);
    });

    std::vector<AttachmentItem> items;
    std::unordered_set<std::string> seen;
    for (const MessageSummary* summary : sorted) {
        if (!summary->attachmentNames || summary->attachmentNames->empty()) continue;
        if (summary->hasFlag("\\Deleted")) continue;
        const std::string key = summary->id();
        // The key is claimed only after the two checks above, so a copy skipped as deleted or
        // nameless does not block a later copy.
        if (!seen.insert(key).second) continue;
        const std::vector<std::string> names = summary->attachmentNames->vector();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The position keeps ids apart when one message holds two attachments of the same
            // name.
            items.push_back(AttachmentItem{key + MessageSummary::keySeparator + std::to_string(i), names[i],
                                           static_cast<std::int64_t>(i),
                                           AttachmentKind::fromFileName(names[i]), *summary});
            // Tested after the append: a limit below 1 still lists one item.
            if (static_cast<std::int64_t>(items.size()) >= limit) return items;
        }
    }
    return items;
}

std::vector<AttachmentItem> filter(std::span<const AttachmentItem> items, std::optional<AttachmentKind> kind,
                                   std::string_view query) {
    const std::string_view trimmed = text::trimWhitespace(query);
    // Folded once here rather than for each item.
    const std::string folded = trimmed.empty() ? std::string() : text::foldedForSearch(trimmed);
    std::vector<AttachmentItem> passing;
    for (const AttachmentItem& item : items) {
        if (kind && item.kind != *kind) continue;
        if (!trimmed.empty() && !matches(item, folded)) continue;
        passing.push_back(item);
    }
    return passing;
}

std::map<AttachmentKind, std::int64_t> counts(std::span<const AttachmentItem> items) {
    std::map<AttachmentKind, std::int64_t> perKind;
    for (const AttachmentItem& item : items) ++perKind[item.kind];
    return perKind;
}

}  // namespace corvane::AttachmentCatalog
