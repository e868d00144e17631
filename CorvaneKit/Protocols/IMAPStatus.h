#pragma once
// The status word of an IMAP completion or untagged status response.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its text; compares and switches as the case.
class IMAPStatus {
public:
    enum Value : std::uint8_t { ok, no, bad, preauth, bye };

    constexpr IMAPStatus(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }   // NOLINT: switch and compare as the case

    // "OK", "NO", "BAD", "PREAUTH" or "BYE".
    std::string_view rawValue() const;
    // Exactly one of the five words in upper case; nothing otherwise.
    static std::optional<IMAPStatus> fromRawValue(std::string_view text);

private:
    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::IMAPStatus> {
    std::size_t operator()(corvane::IMAPStatus value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
