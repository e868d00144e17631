#pragma once
// One completion offered in a recipient field: the address to insert, the pool it came from and
// the account through which the user last corresponded with it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "MIME/MailAddress.h"
#include "Support/Uuid.h"

namespace corvane {

struct RecipientSuggestion {
    // Smaller raw values rank first.
    enum class Source : std::int8_t { sent = 0, contacts = 1, seen = 2 };

    MailAddress address;
    Source source = Source::sent;
    std::optional<Uuid> accountID;

    // The normalised address, or the address as it stands when it does not normalise; a result
    // list never holds two suggestions with the same id.
    std::string id() const;

    friend bool operator==(const RecipientSuggestion&, const RecipientSuggestion&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::RecipientSuggestion> {
    std::size_t operator()(const corvane::RecipientSuggestion& value) const noexcept;
};
