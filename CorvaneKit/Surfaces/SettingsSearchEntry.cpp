/*
 * Hashes an entry over the four fields that equality compares, so equal entries hash alike; a
 * field left out of equality must not enter here.
 */
#include "Surfaces/SettingsSearchEntry.h"

#include <functional>
#include <string>

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::SettingsSearchEntry>::operator()(
    const corvane::SettingsSearchEntry& e) const noexcept {
    const std::hash<std::string> h;
    std::size_t seed = h(e.id);
    corvane::hashCombine(seed, h(e.pane));
    corvane::hashCombine(seed, h(e.title));
    for (const auto& k : e.keywords) corvane::hashCombine(seed, h(k));
    return seed;
}
