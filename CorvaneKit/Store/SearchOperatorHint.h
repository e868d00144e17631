#pragma once
// One row of the search field's operator suggestions.
#include <cstddef>
#include <functional>
#include <string>

#include "Support/HashCombine.h"

namespace corvane {

struct SearchOperatorHint {
    std::string keyword;  // the text inserted: "from:", "is:unread"
    std::string title;    // the row's label
    std::string symbol;   // the symbol name shown with the row

    const std::string& id() const { return keyword; }
    // Choosing the hint completes a term (the keyword does not end in a colon).
    bool isComplete() const { return keyword.empty() || keyword.back() != ':'; }

    friend bool operator==(const SearchOperatorHint&, const SearchOperatorHint&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SearchOperatorHint> {
    std::size_t operator()(const corvane::SearchOperatorHint& value) const noexcept {
        std::size_t seed = std::hash<std::string>{}(value.keyword);
        corvane::hashCombine(seed, std::hash<std::string>{}(value.title));
        corvane::hashCombine(seed, std::hash<std::string>{}(value.symbol));
        return seed;
    }
};
