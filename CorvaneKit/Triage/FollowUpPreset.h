#pragma once
// The reminder choices offered when a follow-up is asked for, as a number of days.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <unicode/uversion.h>

#include "Support/Date.h"
#include "Support/Json.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class FollowUpPreset {
public:
    enum Value : std::uint8_t { oneDay = 1, threeDays = 3, oneWeek = 7 };

    constexpr FollowUpPreset(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }       // NOLINT: switch and compare as the case

    // The number of days.
    int rawValue() const { return value_; }
    // 1, 3 or 7; nullopt for any other number.
    static std::optional<FollowUpPreset> fromRawValue(std::int64_t days);
    static std::span<const FollowUpPreset> allCases();

    // "1 day", "3 days", "1 week".
    std::string_view title() const;
    // `from` plus the days as calendar days of `calendar` (the wall time kept across a clock
    // change); plain multiples of 86400 s when the calendar cannot compute it.
    Date dueDate(Date from, const icu::Calendar& calendar) const;

private:
    Value value_;
};

// The number of days; any other number fails.
template <>
struct JsonCodec<FollowUpPreset> {
    static void write(const JsonWriter& out, FollowUpPreset value);
    static JsonResult<FollowUpPreset> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::FollowUpPreset> {
    std::size_t operator()(corvane::FollowUpPreset value) const noexcept {
        return std::hash<int>{}(value.rawValue());
    }
};
