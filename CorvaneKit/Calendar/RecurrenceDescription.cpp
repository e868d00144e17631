/*
 * Puts a recurrence rule into words for display, without working out any occurrence.
 * recurrenceDescription() splits the rule into a map and builds its sentence from left to right:
 * frequency and interval, then weekdays, then the end. weekdayPhrase() and listPhrase() supply the
 * weekday wording, and untilText() the closing date. Parts that cannot be read are mostly passed
 * over, but without a known frequency the answer is just "Repeats".
 */
#include "Calendar/RecurrenceDescription.h"

#include <memory>
#include <optional>
#include <set>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Support/Text.h"

namespace corvane::ICalendar {

namespace {

const std::map<std::string, std::string, std::less<>>& dayNameTable() {
    static const std::map<std::string, std::string, std::less<>> names{
        {"SU", "Sunday"},   {"MO", "Monday"}, {"TU", "Tuesday"},  {"WE", "Wednesday"},
        {"TH", "Thursday"}, {"FR", "Friday"}, {"SA", "Saturday"},
    };
    return names;
}

std::string ordinalWord(std::int64_t number) {
    switch (number) {
    case 1: return "first";
    case 2: return "second";
    case 3: return "third";
    case 4: return "fourth";
    case 5: return "fifth";
    case -1: return "last";
    default: return std::to_string(number) + "th";
    }
}

// The rule's pieces with their keys upper-cased, nothing trimmed.
std::map<std::string, std::string, std::less<>> rawParts(std::string_view rule) {
    std::map<std::string, std::string, std::less<>> parts;
    // If a key occurs twice, the later value replaces the earlier one.
    for (const auto& [key, value] : rulePieces(rule)) parts[text::uppercased(key)] = std::string(value);
    return parts;
}

// "31 Dec 2025": the UNTIL value's own date, in English month abbreviations.
std::optional<std::string> untilText(std::string_view value, const icu::Calendar& calendar) {
    const auto parts = Parts::read(value);
    if (!parts) return std::nullopt;
    // One zone serves both to build the midnight and to format it, so the printed day is the
    // written day. UNTIL=20251231T235959Z reads "31 Dec 2025" even for a viewer in Tokyo, where
    // that instant already falls on 1 January.
    std::unique_ptr<icu::TimeZone> zone(text::uppercased(value).ends_with('Z') ? icu::TimeZone::getGMT()->clone()
                                                                       : calendar.getTimeZone().clone());
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(zone->clone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // Parts::read accepts day 31 in any month, so a lenient calendar is needed: 31 February 2025
    // rolls over to 3 March and does not fail.
    gregorian.setLenient(true);
    // A new calendar starts at the current time. Clearing it removes today's time of day, so that
    // setting year, month and day gives midnight.
    gregorian.clear();
    gregorian.set(UCAL_EXTENDED_YEAR, parts->y);
    gregorian.set(UCAL_MONTH, parts->mo - 1);
    gregorian.set(UCAL_DATE, parts->d);
    const UDate midnight = gregorian.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;

    icu::SimpleDateFormat format(icu::UnicodeString("d MMM yyyy"), icu::Locale("en_GB"), status);
    if (U_FAILURE(status)) return std::nullopt;
    // The formatter takes ownership of the zone, hence release(); the calendar above was given its
    // own clone.
    format.adoptTimeZone(zone.release());
    icu::UnicodeString formatted;
    format.format(midnight, formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

}  // namespace

std::string weekdayPhrase(std::string_view item, const std::map<std::string, std::string, std::less<>>& dayNames) {
    // The last two characters are the day code and whatever stands before them is the number:
    // "2TU" splits into "2" and "TU" and gives "the second Tuesday". An item shorter than two
    // characters is taken whole as the code.
    const std::size_t split = item.size() >= 2 ? item.size() - 2 : 0;
    const std::string code = text::uppercased(item.substr(split));
    const auto found = dayNames.find(code);
    const std::string name = found == dayNames.end() ? code : found->second;
    const auto number = text::parseInteger(item.substr(0, split));
    // Without a readable number the bare day name is the answer, as for a plain "MO".
    if (!number) return name;
    return "the " + ordinalWord(*number) + " " + name;
}

std::string listPhrase(const std::vector<std::string>& phrases) {
    if (phrases.empty()) return {};
    if (phrases.size() == 1) return phrases.front();
    std::string out;
    for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
        if (i) out += ", ";
        out += phrases[i];
    }
    return out + " and " + phrases.back();
}

std::string recurrenceDescription(std::string_view rule, const icu::Calendar& calendar) {
    const auto parts = rawParts(rule);
    auto part = [&](std::string_view key) -> const std::string* {
        const auto found = parts.find(key);
        return found == parts.end() ? nullptr : &found->second;
    };

    const std::string* intervalText = part("INTERVAL");
    // A missing or unreadable INTERVAL counts as 1. Zero and negative values pass through here,
    // but the "> 1" test below words them like 1 too.
    const std::int64_t interval = text::parseInteger(intervalText ? *intervalText : "1").value_or(1);

    static const std::map<std::string, std::string, std::less<>> units{
        {"DAILY", "day"}, {"WEEKLY", "week"}, {"MONTHLY", "month"}, {"YEARLY", "year"}};
    const std::string* frequencyText = part("FREQ");
    const std::string frequency = frequencyText ? text::uppercased(*frequencyText) : std::string();
    const auto unit = units.find(frequency);
    // The unit table doubles as the list of accepted frequencies, so an HOURLY rule stops here.
    if (unit == units.end()) return "Repeats";

    std::string sentence = "Every ";
    sentence += interval > 1 ? std::to_string(interval) + " " + unit->second + "s" : unit->second;

    if (const std::string* byDay = part("BYDAY")) {
        std::vector<std::string> words;
        for (const std::string_view item : text::nonEmptyPieces(*byDay, ','))
            words.push_back(weekdayPhrase(item, dayNameTable()));
        static const std::set<std::string> workingWeek{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
        // Sets are compared, so neither the order of the days nor repeats matter: "FR,MO,TU,WE,TH"
        // in a weekly rule gives "Every weekday". A numbered day such as "1MO" becomes "the first
        // Monday" and prevents the match, and so does an interval of 2, because the short phrase
        // would hide it.
        if ((frequency == "DAILY" || frequency == "WEEKLY") && interval <= 1 &&
            std::set<std::string>(words.begin(), words.end()) == workingWeek) {
            sentence = "Every weekday";
        } else {
            sentence += " on " + listPhrase(words);
        }
    }

    if (const std::string* count = part("COUNT")) {
        // A readable COUNT ends the sentence here and UNTIL is not looked at, the same precedence
        // as in RecurrenceRule::from(). An unreadable COUNT falls through to UNTIL.
        if (const auto number = text::parseInteger(*count)) return sentence + ", " + std::to_string(*number) + " times";
    }
    if (const std::string* until = part("UNTIL")) {
        // An UNTIL that does not read leaves the sentence without an end date.
        if (const auto date = untilText(*until, calendar)) sentence += ", until " + *date;
    }
    return sentence;
}

}  // namespace corvane::ICalendar
