#pragma once
// How many preview lines a message-list row shows; stored and coded by its number.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class PreviewLines {
public:
    enum Value : std::uint8_t { none = 0, one = 1, two = 2 };

    constexpr PreviewLines(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    std::int64_t rawValue() const { return static_cast<std::int64_t>(value_); }
    // 0, 1 or 2; nullopt otherwise.
    static std::optional<PreviewLines> fromRawValue(std::int64_t number);
    static std::span<const PreviewLines> allCases();
    std::string_view title() const;

private:
    Value value_;
};

template <>
struct JsonCodec<PreviewLines> {
    static void write(const JsonWriter& out, PreviewLines value);
    static JsonResult<PreviewLines> read(const JsonReader& in);
};

}  // namespace corvane
