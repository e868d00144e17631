/*
 * Hashes an attachment item from all its fields, the same ones its equality compares, so equal
 * items hash alike; a field added to one belongs in both.
 */
#include "Store/AttachmentItem.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::AttachmentItem>::operator()(
    const corvane::AttachmentItem& item) const noexcept {
    std::size_t seed = std::hash<std::string>{}(item.id);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(std::hash<std::string>{}(item.name));
    mix(std::hash<std::int64_t>{}(item.index));
    mix(std::hash<corvane::AttachmentKind>{}(item.kind));
    mix(std::hash<corvane::MessageSummary>{}(item.message));
    return seed;
}
