#pragma once
// The pinned conversations, kept in "Pins.json" of the support folder. Pins follow a
// conversation across mailboxes and accounts because they key on Message-IDs only; a
// conversation is pinned while any of its messages' keys is pinned, so several entries may stand
// for one conversation (pins made under different newest messages).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/MessageThread.h"
#include "MessageList/PinEntry.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct PinBook {
    // The name of the book's file in the support folder, for LocalJSONStore::named.
    static constexpr std::string_view bookName = "Pins";

    std::int64_t schemaVersion = 1;
    // Each pin under its key; the keys of a read file stay exactly as read.
    std::map<std::string, PinEntry> entries;

    PinBook() = default;
    // Each entry under its own messageID, as it stands; of two with one messageID the first wins.
    explicit PinBook(const std::vector<PinEntry>& entries);

    std::size_t count() const { return entries.size(); }
    // Some message's Message-ID key is pinned (References and In-Reply-To do not count).
    bool isPinned(const MessageThread& thread) const;
    // Pins under the key of the newest message that has one, replacing a pin there; false, and
    // nothing changes, when no message has a key.
    bool pin(const MessageThread& thread, std::optional<Uuid> accountID, Date at);
    // Removes the pins of every message of the conversation, older pins included; true when one
    // was removed.
    bool unpin(const MessageThread& thread);
    // Removes the entry stored under exactly this text.
    void remove(std::string_view messageID);

    friend bool operator==(const PinBook&, const PinBook&) = default;
};

// {"entries": {key: pin, ...}, "schemaVersion": 1}. A missing "schemaVersion" reads as 1, missing
// "entries" as none; one bad entry fails the whole book.
template <>
struct JsonCodec<PinBook> {
    static void write(const JsonWriter& out, const PinBook& value);
    static JsonResult<PinBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::PinBook> {
    std::size_t operator()(const corvane::PinBook& value) const noexcept;
};
