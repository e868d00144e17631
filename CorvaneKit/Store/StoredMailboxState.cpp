/*
 * Hashes a mailbox state over all its fields, so that equal states hash alike.
 */
#include "Store/StoredMailboxState.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::StoredMailboxState>::operator()(
    const corvane::StoredMailboxState& state) const noexcept {
    std::size_t seed = std::hash<std::string>{}(state.path);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    // An absent value mixes in 0 and a present one its value plus 1, so that absent (0) and UID 0
    // (1) stay apart.
    auto optionalUID = [&](const std::optional<std::uint32_t>& uid) { mix(uid ? std::size_t{*uid} + 1 : 0); };
    optionalUID(state.uidValidity);
    mix(state.specialUse ? std::hash<corvane::SpecialUse>{}(*state.specialUse) + 1 : 0);
    mix(std::hash<std::int64_t>{}(state.messageCount));
    optionalUID(state.lowestUID);
    optionalUID(state.highestUID);
    return seed;
}
