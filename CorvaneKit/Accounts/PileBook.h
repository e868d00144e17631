#pragma once
// Both piles' entries in one map keyed by Message-ID, so a message is in at most one pile. A
// plain value: the app changes it on its main thread and saves the whole book ("Piles.json")
// after each change. Nothing here fails: an unusable Message-ID gives false, nothing or no change.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Accounts/PileEntry.h"
#include "Accounts/PileKind.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct PileBook {
    // The book's file in the support folder, without ".json".
    static constexpr std::string_view bookName = "Piles";

    std::map<std::string, PileEntry> entries;

    // What add() did: whether the message went in, and the entry its key held before.
    struct Added {
        bool added = false;
        std::optional<PileEntry> replaced;
        friend bool operator==(const Added&, const Added&) = default;
    };

    PileBook() = default;
    // Each entry under its messageID exactly as it stands (the key rule is not applied); of two
    // with the same messageID the later one stays.
    explicit PileBook(const std::vector<PileEntry>& list);

    // Stores the entry under its own messageID, replacing whatever was there.
    void insert(const PileEntry& entry);
    // Puts the message into the pile under its Message-ID key (SnoozeBook::keyFor), replacing any
    // entry there, whichever pile it was in. Not added, and nothing changed, without a key.
    Added add(const MessageSummary& message, PileKind kind, const Uuid& accountID, Date at);
    // The entry removed under the key of `messageID`; nullopt without a key or an entry.
    std::optional<PileEntry> remove(std::optional<std::string_view> messageID);
    // The entry under the message's key, if any.
    std::optional<PileEntry> entry(const MessageSummary& message) const;
    // The pile of a conversation: the entry of the message nearest the end of the list decides;
    // nullopt when none of them is in a pile.
    std::optional<PileKind> kindForAnyOf(const std::vector<MessageSummary>& messages) const;
    // The entries of one pile, oldest first; equal times by messageID in scalar order.
    std::vector<PileEntry> entriesOf(PileKind kind) const;
    // Removes the Reply Later entries of the answered messages among `messages` (Set Aside stays)
    // and returns them in the order of the messages.
    std::vector<PileEntry> removeAnswered(const std::vector<MessageSummary>& messages);

    friend bool operator==(const PileBook&, const PileBook&) = default;
};

// {"entries": {key: entry, ...}}; the keys are taken as they stand. Strict: one bad entry fails
// the book.
template <>
struct JsonCodec<PileBook> {
    static void write(const JsonWriter& out, const PileBook& value);
    static JsonResult<PileBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::PileBook> {
    std::size_t operator()(const corvane::PileBook& value) const noexcept;
};
