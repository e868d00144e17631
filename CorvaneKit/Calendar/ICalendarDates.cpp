/*
 * Converts between calendar date text and instants, and reads durations and time zone names.
 * Parts::read takes the text apart into fields, resolve and untilDate choose the zone those fields
 * belong to, and instant turns both into a UTC time. A TZID goes through cleanTZID and
 * timeZoneForTZID before the zones defined in the calendar are tried. For output, dateValue and
 * utcDateTime share one date formatter. ICU does the zone arithmetic, and its failures mostly
 * surface as nullopt.
 */
#include "Calendar/ICalendarDates.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include "Calendar/ICalProperty.h"
#include "Calendar/VTimeZone.h"
#include "Support/IcuInstant.h"
#include "Support/Text.h"

namespace corvane::ICalendar {

namespace {

// The upper bound keeps the cast to int from overflowing.
std::optional<int> integer(std::string_view piece) {
    const auto value = text::parseDigits(piece);
    if (!value || *value > INT32_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

// Only the flag matters here; the canonical name is discarded. ICU reports false for custom IDs
// such as "GMT+02:00", even though it can build a zone from them.
bool isSystemZone(std::string_view id) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString canonical;
    UBool isSystemID = false;
    icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size()))),
                                  canonical, isSystemID, status);
    return U_SUCCESS(status) && isSystemID;
}

// The caller owns the zone. ICU returns its unknown zone, which behaves like GMT, for an ID it
// cannot read, so check the ID with isSystemZone first where that matters. Custom IDs from
// fixedOffsetZone work here too.
std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view id) {
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
}

