#pragma once
// How a condition compares a message's texts with its value. The case order is the order of the
// operator menu.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class ConditionField;

class ConditionOperator {
public:
    enum Value : std::uint8_t { contains, doesNotContain, is, isNot, beginsWith, endsWith };

    constexpr ConditionOperator(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }          // NOLINT: switch and compare as the case

    // The case name, which is also the stored text.
    std::string_view rawValue() const;
    // Exactly one of the six raw values, letter case included; nullopt otherwise.
    static std::optional<ConditionOperator> fromRawValue(std::string_view text);
    static std::span<const ConditionOperator> allCases();

    // "contains", "doesn’t contain", "is", "is not", "begins with", "ends with".
    std::string_view title() const;
    // doesNotContain and isNot: they hold where their positive form holds for no text.
    bool isNegated() const { return value_ == doesNotContain || value_ == isNot; }
    // contains for doesNotContain, is for isNot, the operator itself otherwise.
    ConditionOperator positive() const;

    // One text of a message against a condition's value, with this operator taken as positive:
    // both trimmed; sender domains (except beginsWith) lower-cased with the value's leading and
    // trailing "@" and "." removed, everything else compared ignoring case and diacritics. A
    // value that trims to nothing, or a domain value that cleans to nothing, never passes.
    bool test(std::string_view text, std::string_view value, ConditionField field) const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<ConditionOperator> {
    static void write(const JsonWriter& out, ConditionOperator value);
    static JsonResult<ConditionOperator> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ConditionOperator> {
    std::size_t operator()(corvane::ConditionOperator value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
