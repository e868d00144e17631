/*
 * Converts a status case to its word and back, using the enum value as the index into one table.
 */
#include "Protocols/IMAPStatus.h"

namespace corvane {

namespace {
// The order must follow IMAPStatus::Value: no is 1, so kWords[1] must be "NO".
constexpr std::string_view kWords[] = {"OK", "NO", "BAD", "PREAUTH", "BYE"};
}

std::string_view IMAPStatus::rawValue() const { return kWords[value_]; }

std::optional<IMAPStatus> IMAPStatus::fromRawValue(std::string_view text) {
    for (std::uint8_t i = 0; i < 5; ++i) {
        if (kWords[i] == text) return IMAPStatus(static_cast<Value>(i));
    }
    return std::nullopt;
}

}  // namespace corvane
