#pragma once
// One row of the search field's operator suggestions.
#include <cstddef>
#include <functional>
#include <string>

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
        seed ^= std::hash<std::string>{}(value.title) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        seed ^= std::hash<std::string>{}(value.symbol) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
