/*
 * Reads the text of a recurrence rule into a RecurrenceRule, or gives nullopt when the text is not
 * a rule the calendar can use. from() settles the frequency first, then the weekdays, the end and
 * the interval, with the helpers above it reading the single values. Just a missing or unknown
 * frequency and a COUNT below 1 refuse the whole rule; other unreadable values are dropped or
 * replaced by a default.
 */
#include "Calendar/RecurrenceRule.h"

#include <array>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::optional<RecurrenceRule::Frequency> ruleFrequency(std::string_view value) {
    const auto upper = text::uppercased(value);
    if (upper == "DAILY") return RecurrenceRule::Frequency::daily;
    if (upper == "WEEKLY") return RecurrenceRule::Frequency::weekly;
    if (upper == "MONTHLY") return RecurrenceRule::Frequency::monthly;
    if (upper == "YEARLY") return RecurrenceRule::Frequency::yearly;
    return std::nullopt;
}

std::optional<int> ruleWeekday(std::string_view code) {
    static constexpr std::array<std::string_view, 7> codes{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    const auto upper = text::uppercased(code);
    // The position in the list gives the number, so the order must stay Sunday first: "MO" at
    // index 1 becomes 2.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (upper == codes[i]) return int(i) + 1;
    return std::nullopt;
}

// Reads "1MO,-1FR" as day 2 in week 1 and day 6 in week -1. Entries without a known day code are
// skipped, and the rest of the list still counts.
std::vector<RecurrenceRule::Weekday> ruleWeekdays(std::string_view list) {
    std::vector<RecurrenceRule::Weekday> days;
    std::size_t from = 0;
    while (from <= list.size()) {
        const auto comma = list.find(',', from);
        const auto entry = list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        // After the last entry, from moves one past the end and stops the loop. A trailing comma
        // leaves it at the end instead, which gives one more, empty entry for the length test to
        // skip.
        from = comma == std::string_view::npos ? list.size() + 1 : comma + 1;
        if (entry.size() < 2) continue;
        const auto day = ruleWeekday(entry.substr(entry.size() - 2));
        if (!day) continue;
        const auto prefix = entry.substr(0, entry.size() - 2);
        // Week 0 stands for a missing number as well as for one that does not read.
        days.push_back({*day, prefix.empty() ? 0 : text::parseInteger(prefix).value_or(0)});
    }
    return days;
}

std::optional<std::string> keptPart(const std::map<std::string, std::string>& parts, const std::string& name) {
    const auto found = parts.find(name);
    return found == parts.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::from(std::string_view rrule, const icu::TimeZone& zone) {
    const auto parts = ICalendar::ruleParts(rrule);
    const auto freq = parts.find("FREQ");
    if (freq == parts.end()) return std::nullopt;
    const auto frequency = ruleFrequency(freq->second);
    if (!frequency) return std::nullopt;

    RecurrenceRule rule;
    rule.frequency = *frequency;
    if (const auto byDay = parts.find("BYDAY"); byDay != parts.end()) rule.days = ruleWeekdays(byDay->second);
    // An unreadable COUNT leaves the field empty, and UNTIL then gets its turn below.
    if (const auto count = parts.find("COUNT"); count != parts.end()) rule.count = text::parseInteger(count->second);
    // A series that ends before its first occurrence repeats nothing.
    if (rule.count && *rule.count < 1) return std::nullopt;
    if (!rule.count) {
        if (const auto until = parts.find("UNTIL"); until != parts.end()) {
            UErrorCode status = U_ZERO_ERROR;
            // The calendar is there to carry the zone into untilDate(); it takes ownership of the
            // clone, so the caller's zone stays untouched.
            icu::GregorianCalendar calendar(zone.clone(), icu::Locale::getRoot(), status);
            if (U_SUCCESS(status)) rule.until = ICalendar::untilDate(until->second, calendar);
        }
    }
    const auto interval = parts.find("INTERVAL");
    const auto every = interval == parts.end() ? std::optional<std::int64_t>(1) : text::parseInteger(interval->second);
    // Zero, negative and unreadable intervals all become 1, so the stored interval is at least 1.
    rule.interval = every && *every >= 2 ? *every : 1;
    rule.byMonth = keptPart(parts, "BYMONTH");
    rule.byMonthDay = keptPart(parts, "BYMONTHDAY");
    rule.bySetPos = keptPart(parts, "BYSETPOS");
    return rule;
}

}  // namespace corvane
