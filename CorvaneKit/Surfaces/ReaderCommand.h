#pragma once
// The reader's own commands that a shortcut can give.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

class ReaderCommand {
public:
    enum Value : std::uint8_t {
        toggleQuoted,
        toggleMessage,
        expandAll,
        collapseAll,
    };

    constexpr ReaderCommand(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }      // NOLINT: switch and compare as the case

    // The case name.
    std::string_view rawValue() const;
    // Exactly one of the case names; nullopt otherwise.
    static std::optional<ReaderCommand> fromRawValue(std::string_view text);
    // The cases in declaration order.
    static std::span<const ReaderCommand> allCases();

private:
    Value value_;
};

}  // namespace corvane
