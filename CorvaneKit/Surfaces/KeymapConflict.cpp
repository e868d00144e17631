/*
 * Words a key conflict for the user and hashes it, branching in both cases on which alternative
 * the variant holds.
 */
#include "Surfaces/KeymapConflict.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string KeymapConflict::clashDescription() const {
    if (const auto* d = std::get_if<Duplicate>(&value))
        return "\u201C" + d->sequence.displayText() + "\u201D is already used for " +
               std::string(d->existing.title()) + ".";
    const auto& p = std::get<Prefix>(value);
    return "\u201C" + p.sequence.displayText() + "\u201D clashes with \u201C" + p.existing.displayText() +
           "\u201D (" + std::string(p.action.title()) + ").";
}

}  // namespace corvane

std::size_t std::hash<corvane::KeymapConflict>::operator()(const corvane::KeymapConflict& c) const noexcept {
    // The index (0 for Duplicate, 1 for Prefix) seeds the hash, so the kind of conflict counts as
    // well as its fields.
    std::size_t seed = c.value.index();
    std::visit(
        [&](const auto& v) {
            corvane::hashCombine(seed, std::hash<corvane::KeySequence>{}(v.sequence));
            // Of the two alternatives only Prefix has an `action`, so this compile-time test tells
            // them apart. The branches must stay separate because `existing` is a KeySequence in
            // Prefix but a ShortcutAction in Duplicate.
            if constexpr (requires { v.action; }) {
                corvane::hashCombine(seed, std::hash<corvane::KeySequence>{}(v.existing));
                corvane::hashCombine(seed, static_cast<std::size_t>(v.action));
            } else {
                corvane::hashCombine(seed, static_cast<std::size_t>(v.existing));
            }
        },
        c.value);
    return seed;
}
