#pragma once
// One snoozed message: when it comes back, where it was, what the "Snoozed" list shows of it and
// whether its return has been taken for a notification.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct SnoozeEntry {
    std::string messageID;             // the book key of the message (SnoozeBook::keyFor)
    Date until{};                      // the wake-up moment
    Date snoozedAt{};                  // when the snooze was set
    std::string mailbox;               // path of the mailbox the message was in
    std::optional<std::uint32_t> uid;  // its UID in that mailbox
    std::string subject;               // at snooze time; may be empty
    std::string sender;                // first sender's name or address, or "(no sender)"
    bool notified = false;             // the return has been taken for notification

    // The snooze has not ended at `now` (until is strictly later).
    bool isPending(Date now) const { return until > now; }

    friend bool operator==(const SnoozeEntry&, const SnoozeEntry&) = default;
};

// An object keyed by the field names, uid left out when absent; every other key is required.
// Dates follow the document's JsonOptions (the snooze files use seconds since 1970).
template <>
struct JsonCodec<SnoozeEntry> {
    static void write(const JsonWriter& out, const SnoozeEntry& value);
    static JsonResult<SnoozeEntry> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SnoozeEntry> {
    std::size_t operator()(const corvane::SnoozeEntry& value) const noexcept;
};
