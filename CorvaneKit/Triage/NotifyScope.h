#pragma once
// Which new mail may be announced at all, for every account at once. The case order is also the
// order of the list shown to the user.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

class NotifyScope {
public:
    enum Value : std::uint8_t { all, primary, vips, none };

    constexpr NotifyScope(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case

    // The stored text: "all", "primary", "vips", "none".
    std::string_view rawValue() const;
    // Exactly one of the four stored texts; nullopt otherwise.
    static std::optional<NotifyScope> fromRawValue(std::string_view text);
    static std::span<const NotifyScope> allCases();

    // "All New Mail", "Primary Only", "VIPs Only", "None".
    std::string_view title() const;

private:
    Value value_;
};

}  // namespace corvane
