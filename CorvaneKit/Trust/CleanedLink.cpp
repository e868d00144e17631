/*
 * Hashes a cleaned link from the same three fields its equality compares, so equal links hash
 * alike; the order of the removed names counts.
 */
#include "Trust/CleanedLink.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::CleanedLink>::operator()(const corvane::CleanedLink& value) const noexcept {
    const std::hash<std::string> hashText;
    std::size_t seed = value.removedParameters.size();
    for (const auto& name : value.removedParameters) corvane::hashCombine(seed, hashText(name));
    corvane::hashCombine(seed, value.unwrappedRedirect ? hashText(*value.unwrappedRedirect) + 1 : 0);
    corvane::hashCombine(seed, hashText(value.host));
    return seed;
}
