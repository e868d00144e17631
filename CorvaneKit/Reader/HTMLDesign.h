#pragma once
// The layout class of an HTML message: written like a letter, or laid out by its sender.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its text; compares and switches as the case.
class HTMLDesign {
public:
    enum Value : std::uint8_t { simple, designed };

    constexpr HTMLDesign(Value value = simple) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }           // NOLINT: switch and compare as the case

    // "simple" or "designed".
    std::string_view rawValue() const;
    // Exactly one of the two words; nothing otherwise.
    static std::optional<HTMLDesign> fromRawValue(std::string_view text);

private:
    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::HTMLDesign> {
    std::size_t operator()(corvane::HTMLDesign design) const noexcept {
        return std::hash<std::string_view>{}(design.rawValue());
    }
};
