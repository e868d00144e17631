/*
 * Words a selection for display and collects its senders, each once, in order of first appearance.
 */
#include "MailStore/core/SelectionTitle.h"

#include <unordered_set>

#include "MIME/NormalizedAddress.h"
#include "MailStore/core/QuotedSnippet.h"

namespace corvane {

std::string selectionTitle(const std::vector<MessageThread>& threads) {
    if (threads.size() == 1) return quotedSnippet(threads.front().subject());
    return std::to_string(threads.size()) + " conversations";
}

std::vector<MailAddress> uniqueSenders(const std::vector<MessageThread>& threads) {
    std::vector<MailAddress> senders;
    std::unordered_set<std::string> seen;
    for (const auto& thread : threads)
        for (const auto& message : thread.messages) {
            // front() on an empty list is undefined, so messages without a From address are
            // skipped first.
            if (message.from.empty()) continue;
            const auto key = normalizedAddress(message.from.front().email);
            // insert() reports true only for a new key, so later spellings of an address are
            // dropped.
            if (key && seen.insert(*key).second) senders.push_back(message.from.front());
        }
    return senders;
}

}  // namespace corvane
