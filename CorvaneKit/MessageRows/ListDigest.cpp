/*
 * Flattens conversations into arrays linked by position: a thread entry names a run of messages, a
 * message a run of sender ids, and an id an entry in the senders. The builder only appends to the
 * message and sender arrays, so positions handed out earlier stay valid while thread entries are
 * replaced or reordered. Repeat senders are found through two tables, first by the email as
 * written, then by its normalised form. finish() moves the digest out, which leaves the builder
 * spent.
 */
#include "MessageRows/ListDigest.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "MIME/NormalizedAddress.h"
#include "MessageList/MessageKeyHash.h"

namespace corvane {

std::size_t ListDigest::hashOfKey(std::string_view key) { return MessageKeyHash::ofKey(key); }

ListDigest ListDigest::of(const std::vector<SharedThread>& threads) {
    std::size_t messages = 0;
    for (const SharedThread& shared : threads) messages += threadOf(shared).messages.size();
    Builder builder(threads.size(), messages);
    for (const SharedThread& shared : threads) builder.add(shared);
    return builder.finish();
}

ListDigest::Builder::Builder(std::size_t threads, std::size_t messages) {
    digest_.threads.reserve(threads);
    digest_.messages.reserve(messages);
    digest_.senderIDs.reserve(messages);
    // Mostly a sender a message: room for that many without growing.
    std::size_t capacity = 16;
    while (capacity < messages * 2) capacity *= 2;
    // For 100 messages the capacity is 256, the first power of two not below 200. The probing
    // masks hashes with capacity - 1, which reaches every slot only for a power of two.
    placeSenders(capacity);
}

namespace {

std::size_t senderHash(std::string_view address) { return std::hash<std::string_view>{}(address); }

}  // namespace

// Rebuilds the table from scratch, so ids stay as they are and only their slots change. The
// capacity must exceed the number of senders, or the probe for a free slot would never end.
void ListDigest::Builder::placeSenders(std::size_t capacity) {
    digest_.senderSlots.assign(capacity, noSender);
    const std::size_t mask = capacity - 1;
    for (std::uint32_t id = 0; id < digest_.senders.size(); ++id) {
        std::size_t i = senderHash(digest_.senders[id]) & mask;
        while (digest_.senderSlots[i] != noSender) i = (i + 1) & mask;
        digest_.senderSlots[i] = id;
    }
}

std::uint32_t ListDigest::Builder::idOfSender(std::string address) {
    auto& slots = digest_.senderSlots;
    const std::size_t mask = slots.size() - 1;
    std::size_t i = senderHash(address) & mask;
    for (; slots[i] != noSender; i = (i + 1) & mask)
        if (digest_.senders[slots[i]] == address) return slots[i];
    const auto id = static_cast<std::uint32_t>(digest_.senders.size());
    digest_.senders.push_back(std::move(address));
    // Growing places the new id too, and makes the slot found above stale, hence the else. With 16
    // slots the ninth sender triggers it, as 18 exceeds 16.
    if (digest_.senders.size() * 2 > slots.size()) placeSenders(slots.size() * 2);
    else slots[i] = id;
    return id;
}

std::uint32_t ListDigest::Builder::senderID(std::string_view email) {
    if (const auto known = idOfEmail_.find(email); known != idOfEmail_.end()) return known->second;
    const auto address = normalizedAddress(email);
    const std::uint32_t id = address ? idOfSender(std::move(*address)) : noSender;
    // An email that does not normalise is remembered as noSender, so it too is normalised only
    // once.
    idOfEmail_.emplace(email, id);
    return id;
}

ListDigest::Builder::Builder(ListDigest digest) : digest_(std::move(digest)) {
    // A digest made otherwise than by a builder has no slots yet.
    if (digest_.senderSlots.size() < digest_.senders.size() * 2 + 2) {
        // The extra two keep free slots even with no senders; 8 senders need 18 slots and get 32.
        std::size_t capacity = 16;
        while (capacity < digest_.senders.size() * 2 + 2) capacity *= 2;
        placeSenders(capacity);
    }
}

// add() puts the new entry last, from where it moves into the old one's place, so the other
// entries keep their positions.
void ListDigest::Builder::replace(std::size_t at, const SharedThread& shared) {
    add(shared);
    digest_.threads[at] = std::move(digest_.threads.back());
    digest_.threads.pop_back();
}

void ListDigest::Builder::readFlags(const MessageThread& thread, Thread& facts) {
    facts.unread = std::ranges::any_of(thread.messages, [](const MessageSummary& message) { return !message.isSeen(); });
    facts.flagged = std::ranges::any_of(thread.messages, [](const MessageSummary& message) { return message.isFlagged(); });
    facts.attachments = std::ranges::any_of(thread.messages, [](const MessageSummary& message) { return message.hasAttachments; });
}

// The message run and the latest sender are kept from the old entry, so the new conversation must
// hold the same messages in the same order.
void ListDigest::Builder::reflag(std::size_t at, const SharedThread& shared) {
    Thread& facts = digest_.threads[at];
    facts.thread = shared;
    readFlags(threadOf(shared), facts);
}

void ListDigest::Builder::arrange(std::span<const std::uint32_t> order) {
    // The entries point into `messages` by position, so only the entries move.
    std::vector<Thread> arranged;
    arranged.reserve(order.size());
    // Moving empties the source entry's pointer, so a position named twice would yield an entry
    // without a conversation.
    for (const std::uint32_t from : order) arranged.push_back(std::move(digest_.threads[from]));
    digest_.threads = std::move(arranged);
}

void ListDigest::Builder::add(const SharedThread& shared) {
    const MessageThread& thread = threadOf(shared);
    Thread facts;
    facts.thread = shared;
    facts.firstMessage = static_cast<std::uint32_t>(digest_.messages.size());
    facts.messageCount = static_cast<std::uint32_t>(thread.messages.size());
    readFlags(thread, facts);
    for (const MessageSummary& message : thread.messages) {
        Message entry;
        entry.keyHash = MessageKeyHash::ofMessageID(message.messageID);
        entry.uid = message.uid;
        // Taken before any sender is appended, so the ids of this message form one unbroken run
        // from here.
        entry.firstSender = static_cast<std::uint32_t>(digest_.senderIDs.size());
        message.from.forEach([&](std::optional<std::string_view>, std::string_view email) {
            if (const std::uint32_t id = senderID(email); id != noSender) {
                digest_.senderIDs.push_back(id);
                ++entry.senderCount;
            }
        });
        digest_.messages.push_back(entry);
    }
    // Messages run oldest to newest, so the last one is the latest. Only its first From address
    // counts: if that does not normalise, latestSender stays noSender even when a later address
    // would.
    if (!thread.messages.empty() && !thread.messages.back().from.empty())
        facts.latestSender = senderID(thread.messages.back().from.front().email);
    digest_.threads.push_back(facts);
}

ListDigest ListDigest::Builder::finish() { return std::move(digest_); }

// Compares object addresses, not contents, so an equal copy of a conversation does not match.
bool ListDigest::describes(const std::vector<SharedThread>& list) const {
    if (list.size() != threads.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() != threads[i].thread.get()) return false;
    return true;
}

}  // namespace corvane
