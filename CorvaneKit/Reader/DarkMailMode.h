#pragma once
// How mail is shown when the reader is dark: simple mail adapted to the page, or every message
// on a light or on a dark page. Stored under the defaults key "readerDarkMailMode".
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class DarkMailMode {
public:
    enum Value : std::uint8_t { adapt, alwaysLight, alwaysDark };

    constexpr DarkMailMode(Value value = adapt) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }            // NOLINT: switch and compare as the case

    // The defaults key, and the mode when it is missing.
    static constexpr std::string_view defaultsKey = "readerDarkMailMode";

    // "adapt", "alwaysLight" or "alwaysDark"; also the mode's id.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Exactly one of the three raw values; nothing otherwise.
    static std::optional<DarkMailMode> fromRawValue(std::string_view text);
    // adapt, alwaysLight, alwaysDark.
    static std::span<const DarkMailMode> allCases();
    // The picker label: "Adapt Simple Mail", "Always Light", "Always Dark".
    std::string_view title() const;

private:
    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::DarkMailMode> {
    std::size_t operator()(corvane::DarkMailMode mode) const noexcept {
        return std::hash<std::string_view>{}(mode.rawValue());
    }
};
