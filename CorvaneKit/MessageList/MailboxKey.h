#pragma once
// One mailbox of one account: the key by which selections are grouped and recent move folders
// remembered. Its storage text is the account's upper-case UUID, U+001F, then the path.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailboxKey {
    Uuid accountID;
    std::string path;  // exactly as the server names it

    std::string storageID() const;
    // Split at the first U+001F: a UUID (either case), then a non-empty path (which may itself
    // hold U+001F); nothing for anything else.
    static std::optional<MailboxKey> fromStorageID(std::string_view storageID);

    friend bool operator==(const MailboxKey&, const MailboxKey&) = default;
};

// {"accountID": UUID text, "path": ...}; both required.
template <>
struct JsonCodec<MailboxKey> {
    static void write(const JsonWriter& out, const MailboxKey& value);
    static JsonResult<MailboxKey> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailboxKey> {
    std::size_t operator()(const corvane::MailboxKey& value) const noexcept;
};
