#include "Sync/NewMailDetector.h"

#include <algorithm>

namespace corvane::NewMailDetector {

std::vector<MessageSummary> candidates(const std::optional<CachedMailbox>& previous, std::uint32_t uidValidity,
                                       const std::vector<MessageSummary>& fetched) {
    // A first sync or a renumbered mailbox would make the whole mailbox look new.
    if (!previous || previous->uidValidity != uidValidity) return {};
    std::uint32_t highest = 0;
    for (const MessageSummary& message : previous->messages) highest = std::max(highest, message.uid);

    std::vector<MessageSummary> result;
    for (const MessageSummary& message : fetched) {
        if (message.uid > highest && !message.isSeen() && !message.isDraft()) result.push_back(message);
    }
    std::stable_sort(result.begin(), result.end(), MessageSummary::newestFirst);
    return result;
}

}  // namespace corvane::NewMailDetector
