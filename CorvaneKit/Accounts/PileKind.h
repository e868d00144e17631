#pragma once
// The two piles a message can be put in. The case order is the order the piles are listed in.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class PileKind {
public:
    enum Value : std::uint8_t { replyLater, setAside };

    constexpr PileKind(Value value) : value_(value) {}   // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "replyLater", "setAside".
    std::string_view rawValue() const;
    // Exactly one of the two raw values; nullopt otherwise.
    static std::optional<PileKind> fromRawValue(std::string_view text);
    static std::span<const PileKind> allCases();

    // "Reply Later", "Set Aside".
    std::string_view title() const;
    // The icon name shown with the pile.
    std::string_view symbol() const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<PileKind> {
    static void write(const JsonWriter& out, PileKind value);
    static JsonResult<PileKind> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::PileKind> {
    std::size_t operator()(corvane::PileKind value) const noexcept {
        return std::hash<std::string_view>{}(value.rawValue());
    }
};
