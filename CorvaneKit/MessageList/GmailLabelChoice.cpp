/*
 * Combines name and state, the two fields equality compares, so equal rows hash alike.
 */
#include "MessageList/GmailLabelChoice.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::GmailLabelChoice>::operator()(
    const corvane::GmailLabelChoice& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.name);
    corvane::hashCombine(seed, static_cast<std::size_t>(value.state));
    return seed;
}
