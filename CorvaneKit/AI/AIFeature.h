#pragma once
// The AI features whose text leaves the device only with the user's consent.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

class AIFeature {
public:
    enum Value : std::uint8_t { summaries, replyIdeas, rewrite };

    constexpr AIFeature(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    static constexpr std::array<Value, 3> allCases{summaries, replyIdeas, rewrite};

    // The case name, also the identifier in lists and in the stored settings.
    std::string_view rawValue() const;
    static std::optional<AIFeature> fromRawValue(std::string_view text);
    std::string_view title() const;

private:
    Value value_;
};

}  // namespace corvane
