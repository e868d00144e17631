#pragma once
// A further sending identity of an account (an alias): display name, address, signature,
// Reply-To and always-Bcc address lists, and whether it answers for its whole domain.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"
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

    // The From form: the name (none when empty) and the address.
    MailAddress address() const;
    // The text after the last "@" of the trimmed address, lower-cased; empty without "@".
    std::string domain() const;
    // The plausible addresses of `replyTo` and of `alwaysBcc`, in order; the others are dropped.
    std::vector<MailAddress> replyToAddresses() const;
    std::vector<MailAddress> alwaysBccAddresses() const;
    // A copy that sends as `email` (kept as given) and no longer answers for its whole domain: how
    // an identity found through a +tag or its catch-all is used.
    MailIdentity withAddress(std::string_view email) const;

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
