#pragma once
// How dense the message list's rows are; stored and coded by its raw value.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class ListDensity {
public:
    enum Value : std::uint8_t { comfortable, compact };

    constexpr ListDensity(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case

    std::string_view rawValue() const;
    // Exactly one of the raw values; nullopt otherwise.
    static std::optional<ListDensity> fromRawValue(std::string_view text);
    static std::span<const ListDensity> allCases();
    std::string_view title() const;

private:
    Value value_;
};

template <>
struct JsonCodec<ListDensity> {
    static void write(const JsonWriter& out, ListDensity value);
    static JsonResult<ListDensity> read(const JsonReader& in);
};

}  // namespace corvane
