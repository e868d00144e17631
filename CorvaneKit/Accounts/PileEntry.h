#pragma once
// One message in the reply-later or set-aside pile: which pile, where the message lives, what
// the pile list shows of it and when it was added.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Accounts/PileKind.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct PileEntry {
    std::string messageID{};  // the book key of the message (SnoozeBook::keyFor), as stored
    PileKind kind = PileKind::replyLater;
    Uuid accountID{};
    std::string mailbox{};               // the mailbox's path when the message was added
    std::optional<std::uint32_t> uid{};  // its UID in that mailbox
    std::string subject{};
    std::string sender{};  // first sender's name or address, or "(no sender)"
    Date added{};

    friend bool operator==(const PileEntry&, const PileEntry&) = default;
};

// An object keyed by the field names, uid left out when absent; every other key is required.
template <>
struct JsonCodec<PileEntry> {
    static void write(const JsonWriter& out, const PileEntry& value);
    static JsonResult<PileEntry> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::PileEntry> {
    std::size_t operator()(const corvane::PileEntry& value) const noexcept;
};