// The instant of wall-clock fields in the zone, fields out of range carried over. A skipped
// wall time (the spring gap) takes the offset from before the gap and a repeated one its first
// occurrence, as RFC 5545 (3.3.5) reads them. The calendar is Gregorian back to the year 0, as
// iCalendar's dates are and as the reply writes them, not Julian before 1582. nullopt for an
// instant whose UTC date-time has no four-digit year: a reply could not write it.
std::optional<Date> instant(const Parts& parts, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it is given, so it gets a clone and the caller
    // keeps its own.
    icu::GregorianCalendar calendar(zone.clone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return std::nullopt;
    calendar.setGregorianChange(std::numeric_limits<UDate>::lowest(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // Parts::read lets through days up to 31 in any month and hours up to 99. Lenient mode carries
    // them over: 31 February in a common year becomes 3 March, and 25:00 becomes 01:00 the next
    // day.
    calendar.setLenient(true);
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // When clocks jump from 02:00 to 03:00, a wall time of 02:30 becomes 03:30.
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    // A new calendar holds the current time; without clearing it, the present milliseconds would
    // stay in the result.
    calendar.clear();
    // The extended year counts straight through 0, so no era has to be set.
    calendar.set(UCAL_EXTENDED_YEAR, parts.y);
    // ICU counts months from 0.
    calendar.set(UCAL_MONTH, parts.mo - 1);
    calendar.set(UCAL_DATE, parts.d);
    calendar.set(UCAL_HOUR_OF_DAY, parts.h);
    calendar.set(UCAL_MINUTE, parts.mi);
    calendar.set(UCAL_SECOND, parts.s);
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto date = IcuInstant::dateFromWholeMillis(millis);
    if (!date || !writable(*date)) return std::nullopt;
    return date;
}

// Returns an owned copy, because the calendar keeps its zone.
std::unique_ptr<icu::TimeZone> zoneOf(const icu::Calendar& calendar) {
    return std::unique_ptr<icu::TimeZone>(calendar.getTimeZone().clone());
}

// True for empty text, so callers check the length themselves.
bool isAllDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// The range is half open: from the start of year 0 up to, but not including, the start of year
// 10000.
bool writable(Date date) {
    using namespace std::chrono;
    static constexpr Date first{sys_days(year(0) / January / 1)};
    static constexpr Date pastLast{sys_days(year(10000) / January / 1)};
    return date >= first && date < pastLast;
}

// Reads the fields by position, so "20240315T093000Z" gives 2024, 3, 15, 9, 30, 0. The "Z" is
// dropped without a trace; callers that care about UTC must look at the original text.
std::optional<Parts> Parts::read(std::string_view written) {
    std::string digits;  // the text upper-cased, every "Z" removed
    for (const char c : text::uppercased(written))
        if (c != 'Z') digits += c;
    if (digits.size() < 8) return std::nullopt;
    const auto y = integer(std::string_view(digits).substr(0, 4));
    const auto mo = integer(std::string_view(digits).substr(4, 2));
    const auto d = integer(std::string_view(digits).substr(6, 2));
    if (!y || !mo || !d || *mo < 1 || *mo > 12 || *d < 1 || *d > 31) return std::nullopt;
    Parts parts{*y, *mo, *d, 0, 0, 0};
    // Eight date digits, "T" and six time digits make 15 characters. A shorter time, or one that
    // does not read as numbers, leaves midnight, and anything after the 15th character is ignored.
    if (digits.size() >= 15 && digits[8] == 'T') {
        const auto h = integer(std::string_view(digits).substr(9, 2));
        const auto mi = integer(std::string_view(digits).substr(11, 2));
        const auto s = integer(std::string_view(digits).substr(13, 2));
        if (h && mi && s) {
            parts.h = *h;
            parts.mi = *mi;
            parts.s = *s;
        }
    }
    return parts;
}

// Tries the zones in a fixed order: an all-day value uses the calendar's zone, a trailing "Z"
// means UTC even beside a TZID, then comes the TZID, and last the calendar's zone again. The third
// member of the result names a zone only when the TZID led to one.
std::optional<Resolved> resolve(const ICalProperty& property, const ZoneDefinitions& zones,
                                const icu::Calendar& calendar) {
    const std::string_view value = text::trimWhitespace(property.value);
    const std::string* valueType = property.param("VALUE");
    // Eight bare digits count as all-day even without VALUE=DATE.
    const bool allDay = (valueType && text::uppercased(*valueType) == "DATE") || (value.size() == 8 && isAllDigits(value));
    const auto parts = Parts::read(value);
    if (!parts) return std::nullopt;

    if (allDay) {
        Parts day = *parts;
        // VALUE=DATE may stand beside a value that carries a time; the day must still start at
        // midnight.
        day.h = day.mi = day.s = 0;
        const auto date = instant(day, *zoneOf(calendar));
        if (!date) return std::nullopt;
        return Resolved{*date, true, std::nullopt};
    }

    if (text::uppercased(value).ends_with('Z')) {
        // ICU owns the GMT zone it returns, so it is passed on without being wrapped or deleted.
        const auto date = instant(*parts, *icu::TimeZone::getGMT());
        if (!date) return std::nullopt;
        return Resolved{*date, false, std::nullopt};
    }

    if (const std::string* tzid = property.param("TZID")) {
        // A zone ICU knows wins over a definition in the calendar with the same TZID.
        if (const auto system = timeZoneForTZID(*tzid)) {
            const auto date = instant(*parts, *zoneNamed(*system));
            if (!date) return std::nullopt;
            return Resolved{*date, false, system};
        }
        const VTimeZone* defined = nullptr;
        if (const auto exact = zones.find(*tzid); exact != zones.end()) {
            defined = &exact->second;
        } else {
            // The exact key failed, so both sides are compared cleaned, which lets a quoted or
            // prefixed TZID find its definition. If several keys clean to the same text, the first
            // in the order of zones is used.
            const std::string cleaned = cleanTZID(*tzid);
            for (const auto& [key, zone] : zones) {
                if (cleanTZID(key) == cleaned) {
                    defined = &zone;
                    break;
                }
            }
        }
        if (defined) {
            const int offset = defined->offset(*parts);
            // Reads the wall time as if it were UTC, then subtracts the offset: 09:00 with an
            // offset of 7200 seconds gives 07:00 UTC.
            const auto asUTC = instant(*parts, *icu::TimeZone::getGMT());
            if (!asUTC) return std::nullopt;
            // An offset reads at most about four days (two-digit hours and minutes), far inside
            // what Date holds, but it can move the instant past the first or last writable year.
            const Date date = *asUTC - std::chrono::seconds(offset);
            if (!writable(date)) return std::nullopt;
            // The name is absent for an offset beyond 18 hours; the instant itself is still
            // returned.
            return Resolved{date, false, fixedOffsetZone(offset)};
        }
    }

    // Reached without a TZID, or with one that neither ICU nor the calendar's definitions know.
    const auto date = instant(*parts, *zoneOf(calendar));
    if (!date) return std::nullopt;
    return Resolved{*date, false, std::nullopt};
}

// Returns seconds, negative after a leading "-". "P1DT2H30M" gives 86400 + 7200 + 1800 = 95400,
// and "-PT15M" gives -900.
std::optional<double> duration(std::string_view written) {
    const std::string text = text::uppercased(text::trimWhitespace(written));
    // A view into text, which must stay unchanged while rest is in use.
    std::string_view rest = text;
    double sign = 1;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        if (rest.front() == '-') sign = -1;
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() != 'P') return std::nullopt;
    rest.remove_prefix(1);

    std::string number;
    bool inTime = false;
    double total = 0;
    for (std::size_t pos = 0; pos < rest.size();) {
        const std::size_t start = pos;
        const char32_t scalar = text::nextScalar(rest, pos);
        // Collects every character with a numeric value, including non-ASCII digits; the check at
        // the designator then refuses those. Latin letters have no numeric value in ICU, so
        // designators get past this test.
        if (u_getNumericValue(static_cast<UChar32>(scalar)) != U_NO_NUMERIC_VALUE) {
            number.append(rest.substr(start, pos - start));
            continue;
        }
        if (scalar == 'T') {
            inTime = true;
            continue;
        }
        // A designator: only plain decimal digits read as its number.
        if (number.empty() || !isAllDigits(number)) return std::nullopt;
        // Zero marks a designator that is unknown or stands on the wrong side of "T". "P1M" would
        // mean months, which have no fixed length, and is refused; "PT1M" is 60 seconds.
        double factor = 0;
        switch (scalar) {
        case 'W': factor = 604800; break;
        case 'D': factor = 86400; break;
        case 'H': factor = inTime ? 3600 : 0; break;
        case 'M': factor = inTime ? 60 : 0; break;
        case 'S': factor = inTime ? 1 : 0; break;
        default: break;
        }
        if (factor == 0) return std::nullopt;
        // number holds only ASCII digits here, so strtod reads all of it, and a long run cannot
        // overflow an integer.
        total += std::strtod(number.c_str(), nullptr) * factor;
        number.clear();
    }
    return sign * total;
}

// Strips quotes and spaces, then reduces a TZID with a leading "/" to its zone name:
// "/vendor/Europe/Berlin" becomes "Europe/Berlin". In "/vendor/UTC" the last two pieces are no
// system zone, so just "UTC" is left.
std::string cleanTZID(std::string_view tzid) {
    const std::size_t first = tzid.find_first_not_of("\" ");
    if (first == std::string_view::npos) return {};
    const std::string_view trimmed = tzid.substr(first, tzid.find_last_not_of("\" ") - first + 1);
    if (!trimmed.starts_with('/')) return std::string(trimmed);
    const auto pieces = text::nonEmptyPieces(trimmed, '/');
    if (pieces.size() < 2) return std::string(trimmed);
    std::string lastTwo = std::string(pieces[pieces.size() - 2]) + "/" + std::string(pieces.back());
    if (isSystemZone(lastTwo)) return lastTwo;
    return std::string(pieces.back());
}

std::optional<std::string> timeZoneForTZID(std::string_view tzid) {
    const std::string cleaned = cleanTZID(tzid);
    // ICU also knows short IDs such as "EST". Without a slash only UTC and GMT are accepted
    // directly; other names have to be in the table below.
    if ((cleaned.find('/') != std::string::npos || cleaned == "UTC" || cleaned == "GMT") && isSystemZone(cleaned))
        return cleaned;
    const auto& names = windowsZoneNames();
    // Table keys are lower case, so the name is lowered for the search. The zone found is checked
    // as well, since ICU's zone data decides whether it can be used.
    if (const auto found = names.find(text::lowercased(cleaned)); found != names.end() && isSystemZone(found->second))
        return found->second;
    return std::nullopt;
}

// Built on the first call and kept until the program ends, so the reference stays valid. New keys
// must be lower case, or timeZoneForTZID will not find them. In the "Etc/GMT" names the sign is
// reversed: "Etc/GMT+11" lies 11 hours behind UTC.
const std::map<std::string, std::string, std::less<>>& windowsZoneNames() {
    static const std::map<std::string, std::string, std::less<>> names{
        {"dateline standard time", "Etc/GMT+12"},
        {"utc-11", "Etc/GMT+11"},
        {"hawaiian standard time", "Pacific/Honolulu"},
        {"alaskan standard time", "America/Anchorage"},
        {"pacific standard time", "America/Los_Angeles"},
        {"pacific standard time (mexico)", "America/Tijuana"},
        {"us mountain standard time", "America/Phoenix"},
        {"mountain standard time", "America/Denver"},
        {"mountain standard time (mexico)", "America/Mazatlan"},
        {"central america standard time", "America/Guatemala"},
        {"central standard time", "America/Chicago"},
        {"central standard time (mexico)", "America/Mexico_City"},
        {"canada central standard time", "America/Regina"},
        {"sa pacific standard time", "America/Bogota"},
        {"eastern standard time", "America/New_York"},
        {"eastern standard time (mexico)", "America/Cancun"},
        {"us eastern standard time", "America/Indianapolis"},
        {"venezuela standard time", "America/Caracas"},
        {"atlantic standard time", "America/Halifax"},
        {"sa western standard time", "America/La_Paz"},
        {"central brazilian standard time", "America/Cuiaba"},
        {"pacific sa standard time", "America/Santiago"},
        {"newfoundland standard time", "America/St_Johns"},
        {"e. south america standard time", "America/Sao_Paulo"},
        {"argentina standard time", "America/Buenos_Aires"},
        {"sa eastern standard time", "America/Cayenne"},
        {"greenland standard time", "America/Godthab"},
        {"montevideo standard time", "America/Montevideo"},
        {"utc-02", "Etc/GMT+2"},
        {"azores standard time", "Atlantic/Azores"},
        {"cape verde standard time", "Atlantic/Cape_Verde"},
        {"utc", "Etc/UTC"},
        {"coordinated universal time", "Etc/UTC"},
        {"gmt standard time", "Europe/London"},
        {"greenwich standard time", "Atlantic/Reykjavik"},
        {"w. europe standard time", "Europe/Berlin"},
        {"central europe standard time", "Europe/Budapest"},
        {"romance standard time", "Europe/Paris"},
        {"central european standard time", "Europe/Warsaw"},
        {"w. central africa standard time", "Africa/Lagos"},
        {"jordan standard time", "Asia/Amman"},
        {"gtb standard time", "Europe/Bucharest"},
        {"middle east standard time", "Asia/Beirut"},
        {"egypt standard time", "Africa/Cairo"},
        {"e. europe standard time", "Europe/Chisinau"},
        {"syria standard time", "Asia/Damascus"},
        {"south africa standard time", "Africa/Johannesburg"},
        {"fle standard time", "Europe/Kiev"},
        {"israel standard time", "Asia/Jerusalem"},
        {"turkey standard time", "Europe/Istanbul"},
        {"arabic standard time", "Asia/Baghdad"},
        {"kaliningrad standard time", "Europe/Kaliningrad"},
        {"arab standard time", "Asia/Riyadh"},
        {"e. africa standard time", "Africa/Nairobi"},
        {"iran standard time", "Asia/Tehran"},
        {"arabian standard time", "Asia/Dubai"},
        {"russian standard time", "Europe/Moscow"},
        {"azerbaijan standard time", "Asia/Baku"},
        {"georgian standard time", "Asia/Tbilisi"},
        {"caucasus standard time", "Asia/Yerevan"},
        {"afghanistan standard time", "Asia/Kabul"},
        {"west asia standard time", "Asia/Tashkent"},
        {"pakistan standard time", "Asia/Karachi"},
        {"india standard time", "Asia/Calcutta"},
        {"sri lanka standard time", "Asia/Colombo"},
        {"nepal standard time", "Asia/Katmandu"},
        {"central asia standard time", "Asia/Almaty"},
        {"bangladesh standard time", "Asia/Dhaka"},
        {"myanmar standard time", "Asia/Rangoon"},
        {"se asia standard time", "Asia/Bangkok"},
        {"china standard time", "Asia/Shanghai"},
        {"singapore standard time", "Asia/Singapore"},
        {"taipei standard time", "Asia/Taipei"},
        {"w. australia standard time", "Australia/Perth"},
        {"tokyo standard time", "Asia/Tokyo"},
        {"korea standard time", "Asia/Seoul"},
        {"cen. australia standard time", "Australia/Adelaide"},
        {"aus central standard time", "Australia/Darwin"},
        {"e. australia standard time", "Australia/Brisbane"},
        {"aus eastern standard time", "Australia/Sydney"},
        {"west pacific standard time", "Pacific/Port_Moresby"},
        {"tasmania standard time", "Australia/Hobart"},
        {"new zealand standard time", "Pacific/Auckland"},
        {"fiji standard time", "Pacific/Fiji"},
        {"tonga standard time", "Pacific/Tongatapu"},
        {"samoa standard time", "Pacific/Apia"},
        {"line islands standard time", "Pacific/Kiritimati"},
        {"hong kong standard time", "Asia/Hong_Kong"},
    };
    return names;
}

// A date without a time gives the start of that day in the calendar's zone. A trailing "Z" selects
// UTC instead.
std::optional<Date> untilDate(std::string_view value, const icu::Calendar& calendar) {
    const auto parts = Parts::read(value);
    if (!parts) return std::nullopt;
    if (text::uppercased(value).ends_with('Z')) return instant(*parts, *icu::TimeZone::getGMT());
    return instant(*parts, *zoneOf(calendar));
}

// Builds an ID that zoneNamed can turn back into a zone: -12600 gives "GMT-03:30" and 1172 gives
// "GMT+00:19:32".
std::optional<std::string> fixedOffsetZone(int seconds) {
    constexpr int limit = 18 * 3600;
    if (seconds > limit || seconds < -limit) return std::nullopt;
    if (seconds == 0) return "GMT";
    // The sign is written separately, because dividing a negative number would put a minus into
    // each field.
    const int magnitude = std::abs(seconds);
    std::string id = fmt::format("GMT{}{:02}:{:02}", seconds < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) id += fmt::format(":{:02}", magnitude % 60);
    return id;
}

namespace {

// Expects an instant already shifted to local time. floor rounds down before 1970 too, where plain
// truncation would pick the following day.
std::string ymd(Date local) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(local)};
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

}  // namespace

// An empty timeZone stands for the system's default zone.
std::string dateValue(Date date, std::string_view timeZone) {
    const auto zone = timeZone.empty() ? std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault()) : zoneNamed(timeZone);
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    // false says that the time passed in is UTC, not local. At 23:30 UTC in a zone two hours
    // ahead, the shifted time is 01:30 and the next day's date is written.
    zone->getOffset(IcuInstant::from(date).millis, false, raw, dst, status);
    // If ICU fails, the UTC date is written.
    if (U_FAILURE(status)) raw = dst = 0;
    return ymd(date + std::chrono::milliseconds(raw + dst));
}

std::string utcDateTime(Date date) {
    // Drops fractions downward, so 09:05:07.8 is written as 090507. The day is then cut from the
    // same rounded value, which keeps date and time consistent.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::hh_mm_ss time{seconds - day};
    return fmt::format("{}T{:02}{:02}{:02}Z", ymd(seconds), time.hours().count(), time.minutes().count(),
                       time.seconds().count());
}

}  // namespace corvane::ICalendar
