/*
 * Decides whether a moment falls in the daily window or on a quiet weekend day, and formats,
 * stores and hashes that setting. The constructor brings both minutes into one day, while decoding
 * fills the fields directly, so contains() and summary() work with whatever numbers are held.
 */
#include "Organize/QuietHours.h"

#include <fmt/format.h>

#include "Support/HashCombine.h"
#include "Support/WallCalendar.h"

namespace corvane {

namespace {
constexpr int kMinutesPerDay = 1440;

// In C++ the remainder keeps the sign of the dividend, so a day is added before reducing again:
// -60 gives -60, then 1380; 1500 gives 60, then 1500, then 60.
int wrappedMinute(int minutes) { return ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay; }
}  // namespace

QuietHours::QuietHours(int start, int end, bool allWeekend)
    : start(wrappedMinute(start)), end(wrappedMinute(end)), allWeekend(allWeekend) {}

bool QuietHours::contains(Date moment, const icu::Calendar& calendar) const {
    WallCalendar wall(calendar);
    // Tested before the window, so that weekends count even when start equals end.
    if (allWeekend && wall.isWeekend(moment)) return true;
    const auto [hour, minute] = wall.hourMinute(moment);
    const int m = hour * 60 + minute;
    if (start == end) return false;
    if (start < end) return start <= m && m < end;
    // The window runs over midnight. With 1320 to 420, 23:00 (1380) passes the first test and
    // 06:59 (419) the second, while 07:00 (420) fails both.
    return m >= start || m < end;
}

std::string QuietHours::summary() const {
    // Stored numbers are not reduced, so the division is whatever they hold, as written.
    std::string text =
        fmt::format("{:02d}:{:02d}\u2013{:02d}:{:02d}", start / 60, start % 60, end / 60, end % 60);
    if (allWeekend) text += ", weekends";
    return text;
}

void JsonCodec<QuietHours>::write(const JsonWriter& out, const QuietHours& value) {
    out.object().set("start", value.start).set("end", value.end).set("allWeekend", value.allWeekend);
}

JsonResult<QuietHours> JsonCodec<QuietHours>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    QuietHours value;
    object.required("start", value.start).required("end", value.end).required("allWeekend", value.allWeekend);
    return object.result(value);
}

}  // namespace corvane

std::size_t std::hash<corvane::QuietHours>::operator()(const corvane::QuietHours& value) const noexcept {
    std::size_t seed = std::hash<int>{}(value.start);
    corvane::hashCombine(seed, std::hash<int>{}(value.end));
    corvane::hashCombine(seed, std::hash<bool>{}(value.allWeekend));
    return seed;
}
