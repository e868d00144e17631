/*
 * Keeps snoozed messages in a sorted map and answers which are still asleep, which have returned
 * and when the next one wakes. An entry is asleep while until > now and has returned from the
 * moment until equals now; snooze, pending and dueUnnotified keep to the same boundary. Reaching
 * its time does not remove an entry: it stays until remove, clearReturned or prune drops it, and
 * meanwhile dueUnnotified reports it once through its notified flag.
 */
#include "Accounts/SnoozeBook.h"

#include <algorithm>
#include <iterator>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

SnoozeBook::SnoozeBook(const std::vector<SnoozeEntry>& list) {
    for (const SnoozeEntry& entry : list) entries.insert_or_assign(entry.messageID, entry);
}

// Trims, then lower-cases, so " <A1>" and "<a1>" share the key "<a1>". An absent ID or one of
// white space alone gives no key.
std::optional<std::string> SnoozeBook::keyFor(std::optional<std::string_view> messageID) {
    if (!messageID) return std::nullopt;
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(*messageID);
    if (trimmed.empty()) return std::nullopt;
    return text::lowercased(trimmed);
}

bool SnoozeBook::isPlainMessageID(std::string_view messageID) {
    return text::hasVisibleASCIIEnds(messageID) && text::isASCII(messageID);
}

// Builds the same key as keyFor, but in a string the caller can reuse from message to message. On
// false, key keeps its old content.
bool SnoozeBook::assignKey(std::string& key, std::string_view messageID) {
    // ASCII text with visible ends has nothing to trim and lower-cases byte by byte, so key can be
    // filled directly, without the separate string keyFor returns.
    if (isPlainMessageID(messageID)) {
        key.assign(messageID);
        for (char& c : key) c = text::asciiLower(c);
        return true;
    }
    auto made = keyFor(messageID);
    if (!made) return false;
    key = std::move(*made);
    return true;
}

std::optional<SnoozeEntry> SnoozeBook::entry(const MessageSummary& message) const {
    const auto key = keyFor(message.messageID);
    if (!key) return std::nullopt;
    const auto found = entries.find(*key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
}

bool SnoozeBook::snooze(const MessageSummary& message, Date until, Date now) {
    auto key = keyFor(message.messageID);
    // A wake time equal to now is refused, since the entry would count as returned at once.
    if (!key || !(until > now)) return false;
    SnoozeEntry entry{.messageID = *key,
                      .until = until,
                      .snoozedAt = now,
                      .mailbox = message.mailbox,
                      .uid = message.uid,
                      .subject = message.subject,
                      .sender = message.senderName(),
                      .notified = false};
    // Snoozing again replaces the whole entry, and with notified back at false the new wake time
    // is reported afresh.
    entries.insert_or_assign(std::move(*key), std::move(entry));
    return true;
}

bool SnoozeBook::remove(std::optional<std::string_view> messageID) {
    const auto key = keyFor(messageID);
    return key && entries.erase(*key) > 0;
}

bool SnoozeBook::isSnoozed(const MessageSummary& message, Date now) const {
    const auto found = entry(message);
    return found && found->until > now;
}

bool SnoozeBook::hasReturned(const MessageSummary& message, Date now) const {
    const auto found = entry(message);
    // Not the plain negation of isSnoozed: both are false for a message without an entry.
    return found && !(found->until > now);
}

bool SnoozeBook::inEntryOrder(const SnoozeEntry& a, const SnoozeEntry& b) {
    if (a.until != b.until) return a.until < b.until;
    // Identical IDs skip the two normalisations below.
    if (a.messageID == b.messageID) return false;
    // Byte order of UTF-8 is scalar order; canonically equivalent texts compare equal.
    return text::nfc(a.messageID) < text::nfc(b.messageID);
}

std::vector<SnoozeEntry> SnoozeBook::pending(Date now) const {
    std::vector<SnoozeEntry> result;
    for (const auto& [key, entry] : entries)
        if (entry.until > now) result.push_back(entry);
    std::stable_sort(result.begin(), result.end(), inEntryOrder);
    return result;
}

std::optional<Date> SnoozeBook::nextWake(Date after) const {
    std::optional<Date> earliest;
    // Strictly later than after: with wake times 10, 20 and 30 and after at 10, the result is 20.
    for (const auto& [key, entry] : entries)
        if (entry.until > after && (!earliest || entry.until < *earliest)) earliest = entry.until;
    return earliest;
}

std::vector<SnoozeEntry> SnoozeBook::dueUnnotified(Date now) {
    std::vector<SnoozeEntry> result;
    for (auto& [key, entry] : entries) {
        if (entry.until > now || entry.notified) continue;
        // Copied before the flag is set, so the returned entries still have notified false while
        // the book's own have it true. A second call with the same now returns none of them. The
        // flags change only in memory, so the book has to be saved for them to last.
        result.push_back(entry);
        entry.notified = true;
    }
    std::stable_sort(result.begin(), result.end(), inEntryOrder);
    return result;
}

bool SnoozeBook::clearReturned(const std::vector<MessageSummary>& messages, Date now) {
    bool removed = false;
    for (const MessageSummary& message : messages) {
        const auto key = keyFor(message.messageID);
        if (!key) continue;
        const auto found = entries.find(*key);
        if (found != entries.end() && !(found->second.until > now)) {
            entries.erase(found);
            removed = true;
        }
    }
    return removed;
}

bool SnoozeBook::prune(Date cutoff) {
    // Goes by wake time alone, notified or not: with a cutoff of 20, an entry at 10 goes and one
    // at 20 stays. A cutoff later than now would drop sleeping entries too.
    return std::erase_if(entries, [cutoff](const auto& item) { return item.second.until < cutoff; }) > 0;
}

void JsonCodec<SnoozeBook>::write(const JsonWriter& out, const SnoozeBook& value) {
    out.object().set("entries", value.entries);
}

JsonResult<SnoozeBook> JsonCodec<SnoozeBook>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    SnoozeBook book;
    // The keys are not passed through keyFor here, so lookups rely on their having been in key
    // form when saved.
    object.required("entries", book.entries);
    return object.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::SnoozeBook>::operator()(const corvane::SnoozeBook& value) const noexcept {
    // Map order makes the hash independent of the order in which messages were snoozed.
    std::size_t seed = value.entries.size();
    for (const auto& [key, entry] : value.entries) {
        corvane::hashCombine(seed, std::hash<std::string>{}(key));
        corvane::hashCombine(seed, std::hash<corvane::SnoozeEntry>{}(entry));
    }
    return seed;
}
