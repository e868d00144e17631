#pragma once
// The user's decision about a sender. The case order is the order of the menus.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class ScreenerDecision {
public:
    enum Value : std::uint8_t { allowed, blocked, promotions };

    constexpr ScreenerDecision(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }         // NOLINT: switch and compare as the case

    // "allowed", "blocked", "promotions": the stored form.
    std::string_view rawValue() const;
    // Exactly one of the three raw values; nullopt otherwise.
    static std::optional<ScreenerDecision> fromRawValue(std::string_view text);
    static std::span<const ScreenerDecision> allCases();

    // "Allow", "Block", "Always Promotions".
    std::string_view title() const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<ScreenerDecision> {
    static void write(const JsonWriter& out, ScreenerDecision value);
    static JsonResult<ScreenerDecision> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ScreenerDecision> {
    std::size_t operator()(corvane::ScreenerDecision value) const noexcept {
        return std::hash<std::string_view>{}(value.rawValue());
    }
};
