#include "Triage/FollowUpPreset.h"

#include <array>
#include <chrono>

#include <unicode/calendar.h>

#include "Support/WallCalendar.h"

namespace corvane {

namespace {
constexpr std::array<FollowUpPreset, 3> kFollowUpPresetCases{FollowUpPreset::oneDay, FollowUpPreset::threeDays,
                                               FollowUpPreset::oneWeek};
}  // namespace

std::optional<FollowUpPreset> FollowUpPreset::fromRawValue(std::int64_t days) {
    for (const FollowUpPreset preset : kFollowUpPresetCases)
        if (preset.rawValue() == days) return preset;
    return std::nullopt;
}

std::span<const FollowUpPreset> FollowUpPreset::allCases() { return kFollowUpPresetCases; }

std::string_view FollowUpPreset::title() const {
    switch (value_) {
        case oneDay:
            return "1 day";
        case threeDays:
            return "3 days";
        case oneWeek:
            return "1 week";
    }
    return "1 day";
}

Date FollowUpPreset::dueDate(Date from, const icu::Calendar& calendar) const {
    return WallCalendar(calendar).addingDays(from, rawValue()).value_or(from + std::chrono::days(rawValue()));
}

void JsonCodec<FollowUpPreset>::write(const JsonWriter& out, FollowUpPreset value) {
    out.integer(value.rawValue());
}

JsonResult<FollowUpPreset> JsonCodec<FollowUpPreset>::read(const JsonReader& in) {
    const auto days = in.integer();
    if (!days) return std::unexpected(days.error());
    if (auto preset = FollowUpPreset::fromRawValue(*days)) return *preset;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
