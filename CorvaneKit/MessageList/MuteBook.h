#pragma once
// The muted conversations, kept in "Mutes.json" of the support folder, with a reverse index from
// every message key to the mute that holds it so that the test run on every list build and every
// batch of new mail is one lookup per key. The index is derived from the entries: rebuilt on
// reading, never written.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "MessageList/MuteEntry.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

class MuteBook {
public:
    // The name of the book's file in the support folder, for LocalJSONStore::named.
    static constexpr std::string_view bookName = "Mutes";

    MuteBook() = default;
    // Stores each entry under its own id, in list order: a later entry with the same id replaces
    // an earlier one, and a key held by two entries points to the later.
    explicit MuteBook(const std::vector<MuteEntry>& entries);

    std::int64_t schemaVersion() const { return schemaVersion_; }
    const std::map<std::string, MuteEntry>& entries() const { return entries_; }
    // Message key -> id of the mute that most recently stored it.
    const std::unordered_map<std::string, std::string>& index() const { return index_; }

    bool isEmpty() const { return entries_.empty(); }

    // The message's keys: its Message-ID, its In-Reply-To, then each References entry, each
    // trimmed and lower-cased, blank ones left out, duplicates kept.
    static std::vector<std::string> keys(const MessageSummary& message);
    // The id of the mute that covers the message: that of its first key found in the index.
    std::optional<std::string> muteID(const MessageSummary& message) const;
    bool isMuted(const MessageSummary& message) const { return muteID(message).has_value(); }
    // Some key of some message of the conversation is in the index.
    bool isMuted(const MessageThread& thread) const;
    // Latest mute first; equal instants by id, descending.
    std::vector<MuteEntry> sortedEntries() const;

    // Mutes the conversation, or extends the mute that already covers one of its messages
    // (keeping that mute's id, subject and date) with all of its keys. False, and nothing
    // changes, when no message has a key.
    bool mute(const MessageThread& thread, Date at);
    // The most keys absorbing new mail adds a mute up to; a long-running muted list stops
    // growing there.
    static constexpr std::size_t maxKeysPerMute = 2000;

    // New mail found muted: each message's own Message-ID joins the mute that covers it, so
    // later replies that only name this one are caught too; a mute already holding
    // maxKeysPerMute keys takes no more. True when some mute grew.
    bool absorb(const std::vector<MessageSummary>& messages);
    // Puts the entry under its id, replacing the mute there and its keys.
    void replace(const MuteEntry& entry);
    // Removes the mute with this id; false when there is none.
    bool unmute(std::string_view id);
    // Removes every mute that covers a message of the conversation; true when one was removed.
    bool unmute(const MessageThread& thread);
    // (muted, others), each in input order.
    std::pair<std::vector<MessageSummary>, std::vector<MessageSummary>> partition(
        const std::vector<MessageSummary>& messages) const;

    friend bool operator==(const MuteBook&, const MuteBook&) = default;

private:
    friend struct JsonCodec<MuteBook>;

    // Puts the entry under its id (replacing one there) and points each of its keys at it.
    void store(const MuteEntry& entry);
    // Unpoints those of `keys` that point at `id`, handing each to another entry holding it.
    void release(const std::string& id, const std::set<std::string>& keys);
    // The index's value for the first of the message's keys found there.
    const std::string* firstHit(const MessageSummary& message) const;

    std::int64_t schemaVersion_ = 1;
    std::map<std::string, MuteEntry> entries_;
    std::unordered_map<std::string, std::string> index_;
};

// {"entries": {id: mute, ...}, "schemaVersion": 1}, the index left out. Reading rebuilds the book
// from the entries (each under its own "id") and then takes the read version; a missing
// "schemaVersion" reads as 1, missing "entries" as none; one bad entry fails the whole book.
template <>
struct JsonCodec<MuteBook> {
    static void write(const JsonWriter& out, const MuteBook& value);
    static JsonResult<MuteBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MuteBook> {
    std::size_t operator()(const corvane::MuteBook& value) const noexcept;
};
