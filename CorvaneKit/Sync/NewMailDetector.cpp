/*
 * Picks new mail by comparing UIDs with the highest one cached before the sync. That mark is
 * absent when the cache cannot be compared, and an absent mark yields no messages. The functions
 * keep no state, so the mark must be taken from the cache as it was before the sync's results are
 * written.
 */
#include "Sync/NewMailDetector.h"

#include <algorithm>

namespace corvane::NewMailDetector {

std::optional<std::uint32_t> highestKnown(const std::optional<CachedMailbox>& previous, std::uint32_t uidValidity) {
    // A first sync or a renumbered mailbox would make the whole mailbox look new.
    if (!previous || previous->uidValidity != uidValidity) return std::nullopt;
    std::uint32_t highest = 0;
    for (const MessageSummary& message : previous->messages) highest = std::max(highest, message.uid);
    return highest;
}

std::vector<MessageSummary> candidatesAbove(std::optional<std::uint32_t> highestKnown,
                                            const std::vector<MessageSummary>& fetched) {
    if (!highestKnown) return {};
    std::vector<MessageSummary> result;
    for (const MessageSummary& message : fetched) {
        // Strictly above the mark: with 7 cached, fetched UIDs 7, 8 (seen) and 9 (unread) yield
        // only 9.
        if (message.uid > *highestKnown && !message.isSeen() && !message.isDraft()) result.push_back(message);
    }
    std::stable_sort(result.begin(), result.end(), MessageSummary::newestFirst);
    return result;
}

std::vector<MessageSummary> candidates(const std::optional<CachedMailbox>& previous, std::uint32_t uidValidity,
                                       const std::vector<MessageSummary>& fetched) {
    return candidatesAbove(highestKnown(previous, uidValidity), fetched);
}

}  // namespace corvane::NewMailDetector
