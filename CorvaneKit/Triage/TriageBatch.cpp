#include "Triage/TriageBatch.h"

#include <algorithm>
#include <stdexcept>

#include "Accounts/SnoozeBook.h"
#include "MIME/NormalizedAddress.h"
#include "MessageList/MessageKeyHash.h"

namespace corvane {


TriageBatch::TriageBatch(const Screener& screener, const TabOverrides& overrides, const VIPList& vips,
                         const std::unordered_set<std::string>& promotionSenders,
                         std::vector<std::span<const MessageSummary>> corpus)
    : screener_(screener),
      overrides_(overrides),
      vips_(vips),
      promotionSenders_(promotionSenders),
      corpus_(std::move(corpus)) {
    // Senders of mail from before screening began are let through, as grandfathered.
    if (const auto& since = screener_.book.enabledSince)
        for (const auto part : corpus_)
            for (const MessageSummary& message : part)
                if (message.date < *since)
                    if (const std::uint32_t sender = senderOf(message); sender != noSender)
                        senders_[sender].letThrough = true;
}

std::uint32_t TriageBatch::senderOf(const MessageSummary& message) {
    if (message.from.empty()) return noSender;
    const std::string& email = message.from.front().email;
    if (const auto found = senderOfEmail_.find(std::string_view(email)); found != senderOfEmail_.end())
        return found->second;
    std::uint32_t sender = noSender;
    if (auto address = normalizedAddress(email)) {
        const auto [slot, added] = senderOfAddress_.try_emplace(*address, static_cast<std::uint32_t>(senders_.size()));
        if (added) {
            Sender facts;
            facts.decided = screener_.decidedVerdict(*address);
            facts.letThrough = screener_.letsThrough(*address);
            senders_.push_back(facts);
            addresses_.push_back(std::move(*address));
        }
        sender = slot->second;
    }
    senderOfEmail_.emplace(email, sender);
    return sender;
}

ScreenerVerdict TriageBatch::senderVerdict(std::uint32_t sender, const MessageSummary& message) const {
    if (sender == noSender) return ScreenerVerdict::inbox;
    const Sender& facts = senders_[sender];
    if (facts.decided) return *facts.decided;
    const auto& since = screener_.book.enabledSince;
    if (!since || message.date < *since) return ScreenerVerdict::inbox;
    return facts.letThrough ? ScreenerVerdict::inbox : ScreenerVerdict::screening;
}

const MessageSummary& TriageBatch::corpusMessage(std::uint32_t position) const {
    for (const auto part : corpus_) {
        if (position < part.size()) return part[position];
        position -= static_cast<std::uint32_t>(part.size());
    }
    throw std::out_of_range("corpus position");
}

bool TriageBatch::corpusHasConversation(const std::string& key) {
    if (conversations_.empty()) {
        // Every corpus message with a key, by the key's hash; whether its sender is let through
        // is asked only of the few a reference finds. Open addressing, at most half full.
        std::size_t count = 0;
        for (const auto part : corpus_) count += part.size();
        if (count >= noMessage) throw std::length_error("corpus too large");
        std::size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        conversations_.assign(capacity, Slot{});
        std::uint32_t position = 0;
        for (const auto part : corpus_)
            for (const MessageSummary& message : part) {
                const std::uint64_t hash = MessageKeyHash::ofMessageID(message.messageID);
                if (hash != 0) {
                    std::size_t i = hash & (capacity - 1);
                    while (conversations_[i].position != noMessage) i = (i + 1) & (capacity - 1);
                    conversations_[i] = Slot{static_cast<std::uint32_t>(hash >> 32), position};
                }
                ++position;
            }
    }
    const std::uint64_t hash = MessageKeyHash::ofKey(key);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = conversations_.size() - 1;
    for (std::size_t i = hash & mask; conversations_[i].position != noMessage; i = (i + 1) & mask) {
        if (conversations_[i].tag != tag) continue;
        const MessageSummary& message = corpusMessage(conversations_[i].position);
        if (SnoozeBook::keyFor(message.messageID) == key &&
            senderVerdict(senderOf(message), message) == ScreenerVerdict::inbox)
            return true;
    }
    return false;
}

ScreenerVerdict TriageBatch::verdict(const MessageSummary& message) {
    const ScreenerVerdict fromSender = senderVerdict(senderOf(message), message);
    if (fromSender != ScreenerVerdict::screening) return fromSender;
    const bool known = screener_.referencesKnownConversation(
        message, [this](const std::string& key) { return !corpus_.empty() && corpusHasConversation(key); });
    return known ? ScreenerVerdict::inbox : ScreenerVerdict::screening;
}

ScreenerVerdict TriageBatch::verdictForThread(std::span<const MessageSummary> messages) {
    // The verdicts are ordered from most to least visible, so the smallest one wins.
    ScreenerVerdict best = ScreenerVerdict::blocked;
    for (const MessageSummary& message : messages) {
        best = std::min(best, verdict(message));
        if (best == ScreenerVerdict::inbox) break;
    }
    return best;
}

InboxTab TriageBatch::tab(const MessageSummary& message) {
    const std::uint32_t sender = senderOf(message);
    if (sender == noSender) return InboxTab::primary;
    auto& facts = senders_[sender].tab;
    if (!facts) facts = SmartTabClassifier::senderFacts(addresses_[sender], overrides_, vips_, promotionSenders_);
    return SmartTabClassifier::tab(message, *facts, subject_);
}

InboxTab TriageBatch::tabForMessages(std::span<const MessageSummary> messages) {
    InboxTab last = InboxTab::primary;
    for (const MessageSummary& message : messages) {
        last = tab(message);
        if (last == InboxTab::primary) return last;
    }
    return last;
}

}  // namespace corvane
