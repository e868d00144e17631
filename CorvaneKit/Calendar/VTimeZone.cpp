/*
 * Reads the STANDARD and DAYLIGHT children of a zone definition into observances once, in the
 * constructor, and then answers each offset query from that list. A query works out the
 * observances' onsets for the queried year and the year before and takes the latest one not after
 * the local time. Onsets and local time are compared as integer keys built from wall-clock parts,
 * so no UTC instant is involved; ICU serves only to find a month's length and the weekday of its
 * first day.
 */
#include "Calendar/VTimeZone.h"

#include <array>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Calendar/ICalComponent.h"
#include "Calendar/ICalendar.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 7> weekdayCodes{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// 1 (Sunday) to 7, or 0 for an unknown code.
int weekdayNumber(std::string_view code) {
    for (std::size_t i = 0; i < weekdayCodes.size(); ++i)
        if (weekdayCodes[i] == code) return static_cast<int>(i) + 1;
    return 0;
}

// A month number the calendar can carry over without leaving its range; the rule's own
// BYMONTH beyond this gives no onset.
constexpr std::int64_t largestMonthMagnitude = 10000;

// Packs the parts into one number whose order is calendar order: 13, 32, 24 and 60 each exceed the
// largest value of the field they make room for. The keys have gaps between months, so they are
// fit for comparing, not for subtracting. Seconds are left out, so an onset at 02:00:30 already
// counts at 02:00:00.
std::int64_t minuteKey(const ICalendar::Parts& parts, std::int64_t month) {
    return ((((static_cast<std::int64_t>(parts.y) * 13 + month) * 32 + parts.d) * 24 + parts.h) * 60) + parts.mi;
}

}  // namespace

VTimeZone::VTimeZone(const ICalComponent& component) {
    for (const ICalComponent& child : component.components) {
        if (child.name != "STANDARD" && child.name != "DAYLIGHT") continue;
        const ICalProperty* start = child.property("DTSTART");
        const auto parts = start ? ICalendar::Parts::read(start->value) : std::nullopt;
        if (!parts) continue;
        const ICalProperty* offsetTo = child.property("TZOFFSETTO");
        const auto offset = offsetTo ? ICalendar::utcOffset(offsetTo->value) : std::nullopt;
        if (!offset) continue;

        Observance observance{*parts, *offset, std::nullopt, std::nullopt};
        // Without a rule, or with one that lacks a usable BYMONTH or BYDAY, the observance keeps a
        // single onset at its DTSTART.
        if (const ICalProperty* rule = child.property("RRULE")) {
            for (const auto& [written, value] : ICalendar::rulePieces(rule->value)) {
                const std::string key = text::uppercased(written);
                if (key == "BYMONTH") {
                    observance.month = text::parseInteger(value);
                } else if (key == "BYDAY") {
                    const auto items = text::nonEmptyPieces(value, ',');
                    const std::string_view item = items.empty() ? std::string_view() : items.front();
                    // The last two characters are the weekday code and what precedes them is the
                    // ordinal: "-1SU" splits into -1 and Sunday, while a bare "SU" has no ordinal
                    // and counts as the first. An item shorter than two characters is looked up
                    // whole and matches no code.
                    const std::size_t split = item.size() >= 2 ? item.size() - 2 : 0;
                    const int weekday = weekdayNumber(text::uppercased(item.substr(split)));
                    if (weekday == 0) continue;
                    observance.byDay = std::pair{text::parseInteger(item.substr(0, split)).value_or(1), weekday};
                }
            }
        }
        observances.push_back(observance);
    }
}

// In the yearly case the start year is not looked at, so a caller must leave out years before it,
// as offset() does.
std::optional<ICalendar::Parts> VTimeZone::Observance::onset(int year) const {
    if (!isYearly()) {
        if (year < start.y) return std::nullopt;
        return start;
    }
    const std::int64_t monthNumber = *month;
    const auto [ordinal, weekday] = *byDay;
    // The bound on the month also keeps the cast to int32_t below from losing digits.
    if (ordinal == 0 || monthNumber > largestMonthMagnitude || monthNumber < -largestMonthMagnitude) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return std::nullopt;
    calendar.setLenient(true);
    // The constructor fills in the current time; clearing it leaves the date to the three fields
    // set next.
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, year);
    calendar.set(UCAL_MONTH, static_cast<int32_t>(monthNumber - 1));
    calendar.set(UCAL_DATE, 1);
    const int32_t days = calendar.getActualMaximum(UCAL_DATE, status);
    const int32_t firstWeekday = calendar.get(UCAL_DAY_OF_WEEK, status);
    if (U_FAILURE(status)) return std::nullopt;

    // March 2025 begins on a Saturday (7), so for Sunday (1) the first match is 1 + (1 - 7 + 7) %
    // 7 = 2, and (31 - 2) / 7 + 1 gives 5 matches. Ordinal -1 then has index 4, which is day 2 +
    // 28 = 30.
    const int firstMatch = 1 + (weekday - firstWeekday + 7) % 7;
    const std::int64_t matches = firstMatch > days ? 0 : (days - firstMatch) / 7 + 1;
    std::int64_t index = 0;  // zero-based among the matching days
    if (ordinal > 0) {
        if (ordinal > matches) return std::nullopt;
        index = ordinal - 1;
    } else {
        if (ordinal < -matches) return std::nullopt;  // negating the ordinal could overflow
        index = matches + ordinal;
    }
    return ICalendar::Parts{year, static_cast<int>(monthNumber), firstMatch + static_cast<int>(index) * 7, start.h,
                            start.mi, start.s};
}

int VTimeZone::offset(const ICalendar::Parts& local) const {
    if (observances.empty()) return 0;
    const std::int64_t localKey = minuteKey(local, local.mo);
    const Observance* winner = nullptr;
    std::int64_t winnerKey = 0;
    for (const Observance& observance : observances) {
        // Early in a year the onset in force is usually last year's: on 15 January, with onsets in
        // March and October, the previous October wins.
        for (const int year : {local.y - 1, local.y}) {
            const bool counted = year == local.y ? observance.start.y <= local.y : observance.start.y < local.y;
            if (!counted) continue;
            const auto onset = observance.onset(year);
            if (!onset) continue;
            const std::int64_t key = minuteKey(*onset, onset->mo);
            if (key > localKey) continue;
            // On equal keys the observance listed first stays the winner.
            if (!winner || key > winnerKey) {
                winner = &observance;
                winnerKey = key;
            }
        }
    }
    return (winner ? winner : &observances.front())->offsetTo;
}

namespace ICalendar {

std::optional<int> utcOffset(std::string_view written) {
    const std::string_view textValue = text::trimSpacesAndTabs(written);
    if (textValue.empty() || (textValue.front() != '+' && textValue.front() != '-')) return std::nullopt;
    const std::string_view rest = textValue.substr(1);
    if (rest.size() < 4) return std::nullopt;
    const auto hours = text::parseInteger(rest.substr(0, 2));
    const auto minutes = text::parseInteger(rest.substr(2, 2));
    if (!hours || !minutes) return std::nullopt;
    std::int64_t seconds = 0;
    if (rest.size() >= 6) seconds = text::parseInteger(rest.substr(4, 2)).value_or(0);
    const std::int64_t total = *hours * 3600 + *minutes * 60 + seconds;
    // The sign is applied to the whole sum, so minutes and seconds count in the same direction as
    // the hours: "-033015" is -(10800 + 1800 + 15) = -12615.
    return static_cast<int>(textValue.front() == '-' ? -total : total);
}

}  // namespace ICalendar

}  // namespace corvane
