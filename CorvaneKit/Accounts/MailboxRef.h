#pragma once
// The key of a mailbox across the app: the owning account and the mailbox path. Virtual lists
// (unified inbox, Screener, Blocked, Outbox, ...) use the all-zero account id and a path that
// begins with U+001F.
#include <cstddef>
#include <functional>
#include <string>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailboxRef {
    Uuid accountID;
    std::string path;

    // The all-zero UUID of the virtual references.
    static const Uuid& virtualAccountID();
    static const MailboxRef& allInboxes();  // U+001F "AllInboxes"
    static const MailboxRef& screener();    // U+001F "Screener"
    static const MailboxRef& blocked();     // U+001F "Blocked"
    static const MailboxRef& outbox();      // U+001F "Outbox"

    friend bool operator==(const MailboxRef&, const MailboxRef&) = default;
};

// {"accountID": UUID text, "path": ...}; both required.
template <>
struct JsonCodec<MailboxRef> {
    static void write(const JsonWriter& out, const MailboxRef& value);
    static JsonResult<MailboxRef> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailboxRef> {
    std::size_t operator()(const corvane::MailboxRef& value) const noexcept;
};
