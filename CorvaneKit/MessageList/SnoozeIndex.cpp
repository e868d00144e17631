/*
 * Answers snooze questions about a message by going from its account to a book and from its
 * message key to an entry there. Hiding and lifting both rest on that lookup and on whether the
 * entry is still pending at the given time. The caller passes that time in, so using one value for
 * a whole list computation keeps the two consistent. Results are copies, and the books are never
 * changed.
 */
#include "MessageList/SnoozeIndex.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace corvane {

namespace {

// The entry stored for the message in `book`; nullptr without a key or an entry.
const SnoozeEntry* storedEntry(const SnoozeBook& book, const MessageSummary& message) {
    const auto key = SnoozeBook::keyFor(message.messageID);
    if (!key) return nullptr;
    const auto found = book.entries.find(*key);
    return found == book.entries.end() ? nullptr : &found->second;
}

}  // namespace

const SnoozeBook* SnoozeIndex::book(const MessageSummary& message) const {
    const std::optional<Uuid>& account = message.accountID ? message.accountID : fallbackAccount;
    if (!account) return nullptr;
    const auto found = books.find(*account);
    return found == books.end() ? nullptr : &found->second;
}

std::optional<SnoozeEntry> SnoozeIndex::entry(const MessageSummary& message) const {
    const SnoozeBook* found = book(message);
    if (!found) return std::nullopt;
    const SnoozeEntry* stored = storedEntry(*found, message);
    if (!stored) return std::nullopt;
    return *stored;
}

// Books without entries count as nothing, which lets the list methods skip the lookups for each
// message.
bool SnoozeIndex::hasEntries() const {
    return std::any_of(books.begin(), books.end(),
                       [](const auto& item) { return !item.second.entries.empty(); });
}

std::vector<MessageSummary> SnoozeIndex::visibleMessages(const std::vector<MessageSummary>& messages,
                                                         Date now) const {
    if (!hasEntries()) return messages;
    std::vector<MessageSummary> visible;
    visible.reserve(messages.size());
    for (const MessageSummary& message : messages) {
        const SnoozeBook* found = book(message);
        const SnoozeEntry* stored = found ? storedEntry(*found, message) : nullptr;
        // A message stays when any link of the lookup is absent: account, book, key or entry. Only
        // a pending entry hides it.
        if (!stored || !stored->isPending(now)) visible.push_back(message);
    }
    return visible;
}

// Messages still pending are passed over and do not veto the result, so a conversation with one
// ended and one pending snooze still has a return date. An empty list gives nullopt.
std::optional<Date> SnoozeIndex::returnDate(const std::vector<MessageSummary>& messages, Date now) const {
    std::optional<Date> latest;
    for (const MessageSummary& message : messages) {
        const SnoozeBook* found = book(message);
        const SnoozeEntry* stored = found ? storedEntry(*found, message) : nullptr;
        if (stored && !stored->isPending(now) && (!latest || stored->until > *latest)) latest = stored->until;
    }
    return latest;
}

bool SnoozeIndex::hasReturned(const std::vector<MessageSummary>& messages, Date now) const {
    return returnDate(messages, now).has_value();
}

std::vector<MessageThread> SnoozeIndex::returnedFirst(const std::vector<MessageThread>& threads,
                                                      Date now) const {
    if (!hasEntries()) return threads;
    // Sorting pairs of date and index avoids moving whole threads about; each thread is copied
    // once, at the end.
    std::vector<std::pair<Date, std::size_t>> lifted;
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        if (const auto returned = returnDate(threads[i].messages, now))
            lifted.emplace_back(*returned, i);
        else
            rest.push_back(i);
    }
    // Stability matters here because the comparison looks at the date alone. Threads 0, 2 and 3
    // returning at 9:00, 8:00 and 9:00 come out as 0, 3, 2.
    std::stable_sort(lifted.begin(), lifted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<MessageThread> ordered;
    ordered.reserve(threads.size());
    for (const auto& [date, i] : lifted) ordered.push_back(threads[i]);
    for (const std::size_t i : rest) ordered.push_back(threads[i]);
    return ordered;
}

}  // namespace corvane
