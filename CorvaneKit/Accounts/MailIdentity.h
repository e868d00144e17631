#pragma once
// A further sending identity of an account (an alias): display name, address, signature,
// Reply-To and always-Bcc address lists, and whether it answers for its whole domain.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailIdentity {
    Uuid id;
    std::string name;  // may be empty
    std::string email;
    std::optional<std::string> signature;
    std::string replyTo;    // address-list form, may be empty
    std::string alwaysBcc;  // address-list form, may be empty
    bool catchAll = false;

    MailIdentity() = default;
    // Stores `email` trimmed of white space and line breaks, every other field as given.
    MailIdentity(Uuid id, std::string name, std::string_view email, std::optional<std::string> signature,
                 std::string replyTo, std::string alwaysBcc, bool catchAll);

    friend bool operator==(const MailIdentity&, const MailIdentity&) = default;
};

// An object with the seven field names; "signature" only when present. Every other key is
// required on reading.
template <>
struct JsonCodec<MailIdentity> {
    static void write(const JsonWriter& out, const MailIdentity& value);
    static JsonResult<MailIdentity> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailIdentity> {
    std::size_t operator()(const corvane::MailIdentity& value) const noexcept;
};
