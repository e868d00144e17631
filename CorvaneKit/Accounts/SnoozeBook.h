#pragma once
// One account's snoozed messages, keyed by normalised Message-ID, with every query and change the
// app and the background helper make on them. A plain value: the owner keeps it and saves a copy
// after each change that reports one. Nothing here fails; an unusable Message-ID just gives
// false, nothing or no change.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeEntry.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct SnoozeBook {
    std::map<std::string, SnoozeEntry> entries;

    // An empty book.
    SnoozeBook() = default;
    // Each entry under its messageID exactly as it stands (not normalised again); of two with
    // the same messageID the later one stays.
    explicit SnoozeBook(const std::vector<SnoozeEntry>& list);

    // The Message-ID key used wherever messages are matched by Message-ID: trimmed of Unicode
    // white space and newlines at both ends and lower-cased without locale, angle brackets kept;
    // nullopt when absent or empty after trimming.
    static std::optional<std::string> keyFor(std::optional<std::string_view> messageID);
    // An ASCII identifier with visible ends: its key is itself with A-Z lower-cased, byte for
    // byte, so the lookups on every message build or hash it without allocating.
    static bool isPlainMessageID(std::string_view messageID);
    // keyFor written into `key`, a buffer kept from call to call; false without a key.
    static bool assignKey(std::string& key, std::string_view messageID);

    // The entry under the message's key; nullopt without a key or an entry.
    std::optional<SnoozeEntry> entry(const MessageSummary& message) const;

    // Stores a fresh entry (notified false) under the message's key, replacing an earlier one.
    // False, with nothing changed, without a key or unless `until` is strictly later than `now`.
    bool snooze(const MessageSummary& message, Date until, Date now);
    // Removes the entry under the key of `messageID`; true only when one was removed.
    bool remove(std::optional<std::string_view> messageID);

    // The message has an entry whose until is later than `now`.
    bool isSnoozed(const MessageSummary& message, Date now) const;
    // The message has an entry whose until is not later than `now`.
    bool hasReturned(const MessageSummary& message, Date now) const;

    // Entries still pending at `now`, in entry order (until, then messageID).
    std::vector<SnoozeEntry> pending(Date now) const;
    // The earliest until later than `after`, notified entries included; nullopt when none.
    std::optional<Date> nextWake(Date after) const;
    // The ended entries not yet notified, as they were (notified false), in entry order; the book
    // marks them notified, so a second call at the same moment returns nothing.
    std::vector<SnoozeEntry> dueUnnotified(Date now);
    // Removes the ended entries of the given messages; pending ones stay. True when any went.
    bool clearReturned(const std::vector<MessageSummary>& messages, Date now);
    // Keeps exactly the entries whose until is at or after `cutoff`; true when any went.
    bool prune(Date cutoff);

    // Entry order: until ascending, then messageID ascending by canonically normalised scalars.
    static bool inEntryOrder(const SnoozeEntry& a, const SnoozeEntry& b);

    friend bool operator==(const SnoozeBook&, const SnoozeBook&) = default;
};

// {"entries": {key: entry, ...}}; the keys are the dictionary's. Strict: one bad entry fails the
// book.
template <>
struct JsonCodec<SnoozeBook> {
    static void write(const JsonWriter& out, const SnoozeBook& value);
    static JsonResult<SnoozeBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SnoozeBook> {
    std::size_t operator()(const corvane::SnoozeBook& value) const noexcept;
};
