/*
 * Picks messages out of a selection in input order, with a hash set beside each result list to
 * drop repeats. Identity is the message's own id across conversations, but mailbox key plus UID
 * once a caller's key function has placed the message. The lists hold copies, from which the UID
 * set text is then built.
 */
#include "MessageList/BulkPlan.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "Protocols/UIDSet.h"

namespace corvane::BulkPlan {

namespace {

std::string messageKey(const MailboxKey& key, std::uint32_t uid) {
    std::string out = key.storageID();
    // The separator keeps ID and number apart: without it, an ID ending in 1 with UID 23 and one
    // ending in 12 with UID 3 could both end in 123.
    out += '\x1F';
    out += std::to_string(uid);
    return out;
}

}  // namespace

std::vector<MessageSummary> messages(const std::vector<MessageThread>& threads) {
    std::vector<MessageSummary> result;
    std::unordered_set<std::string> seen;
    for (const MessageThread& thread : threads)
        for (const MessageSummary& message : thread.messages)
            if (seen.insert(message.id()).second) result.push_back(message);
    return result;
}

std::vector<std::pair<MailboxKey, std::vector<MessageSummary>>> messagesByMailbox(
    const std::vector<MessageSummary>& messages, const KeyFunction& key) {
    std::vector<std::pair<MailboxKey, std::vector<MessageSummary>>> groups;
    std::unordered_map<MailboxKey, std::size_t> groupOf;
    std::unordered_set<std::string> seen;
    for (const MessageSummary& message : messages) {
        std::optional<MailboxKey> k = key(message);
        // The test for a missing key must come first, since the second half dereferences it.
        if (!k || !seen.insert(messageKey(*k, message.uid)).second) continue;
        // The map stores positions because growing the vector may move its groups. The size read
        // here is the index the new group is about to get.
        auto [at, added] = groupOf.try_emplace(*k, groups.size());
        // The map has already copied the key, so it can be moved from here.
        if (added) groups.emplace_back(std::move(*k), std::vector<MessageSummary>{});
        groups[at->second].second.push_back(message);
    }
    return groups;
}

std::vector<MessageSummary> messages(const std::vector<MessageSummary>& messages,
                                     const MessageSummary& anchor, const KeyFunction& key) {
    std::vector<MessageSummary> result;
    const std::optional<MailboxKey> anchorKey = key(anchor);
    if (!anchorKey) return result;
    // UIDs alone suffice here because the key comparison admits a single mailbox.
    std::unordered_set<std::uint32_t> seen;
    for (const MessageSummary& message : messages) {
        const std::optional<MailboxKey> k = key(message);
        if (k && *k == *anchorKey && seen.insert(message.uid).second) result.push_back(message);
    }
    return result;
}

std::string uidSet(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    uids.reserve(messages.size());
    for (const MessageSummary& message : messages) uids.push_back(message.uid);
    return UIDSet(uids).text();
}

}  // namespace corvane::BulkPlan
