/*
 * Keeps pins in a map and reaches them from a conversation through SnoozeBook::keyFor, passing
 * over messages that give no key. Pinning writes a single key, while the pinned test and unpinning
 * go through all messages, so a pin is still found once newer mail has joined the conversation.
 */
#include "MessageList/PinBook.h"

#include "Accounts/SnoozeBook.h"
#include "Support/HashCombine.h"

namespace corvane {

PinBook::PinBook(const std::vector<PinEntry>& list) {
    for (const PinEntry& entry : list) entries.try_emplace(entry.messageID(), entry);
}

bool PinBook::isPinned(const MessageThread& thread) const {
    if (entries.empty()) return false;
    for (const MessageSummary& message : thread.messages)
        if (const auto key = SnoozeBook::keyFor(message.messageID); key && entries.contains(*key)) return true;
    return false;
}

bool PinBook::pin(const MessageThread& thread, std::optional<Uuid> accountID, Date at) {
    // Walks from the back, where the newest message is; if the last of three messages has no key,
    // the pin goes under the second's.
    for (auto message = thread.messages.rbegin(); message != thread.messages.rend(); ++message) {
        auto key = SnoozeBook::keyFor(message->messageID);
        if (!key) continue;
        // Copied first because the entry takes over the string in *key; using *key for both
        // arguments would give the map a moved-from key.
        const std::string stored = *key;
        entries.insert_or_assign(stored, PinEntry(std::move(*key), accountID, thread.subject(), at));
        return true;
    }
    return false;
}

bool PinBook::unpin(const MessageThread& thread) {
    bool removed = false;
    // No early exit here, unlike in isPinned: several messages may each have a pin.
    for (const MessageSummary& message : thread.messages)
        if (const auto key = SnoozeBook::keyFor(message.messageID)) removed |= entries.erase(*key) > 0;
    return removed;
}

// The text is looked up as it stands, without keyFor, so keys read from a file can be removed in
// whatever form they have.
void PinBook::remove(std::string_view messageID) {
    if (const auto found = entries.find(std::string(messageID)); found != entries.end()) entries.erase(found);
}

void JsonCodec<PinBook>::write(const JsonWriter& out, const PinBook& value) {
    out.object().set("entries", value.entries).set("schemaVersion", value.schemaVersion);
}

JsonResult<PinBook> JsonCodec<PinBook>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    PinBook book;
    o.ifPresent("schemaVersion", book.schemaVersion).ifPresent("entries", book.entries);
    return o.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::PinBook>::operator()(const corvane::PinBook& value) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(value.schemaVersion);
    for (const auto& [key, entry] : value.entries) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<corvane::PinEntry>{}(entry));
    }
    return seed;
}
