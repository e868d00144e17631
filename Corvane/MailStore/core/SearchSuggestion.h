#pragma once
// One row of the search field's suggestions: what it shows and the whole new text of the field
// when it is chosen.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Support/HashCombine.h"

namespace corvane {

struct SearchSuggestion {
    std::string id;  // unique among the rows
    std::string title;
    std::optional<std::string> subtitle;
    std::string symbol;
    std::string completion;

    friend bool operator==(const SearchSuggestion&, const SearchSuggestion&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SearchSuggestion> {
    std::size_t operator()(const corvane::SearchSuggestion& value) const noexcept {
        std::size_t seed = std::hash<std::string>{}(value.id);
        corvane::hashCombine(seed, std::hash<std::string>{}(value.title));
        corvane::hashCombine(seed, std::hash<std::string>{}(value.subtitle.value_or(std::string())));
        corvane::hashCombine(seed, std::hash<bool>{}(value.subtitle.has_value()));
        corvane::hashCombine(seed, std::hash<std::string>{}(value.symbol));
        corvane::hashCombine(seed, std::hash<std::string>{}(value.completion));
        return seed;
    }
};
