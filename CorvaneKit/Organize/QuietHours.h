#pragma once
// Daily quiet hours: a span of minutes after local midnight, wrapping past midnight when it ends
// before it starts, and optionally every weekend day as a whole. The end minute is no longer quiet.
#include <cstddef>
#include <functional>
#include <string>

#include <unicode/uversion.h>

#include "Support/Date.h"
#include "Support/Json.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct QuietHours {
    int start = 0;  // minutes after midnight; 0-1439 when built by the constructor
    int end = 0;
    bool allWeekend = false;

    QuietHours() = default;
    // Both counts reduced modulo 1440 into 0-1439, negative ones wrapping upward (-60 is 1380).
    QuietHours(int start, int end, bool allWeekend);

    // Whether `moment` lies in the quiet hours, with hours, minutes and weekend days of `calendar`.
    // Equal start and end make no daily window (the weekend still counts).
    bool contains(Date moment, const icu::Calendar& calendar) const;
    // "22:00–07:00", with ", weekends" when allWeekend is set.
    std::string summary() const;

    friend bool operator==(const QuietHours&, const QuietHours&) = default;
};

// {"start", "end", "allWeekend"}: all three written and all required; the numbers are taken as
// stored, not reduced.
template <>
struct JsonCodec<QuietHours> {
    static void write(const JsonWriter& out, const QuietHours& value);
    static JsonResult<QuietHours> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::QuietHours> {
    std::size_t operator()(const corvane::QuietHours& value) const noexcept;
};
