#pragma once
// How large the message list's text is, with its size factor; stored and coded by its raw value.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class ListTextSize {
public:
    enum Value : std::uint8_t { small, medium, large, extraLarge };

    constexpr ListTextSize(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    std::string_view rawValue() const;
    // Exactly one of the raw values, letter case included; nullopt otherwise.
    static std::optional<ListTextSize> fromRawValue(std::string_view text);
    static std::span<const ListTextSize> allCases();
    std::string_view title() const;
    std::string_view shortTitle() const;
    // The size factor, 1.0 for medium.
    double scale() const;

private:
    Value value_;
};

template <>
struct JsonCodec<ListTextSize> {
    static void write(const JsonWriter& out, ListTextSize value);
    static JsonResult<ListTextSize> read(const JsonReader& in);
};

}  // namespace corvane
