#pragma once
// The two edges of a message-list row that can be swiped from.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class SwipeEdge {
public:
    enum Value : std::uint8_t { leading, trailing };

    constexpr SwipeEdge(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "leading" or "trailing".
    std::string_view rawValue() const { return value_ == leading ? "leading" : "trailing"; }
    // Exactly one of the two names; nullopt otherwise.
    static std::optional<SwipeEdge> fromRawValue(std::string_view text);

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<SwipeEdge> {
    static void write(const JsonWriter& out, SwipeEdge value);
    static JsonResult<SwipeEdge> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SwipeEdge> {
    std::size_t operator()(corvane::SwipeEdge value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
