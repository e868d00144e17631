/*
 * Hashes a mismatch from both of its domains, the same two fields equality compares.
 */
#include "Trust/LinkMismatch.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::LinkMismatch>::operator()(const corvane::LinkMismatch& value) const noexcept {
    const std::hash<std::string> hashText;
    return corvane::hashCombined(hashText(value.shownDomain), hashText(value.actualDomain));
}
