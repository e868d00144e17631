#include "MessageRows/ListDigest.h"

#include <functional>
#include <unordered_map>

#include "MIME/NormalizedAddress.h"
#include "MessageList/MessageKeyHash.h"

namespace corvane {

std::size_t ListDigest::hashOfKey(std::string_view key) { return MessageKeyHash::ofKey(key); }

ListDigest ListDigest::of(const std::vector<SharedThread>& threads) {
    ListDigest digest;
    digest.threads.reserve(threads.size());
    std::unordered_map<std::string_view, std::uint32_t> idOfEmail;  // views into the messages
    std::unordered_map<std::string, std::uint32_t> idOfSender;
    const auto senderID = [&](const std::string& email) {
        const auto [found, isNew] = idOfEmail.try_emplace(email, noSender);
        if (isNew)
            if (auto address = normalizedAddress(email)) {
                const auto [slot, added] =
                    idOfSender.try_emplace(*address, static_cast<std::uint32_t>(digest.senders.size()));
                if (added) digest.senders.push_back(std::move(*address));
                found->second = slot->second;
            }
        return found->second;
    };

    std::size_t messages = 0;
    for (const SharedThread& shared : threads) messages += threadOf(shared).messages.size();
    digest.messages.reserve(messages);
    digest.senderIDs.reserve(messages);
    for (const SharedThread& shared : threads) {
        const MessageThread& thread = threadOf(shared);
        Thread facts;
        facts.thread = shared;
        facts.firstMessage = static_cast<std::uint32_t>(digest.messages.size());
        facts.messageCount = static_cast<std::uint32_t>(thread.messages.size());
        for (const MessageSummary& message : thread.messages) {
            facts.unread = facts.unread || !message.isSeen();
            facts.flagged = facts.flagged || message.isFlagged();
            facts.attachments = facts.attachments || message.hasAttachments;
            Message entry;
            entry.keyHash = MessageKeyHash::ofMessageID(message.messageID);
            entry.uid = message.uid;
            entry.firstSender = static_cast<std::uint32_t>(digest.senderIDs.size());
            for (const MailAddress& from : message.from)
                if (const std::uint32_t id = senderID(from.email); id != noSender) {
                    digest.senderIDs.push_back(id);
                    ++entry.senderCount;
                }
            digest.messages.push_back(entry);
        }
        if (!thread.messages.empty() && !thread.messages.back().from.empty())
            facts.latestSender = senderID(thread.messages.back().from.front().email);
        digest.threads.push_back(facts);
    }
    return digest;
}

bool ListDigest::describes(const std::vector<SharedThread>& list) const {
    if (list.size() != threads.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() != threads[i].thread.get()) return false;
    return true;
}

}  // namespace corvane
