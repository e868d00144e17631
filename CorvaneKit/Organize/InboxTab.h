#pragma once
// The four built-in inbox tabs. The case order is also their display order.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class InboxTab {
public:
    enum Value : std::uint8_t { primary, updates, promotions, paperTrail };

    constexpr InboxTab(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "primary", "updates", "promotions", "paperTrail".
    std::string_view rawValue() const;
    // Exactly one of the four raw values, letter case included; nullopt otherwise.
    static std::optional<InboxTab> fromRawValue(std::string_view text);
    // The four tabs in display order.
    static std::span<const InboxTab> allCases();

    // "Primary", "Updates", "Promotions", "Paper Trail".
    std::string_view title() const;
    // The icon name drawn beside the title.
    std::string_view symbol() const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<InboxTab> {
    static void write(const JsonWriter& out, InboxTab value);
    static JsonResult<InboxTab> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::InboxTab> {
    std::size_t operator()(corvane::InboxTab value) const noexcept {
        return std::hash<std::string_view>{}(value.rawValue());
    }
};
