/*
 * Maps the four size classes to and from their stored names, menu labels and CSS font sizes.
 * Lookup by name and the list of cases share one array, and the JSON codec goes through the stored
 * names. Reading CSS tries a number with a unit first, then the keywords, and ends at normal.
 */
#include "Compose/RichTextSize.h"

#include <array>
#include <charconv>
#include <string>

#include "Support/Text.h"

namespace corvane {

namespace {

// A case missing from this array cannot be read back from its name. Static storage keeps the span
// from allCases() valid.
constexpr std::array<RichTextSize, 4> kRichTextSizeCases{RichTextSize::small, RichTextSize::normal, RichTextSize::large,
                                             RichTextSize::huge};

// The whole text as a plain decimal number (digits with at most one full stop, an optional sign).
std::optional<double> decimalNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    bool sawDigit = false, sawPoint = false;
    // This scan turns away forms such as "1e3", "inf" and "nan", which std::from_chars would
    // accept.
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) return std::nullopt;
    double value = 0;
    // std::from_chars takes a leading minus but not a plus, so the plus is cut off.
    const std::string copy(text.front() == '+' ? text.substr(1) : text);
    const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (error != std::errc() || end != copy.data() + copy.size()) return std::nullopt;
    return value;
}

// Bounds for one unit; a number at or above `large` is huge.
struct UnitSteps {
    std::string_view unit;
    double small, normal, large;  // upper bounds (exclusive) of the first three classes
};

// The sizes that cssFontSize() returns must fall into their own class here: 0.85 is below 0.95,
// 1.3 lies between 1.15 and 1.5, and 1.7 is above 1.5.
constexpr std::array<UnitSteps, 3> kUnits{
    {{"em", 0.95, 1.15, 1.5}, {"px", 12, 16, 21}, {"pt", 9.5, 12.5, 16}}};

}  // namespace

std::string_view RichTextSize::rawValue() const {
    switch (value_) {
        case small:
            return "small";
        case normal:
            return "normal";
        case large:
            return "large";
        case huge:
            return "huge";
    }
    return "normal";
}

// The match is exact, including case: "Small" is the label and is not found.
std::optional<RichTextSize> RichTextSize::fromRawValue(std::string_view text) {
    for (const RichTextSize size : kRichTextSizeCases)
        if (size.rawValue() == text) return size;
    return std::nullopt;
}

std::span<const RichTextSize> RichTextSize::allCases() { return kRichTextSizeCases; }

std::string_view RichTextSize::label() const {
    switch (value_) {
        case small:
            return "Small";
        case normal:
            return "Normal";
        case large:
            return "Large";
        case huge:
            return "Huge";
    }
    return "Normal";
}

// Normal has no value, so a caller can tell that there is no font size to write.
std::optional<std::string_view> RichTextSize::cssFontSize() const {
    switch (value_) {
        case small:
            return "0.85em";
        case normal:
            return std::nullopt;
        case large:
            return "1.3em";
        case huge:
            return "1.7em";
    }
    return std::nullopt;
}

RichTextSize RichTextSize::fromCSSFontSize(std::string_view value) {
    const std::string css = text::lowercased(text::trimWhitespace(value));
    // A view into `css`, which must outlive it.
    const std::string_view v = css;
    for (const UnitSteps& steps : kUnits) {
        if (!v.ends_with(steps.unit)) continue;
        const auto number = decimalNumber(v.substr(0, v.size() - steps.unit.size()));
        // Text that merely ends like a unit goes on to the keywords.
        if (!number) continue;
        // The bounds are exclusive: "11px" is small, while "12px" is not below 12 and becomes
        // normal. Negative numbers come out as small.
        if (*number < steps.small) return small;
        if (*number < steps.normal) return normal;
        if (*number < steps.large) return large;
        return huge;
    }
    if (v == "x-small" || v == "xx-small" || v == "small" || v == "smaller") return small;
    if (v == "large" || v == "larger") return large;
    if (v == "x-large" || v == "xx-large" || v == "xxx-large") return huge;
    return normal;
}

void JsonCodec<RichTextSize>::write(const JsonWriter& out, RichTextSize value) {
    out.string(value.rawValue());
}

JsonResult<RichTextSize> JsonCodec<RichTextSize>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto size = RichTextSize::fromRawValue(*text)) return *size;
    // Unlike the CSS reader, an unknown name is an error here and does not become normal.
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
