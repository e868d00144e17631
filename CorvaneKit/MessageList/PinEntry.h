#pragma once
// One pinned conversation, remembered under the key of the Message-ID of its newest message at
// the time it was pinned.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class PinEntry {
public:
    PinEntry(std::string messageID, std::optional<Uuid> accountID, std::string subject, Date pinned)
        : accountID(std::move(accountID)),
          subject(std::move(subject)),
          pinned(pinned),
          messageID_(std::move(messageID)) {}

    // The pin key; fixed once the entry exists.
    const std::string& messageID() const { return messageID_; }

    std::optional<Uuid> accountID;  // the account named when pinning; no query reads it
    std::string subject;            // the conversation's subject at pin time
    Date pinned;

    friend bool operator==(const PinEntry&, const PinEntry&) = default;

private:
    std::string messageID_;
};

// {"accountID"?, "messageID", "pinned", "subject"}: accountID left out when absent and read as
// absent when missing or null; the other three required.
template <>
struct JsonCodec<PinEntry> {
    static void write(const JsonWriter& out, const PinEntry& value);
    static JsonResult<PinEntry> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::PinEntry> {
    std::size_t operator()(const corvane::PinEntry& value) const noexcept;
};
