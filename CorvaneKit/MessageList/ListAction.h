#pragma once
// The single-key actions of the message list, with the title and the key shown for each.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class ListAction {
public:
    enum Value : std::uint8_t { moveToFolder, junk, pin, mute, extendDown, extendUp };

    constexpr ListAction(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }   // NOLINT: switch and compare as the case

    // The case name.
    std::string_view rawValue() const;
    // Exactly one of the six case names; nullopt otherwise.
    static std::optional<ListAction> fromRawValue(std::string_view text);
    // The six cases in declaration order.
    static std::span<const ListAction> allCases();

    std::string_view title() const;
    // The key shown for the action, "⇧" standing for Shift.
    std::string_view keyLabel() const;

private:
    Value value_;
};

}  // namespace corvane
