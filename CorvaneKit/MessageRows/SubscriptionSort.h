#pragma once
// The orders the subscriptions view offers.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

class SubscriptionSort {
public:
    enum Value : std::uint8_t { volume, recent, name };

    constexpr SubscriptionSort(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }         // NOLINT: switch and compare as the case

    // "volume", "recent", "name".
    std::string_view rawValue() const;
    // Exactly one of the three raw values; nullopt otherwise.
    static std::optional<SubscriptionSort> fromRawValue(std::string_view text);
    static std::span<const SubscriptionSort> allCases();
    // "Most Mail", "Most Recent", "Name".
    std::string_view title() const;

private:
    Value value_;
};

}  // namespace corvane
