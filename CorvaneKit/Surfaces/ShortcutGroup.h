#pragma once
// The sections of the keyboard shortcuts, in the cheat sheet's order.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

class ShortcutGroup {
public:
    enum Value : std::uint8_t {
        list,
        reader,
        compose,
    };

    constexpr ShortcutGroup(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }      // NOLINT: switch and compare as the case

    // The case name.
    std::string_view rawValue() const;
    // Exactly one of the case names; nullopt otherwise.
    static std::optional<ShortcutGroup> fromRawValue(std::string_view text);
    // The cases in declaration order.
    static std::span<const ShortcutGroup> allCases();

    // The section heading.
    std::string_view title() const;

private:
    Value value_;
};

}  // namespace corvane
