#include "Triage/FollowUpPreset.h"

#include <array>
#include <chrono>

#include <unicode/calendar.h>

#include "Support/IcuInstant.h"
#include "Support/WorkingCalendar.h"

namespace corvane {

namespace {
constexpr std::array<FollowUpPreset, 3> kCases{FollowUpPreset::oneDay, FollowUpPreset::threeDays,
                                               FollowUpPreset::oneWeek};
}  // namespace

std::optional<FollowUpPreset> FollowUpPreset::fromRawValue(std::int64_t days) {
    for (const FollowUpPreset preset : kCases)
        if (preset.rawValue() == days) return preset;
    return std::nullopt;
}

std::span<const FollowUpPreset> FollowUpPreset::allCases() { return kCases; }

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
    const Date plain = from + std::chrono::days(rawValue());
    const auto copy = workingCalendar(calendar);
    if (!copy) return plain;
    const IcuInstant start = IcuInstant::from(from);
    UErrorCode status = U_ZERO_ERROR;
    copy->setTime(start.millis, status);
    copy->add(UCAL_DATE, rawValue(), status);
    const UDate millis = copy->getTime(status);
    if (U_FAILURE(status)) return plain;
    const auto due = IcuInstant::dateFromWholeMillis(millis);
    if (!due) return plain;
    return *due + start.rest;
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
