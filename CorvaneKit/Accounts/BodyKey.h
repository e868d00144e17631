#pragma once
// The identity of one cached message body: account, mailbox path and UID (the UIDVALIDITY is
// not part of it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct BodyKey {
    Uuid account;
    std::string mailbox;
    std::uint32_t uid = 0;

    // The upper-case UUID, U+001F, the mailbox path, U+001F, the UID in decimal: the same text as
    // the summary's account-scoped key, and how the access log names a body.
    std::string token() const;
    // Appends token() to `out`, for lookups that reuse one buffer.
    void appendToken(std::string& out) const;

    friend bool operator==(const BodyKey&, const BodyKey&) = default;
};

// {"account": UUID text, "mailbox": text, "uid": number}, all three required.
template <>
struct JsonCodec<BodyKey> {
    static void write(const JsonWriter& out, const BodyKey& value);
    static JsonResult<BodyKey> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::BodyKey> {
    std::size_t operator()(const corvane::BodyKey& key) const noexcept;
};
