/*
 * Keeps the entries of both piles in one sorted map and answers lookups, listings and removals on
 * it. The methods that take messages or a Message-ID first turn each into a key with
 * SnoozeBook::keyFor and pass over those that give none, so piles and snoozes agree on what counts
 * as the same message. Changes act on the map in memory and the removing methods hand back what
 * they took out; saving goes through the codec, which writes the whole map.
 */
#include "Accounts/PileBook.h"

#include <algorithm>

#include "Accounts/SnoozeBook.h"
#include "Support/HashCombine.h"

namespace corvane {

PileBook::PileBook(const std::vector<PileEntry>& list) {
    for (const PileEntry& entry : list) insert(entry);
}

// The messageID is not run through keyFor, so it should already be in key form: an entry stored
// under "<A1>" is not found by lookups, which search for "<a1>".
void PileBook::insert(const PileEntry& entry) { entries.insert_or_assign(entry.messageID, entry); }

PileBook::Added PileBook::add(const MessageSummary& message, PileKind kind, const Uuid& accountID, Date at) {
    auto key = SnoozeBook::keyFor(message.messageID);
    if (!key) return {};
    // The key is copied into the entry because the original is moved into the map further down.
    PileEntry entry{.messageID = *key,
                    .kind = kind,
                    .accountID = accountID,
                    .mailbox = message.mailbox,
                    .uid = message.uid,
                    .subject = message.subject,
                    .sender = message.senderName(),
                    .added = at};
    Added result{.added = true, .replaced = std::nullopt};
    if (const auto found = entries.find(*key); found != entries.end()) {
        // The old entry is moved out before the new one overwrites it, so a message going from Set
        // Aside to Reply Later returns its Set Aside entry intact.
        result.replaced = std::move(found->second);
        found->second = std::move(entry);
    } else {
        entries.emplace(std::move(*key), std::move(entry));
    }
    return result;
}

std::optional<PileEntry> PileBook::remove(std::optional<std::string_view> messageID) {
    const auto key = SnoozeBook::keyFor(messageID);
    if (!key) return std::nullopt;
    const auto found = entries.find(*key);
    if (found == entries.end()) return std::nullopt;
    // Moved out first, because erase destroys the entry that found points to.
    PileEntry removed = std::move(found->second);
    entries.erase(found);
    return removed;
}

std::optional<PileEntry> PileBook::entry(const MessageSummary& message) const {
    const auto key = SnoozeBook::keyFor(message.messageID);
    if (!key) return std::nullopt;
    const auto found = entries.find(*key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
}

std::optional<PileKind> PileBook::kindForAnyOf(const std::vector<MessageSummary>& messages) const {
    // With the first message in Set Aside, the second in no pile and the third without a key, the
    // walk passes over the third and second and answers Set Aside.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        const auto key = SnoozeBook::keyFor(message->messageID);
        if (!key) continue;
        if (const auto found = entries.find(*key); found != entries.end()) return found->second.kind;
    }
    return std::nullopt;
}

std::vector<PileEntry> PileBook::entriesOf(PileKind kind) const {
    std::vector<PileEntry> result;
    for (const auto& [key, entry] : entries)
        if (entry.kind == kind) result.push_back(entry);
    // UTF-8 byte order is scalar order.
    std::stable_sort(result.begin(), result.end(), [](const PileEntry& a, const PileEntry& b) {
        if (a.added != b.added) return a.added < b.added;
        return a.messageID < b.messageID;
    });
    return result;
}

std::vector<PileEntry> PileBook::removeAnswered(const std::vector<MessageSummary>& messages) {
    std::vector<PileEntry> removed;
    for (const MessageSummary& message : messages) {
        if (!message.isAnswered()) continue;
        const auto key = SnoozeBook::keyFor(message.messageID);
        if (!key) continue;
        const auto found = entries.find(*key);
        if (found == entries.end() || found->second.kind != PileKind::replyLater) continue;
        // A message listed twice is returned once, as its entry is gone by the second pass.
        removed.push_back(std::move(found->second));
        entries.erase(found);
    }
    return removed;
}

void JsonCodec<PileBook>::write(const JsonWriter& out, const PileBook& value) {
    out.object().set("entries", value.entries);
}

JsonResult<PileBook> JsonCodec<PileBook>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    PileBook book;
    object.required("entries", book.entries);
    return object.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::PileBook>::operator()(const corvane::PileBook& value) const noexcept {
    // The map iterates in key order, so equal books hash alike whatever order their entries went
    // in.
    std::size_t seed = value.entries.size();
    for (const auto& [key, entry] : value.entries) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<corvane::PileEntry>{}(entry));
    }
    return seed;
}
