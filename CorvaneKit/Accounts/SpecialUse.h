#pragma once
// The role of a special-use mailbox. The case order is also the display order of the roles.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its text; compares and switches as the case.
class SpecialUse {
public:
    enum Value : std::uint8_t { inbox, drafts, sent, archive, all, flagged, junk, trash };

    constexpr SpecialUse(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "inbox", "drafts", ...: the case name.
    std::string_view rawValue() const;
    // Exactly one of the eight names, letter case included; nullopt otherwise.
    static std::optional<SpecialUse> fromRawValue(std::string_view text);
    // The eight roles in display order.
    static std::span<const SpecialUse> allCases();

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<SpecialUse> {
    static void write(const JsonWriter& out, SpecialUse value);
    static JsonResult<SpecialUse> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SpecialUse> {
    std::size_t operator()(corvane::SpecialUse value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
