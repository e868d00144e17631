#pragma once
// The four appearances an account colour is drawn in.
#include <cstdint>
#include <span>

namespace corvane {

// A small class around the case; compares and switches as the case.
class InkAppearance {
public:
    enum Value : std::uint8_t { light, dark, lightContrast, darkContrast };

    constexpr InkAppearance(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // dark and darkContrast.
    constexpr bool isDark() const { return value_ == dark || value_ == darkContrast; }
    // The four cases in declaration order.
    static std::span<const InkAppearance> allCases();

private:
    Value value_;
};

}  // namespace corvane
