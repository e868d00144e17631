#pragma once
// The places a go-to shortcut opens.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

class GoToDestination {
public:
    enum Value : std::uint8_t {
        inbox,
        snoozed,
        drafts,
        toReply,
        flagged,
    };

    constexpr GoToDestination(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }        // NOLINT: switch and compare as the case

    // The case name.
    std::string_view rawValue() const;
    // Exactly one of the case names; nullopt otherwise.
    static std::optional<GoToDestination> fromRawValue(std::string_view text);
    // The cases in declaration order.
    static std::span<const GoToDestination> allCases();

private:
    Value value_;
};

}  // namespace corvane
