#include "MessageRows/ListRowsOptions.h"

#include <string_view>

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::ListRowsOptions>::operator()(const corvane::ListRowsOptions& value) const noexcept {
    using corvane::hashCombine;
    const auto text = [](std::string_view s) { return std::hash<std::string_view>{}(s); };
    const auto texts = [&](const std::set<std::string>& set) {
        std::size_t seed = std::hash<std::size_t>{}(set.size());
        for (const std::string& each : set) hashCombine(seed, text(each));
        return seed;
    };
    std::size_t seed = std::hash<bool>{}(value.showsTabs);
    hashCombine(seed, text(value.tab.rawValue()));
    hashCombine(seed, std::hash<bool>{}(value.customTab.has_value()));
    if (value.customTab) hashCombine(seed, std::hash<corvane::Uuid>{}(*value.customTab));
    hashCombine(seed, text(value.quickFilter.rawValue()));
    hashCombine(seed, std::hash<corvane::VIPList>{}(value.vips));
    hashCombine(seed, texts(value.keeping));
    hashCombine(seed, std::hash<bool>{}(value.pinsApply));
    hashCombine(seed, std::hash<corvane::PinBook>{}(value.pins));
    hashCombine(seed, std::hash<bool>{}(value.pinnedFolded));
    hashCombine(seed, std::hash<bool>{}(value.groupBySender));
    hashCombine(seed, texts(value.expandedGroups));
    hashCombine(seed, std::hash<bool>{}(value.vipsFirst));
    return seed;
}
