/*
 * Looks up a property by its exact key and hashes an AuthResult over all the members that equality
 * compares.
 */
#include "Trust/AuthResult.h"

#include "Support/HashCombine.h"

namespace corvane {

std::optional<std::string> AuthResult::property(const std::string& key) const {
    const auto found = properties.find(key);
    if (found == properties.end()) return std::nullopt;
    return found->second;
}

}  // namespace corvane

std::size_t std::hash<corvane::AuthResult>::operator()(const corvane::AuthResult& value) const noexcept {
    const std::hash<std::string> hashText;
    std::size_t seed = hashText(value.method);
    corvane::hashCombine(seed, hashText(value.result));
    // A missing reason adds 0 and a present one its text hash plus one, so the two normally
    // differ.
    corvane::hashCombine(seed, value.reason ? hashText(*value.reason) + 1 : 0);
    // The map iterates in key order, so equal results hash alike whatever order their properties
    // were inserted in.
    for (const auto& [key, text] : value.properties) {
        corvane::hashCombine(seed, hashText(key));
        corvane::hashCombine(seed, hashText(text));
    }
    return seed;
}
