#pragma once
// The kinds of unified folder the sidebar offers besides the unified inbox: one list per kind of
// special mailbox across the shown accounts. The case order is also the favourites' default order.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Accounts/SpecialUse.h"
#include "Support/Json.h"

namespace corvane {

class UnifiedFolder {
public:
    enum Value : std::uint8_t { flagged, snoozed, drafts, sent, archive, allMail, junk, trash };

    constexpr UnifiedFolder(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }      // NOLINT: switch and compare as the case

    // The case name ("allMail"), which is also the kind's id.
    std::string_view rawValue() const;
    // Exactly one of the eight raw values, letter case included; nullopt otherwise.
    static std::optional<UnifiedFolder> fromRawValue(std::string_view text);
    static std::span<const UnifiedFolder> allCases();

    // The mailbox role it stands for; snoozed has none.
    std::optional<SpecialUse> specialUse() const;
    // "Flagged", "Snoozed", "Drafts", "Sent", "Archive", "All Mail", "Junk", "Trash".
    std::string_view title() const;
    std::string_view symbol() const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<UnifiedFolder> {
    static void write(const JsonWriter& out, UnifiedFolder value);
    static JsonResult<UnifiedFolder> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::UnifiedFolder> {
    std::size_t operator()(corvane::UnifiedFolder value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
