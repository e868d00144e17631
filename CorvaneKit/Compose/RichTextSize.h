#pragma once
// The size class of a run of rich text: four steps, each with its menu label and the CSS
// font-size the HTML writer uses for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class RichTextSize {
public:
    enum Value : std::uint8_t { small, normal, large, huge };

    constexpr RichTextSize(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // "small", "normal", "large", "huge".
    std::string_view rawValue() const;
    static std::optional<RichTextSize> fromRawValue(std::string_view text);
    // The four sizes in menu order.
    static std::span<const RichTextSize> allCases();
    // "Small", "Normal", "Large", "Huge".
    std::string_view label() const;
    // "0.85em", none, "1.3em", "1.7em".
    std::optional<std::string_view> cssFontSize() const;

    // The size class nearest to a CSS font-size value (em, px and pt numbers and the size
    // keywords); anything it does not understand is normal.
    static RichTextSize fromCSSFontSize(std::string_view value);

private:
    Value value_;
};

template <>
struct JsonCodec<RichTextSize> {
    static void write(const JsonWriter& out, RichTextSize value);
    static JsonResult<RichTextSize> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RichTextSize> {
    std::size_t operator()(corvane::RichTextSize value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
