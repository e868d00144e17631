#pragma once
// The three forms a message body is written in (an outbox item records it, so it sits with the
// account records). The case order is the menu order.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class ComposeFormat {
public:
    enum Value : std::uint8_t { rich, plain, markdown };

    constexpr ComposeFormat(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // "rich", "plain", "markdown": the stored value, also the X-Corvane-Format header's value.
    std::string_view rawValue() const;
    // Exactly one of the three stored values; nullopt otherwise.
    static std::optional<ComposeFormat> fromRawValue(std::string_view text);
    // The three formats in menu order.
    static std::span<const ComposeFormat> allCases();

    // "Rich Text", "Plain Text", "Markdown".
    std::string_view label() const;

private:
    Value value_;
};

// The stored value as one string; any other text fails.
template <>
struct JsonCodec<ComposeFormat> {
    static void write(const JsonWriter& out, ComposeFormat value);
    static JsonResult<ComposeFormat> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ComposeFormat> {
    std::size_t operator()(corvane::ComposeFormat value) const noexcept {
        return std::hash<std::string_view>{}(value.rawValue());
    }
};
