/*
 * Gives each sort order its raw text and its title, and reads raw text back by comparing it with
 * rawValue(), so both directions follow one spelling.
 */
#include "MessageRows/SubscriptionSort.h"

#include <array>

namespace corvane {

namespace {
// fromRawValue searches this list, so an order left out of it couldn't be read back.
constexpr std::array<SubscriptionSort, 3> cases{SubscriptionSort::volume, SubscriptionSort::recent,
                                                SubscriptionSort::name};
}

std::string_view SubscriptionSort::rawValue() const {
    switch (value_) {
        case volume: return "volume";
        case recent: return "recent";
        case name: return "name";
    }
    // Reached only if value_ holds none of the three cases.
    return "volume";
}

std::optional<SubscriptionSort> SubscriptionSort::fromRawValue(std::string_view text) {
    for (const SubscriptionSort sort : cases)
        if (sort.rawValue() == text) return sort;
    return std::nullopt;
}

std::span<const SubscriptionSort> SubscriptionSort::allCases() { return cases; }

std::string_view SubscriptionSort::title() const {
    switch (value_) {
        case volume: return "Most Mail";
        case recent: return "Most Recent";
        case name: return "Name";
    }
    return "Most Mail";
}

}  // namespace corvane
