/*
 * Mixes the same seven fields that the defaulted equality compares into one seed, keywords in
 * their order, so equal items hash alike; an absent subtitle or shortcut adds 0.
 */
#include "MessageList/CommandItem.h"

#include <functional>

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::CommandItem>::operator()(const corvane::CommandItem& item) const noexcept {
    const std::hash<std::string> h;
    std::size_t seed = h(item.id);
    corvane::hashCombine(seed, h(item.title));
    corvane::hashCombine(seed, item.subtitle ? h(*item.subtitle) : 0);
    for (const auto& k : item.keywords) corvane::hashCombine(seed, h(k));
    corvane::hashCombine(seed, item.shortcut ? h(*item.shortcut) : 0);
    corvane::hashCombine(seed, h(item.symbol));
    corvane::hashCombine(seed, h(item.section));
    return seed;
}
