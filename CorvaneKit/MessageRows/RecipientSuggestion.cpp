#include "MessageRows/RecipientSuggestion.h"

#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"

namespace corvane {

std::string RecipientSuggestion::id() const { return normalizedAddress(address.email).value_or(address.email); }

}  // namespace corvane

std::size_t std::hash<corvane::RecipientSuggestion>::operator()(
    const corvane::RecipientSuggestion& value) const noexcept {
    std::size_t seed = std::hash<corvane::MailAddress>{}(value.address);
    corvane::hashCombine(seed, static_cast<std::size_t>(value.source));
    corvane::hashCombine(seed, value.accountID ? std::hash<corvane::Uuid>{}(*value.accountID) + 1 : 0);
    return seed;
}
