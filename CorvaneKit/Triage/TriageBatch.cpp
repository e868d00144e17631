/*
 * Judges messages by turning each From address into a small sender index and reading the facts
 * stored under it, then consults the corpus only if those facts do not settle the matter. A
 * verdict starts with the sender; a message still in screening gets a second chance through the
 * conversations it refers to. Two tables are built from the corpus on first use, the grandfathered
 * senders and the hashed Message-IDs, and kept for the life of the batch. Sender indexes are
 * shared by the facts, the addresses and the grandfathered flags, so they stay valid only while
 * the sender table is not cleared.
 */
#include "Triage/TriageBatch.h"

#include <algorithm>
#include <stdexcept>

#include "Accounts/SnoozeBook.h"
#include "MessageList/MessageKeyHash.h"

namespace corvane {


// Members are initialised in the order the class declares them, so ownSenders_ has to stay
// declared before senders_, which may bind to the table it owns.
TriageBatch::TriageBatch(const Screener& screener, const TabOverrides& overrides, const VIPList& vips,
                         const std::unordered_set<std::string>& promotionSenders,
                         std::vector<std::span<const MessageSummary>> corpus, TriageSenders* senders)
    : screener_(screener),
      overrides_(overrides),
      vips_(vips),
      promotionSenders_(promotionSenders),
      corpus_(std::move(corpus)),
      ownSenders_(senders ? nullptr : std::make_unique<TriageSenders>()),
      senders_(senders ? *senders : *ownSenders_) {
    // Has to come before any senderOf: it may empty the table, which would invalidate indexes
    // already handed out.
    senders_.judgeWith(screener_, overrides_, vips_, promotionSenders_);
}

std::uint32_t TriageBatch::senderOf(const MessageSummary& message) {
    if (message.from.empty()) return noSender;
    return senders_.senderOf(message.from.front().email, screener_);
}

bool TriageBatch::grandfathered(std::uint32_t sender) {
    if (!grandfathered_) {
        // Senders of mail from before screening began are let through, as grandfathered.
        std::vector<bool> found;
        // When screening has no start date nobody is grandfathered. The empty result is still
        // stored below, so the question is settled once.
        if (screener_.book.enabledSince)
            for (const auto part : corpus_)
                for (const MessageSummary& message : part)
                    if (Screener::grandfathers(message, screener_.book))
                        if (const std::uint32_t from = senderOf(message); from != noSender) {
                            // senderOf may just have added this sender, so the vector grows to the
                            // current table size: with flags for 5 senders and a new index 7, the
                            // table holds 8 and the flags become 8.
                            if (from >= found.size()) found.resize(senders_.size());
                            found[from] = true;
                        }
        grandfathered_ = std::move(found);
    }
    // An index past the end belongs to a sender the walk never marked, so the answer is false.
    return sender < grandfathered_->size() && (*grandfathered_)[sender];
}

ScreenerVerdict TriageBatch::senderVerdict(std::uint32_t sender, const MessageSummary& message) {
    if (sender == noSender) return screener_.senderVerdict(false, std::nullopt, message.date, [] { return false; });
    // grandfathered() may meet new senders, which moves the facts: they are read before it.
    const TriageSenders::Sender& facts = senders_.senders_[sender];
    const std::optional<ScreenerVerdict> decided = facts.decided;
    const bool letThrough = facts.letThrough;
    // letThrough is tested first, so the walk over the corpus is not started for own, known or VIP
    // senders.
    return screener_.senderVerdict(true, decided, message.date, [&] { return letThrough || grandfathered(sender); });
}

// Positions count through the parts as if they were one list: with parts of 3 and 5 messages,
// position 4 is past the first part and becomes index 1 of the second.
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
        // Keeps real positions below noMessage, which marks a free slot, and within 32 bits.
        if (count >= noMessage) throw std::length_error("corpus too large");
        // The capacity stays a power of two so that a bit mask can replace the modulo: 10 messages
        // need 20 slots and get 32. The minimum of 16 also means that a built table is never
        // empty, even for an empty corpus, so the test above does not build it again.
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
                    // The low bits of the hash choose the slot and the high 32 bits are kept as
                    // the tag. Messages with the same Message-ID each take a slot, so a later copy
                    // can still count when the first one's sender is not let through.
                    conversations_[i] = Slot{static_cast<std::uint32_t>(hash >> 32), position};
                }
                // Counts messages without a key too, because corpusMessage counts them.
                ++position;
            }
    }
    const std::uint64_t hash = MessageKeyHash::ofKey(key);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = conversations_.size() - 1;
    // Probing ends at the first free slot, and a table at most half full has one.
    for (std::size_t i = hash & mask; conversations_[i].position != noMessage; i = (i + 1) & mask) {
        if (conversations_[i].tag != tag) continue;
        const MessageSummary& message = corpusMessage(conversations_[i].position);
        // An equal tag is only a hint, so the full keys are compared. The sender's verdict is
        // asked rather than verdict(), so a corpus message let in merely by its own references
        // does not vouch for others, and the check cannot recurse.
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

// A thread without messages comes out as blocked.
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
    auto& facts = senders_.senders_[sender].tab;
    // Worked out once per sender and kept in the table, so later batches with the same lists reuse
    // it.
    if (!facts) facts = SmartTabClassifier::senderFacts(senders_.addresses_[sender], overrides_, vips_, promotionSenders_);
    return SmartTabClassifier::tab(message, *facts, subject_);
}

// One primary message makes the whole thread primary; otherwise the last message decides. No
// messages gives primary.
InboxTab TriageBatch::tabForMessages(std::span<const MessageSummary> messages) {
    InboxTab last = InboxTab::primary;
    for (const MessageSummary& message : messages) {
        last = tab(message);
        if (last == InboxTab::primary) return last;
    }
    return last;
}

}  // namespace corvane
