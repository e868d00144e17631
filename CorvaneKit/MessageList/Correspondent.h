#pragma once
// One outside address of the people index: how often the user received mail from it, wrote to
// it, or saw it beside them on received mail, and when. Identified by `key`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "MIME/MailAddress.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct Correspondent {
    std::string key;                    // the normalised address, also the index's key
    std::string email;                  // as written in the message that created the record
    std::optional<std::string> name;    // never empty, never itself an address
    std::int64_t sentCount = 0;         // in To/Cc of the user's sent mail
    std::int64_t receivedCount = 0;     // in From of received mail
    std::int64_t seenCount = 0;         // in To/Cc of received mail
    Date firstDate{};
    Date lastDate{};
    std::optional<Date> lastSent;
    std::optional<Uuid> accountID;      // the account of the message that last set lastDate

    // `name` and `email` as a MailAddress (trimmed; an empty name becomes none).
    MailAddress address() const { return MailAddress(name, email); }

    // The display name trimmed of horizontal white space, apostrophes and double quotes; none
    // when that leaves nothing or only repeats an address.
    static std::optional<std::string> cleanedName(const std::optional<std::string>& name);

    friend bool operator==(const Correspondent&, const Correspondent&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::Correspondent> {
    std::size_t operator()(const corvane::Correspondent& value) const noexcept;
};
