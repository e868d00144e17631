#pragma once
// iCalendar date and time values: DATE, DATE-TIME in UTC, with a TZID or floating; DURATION;
// TZID texts (path forms and Windows zone names); and the two forms the reply writes. Instants
// are formed in ICU's Gregorian calendar; zones are carried as ICU zone identifiers (an IANA id,
// or "GMT+05:30" for a fixed offset).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct ICalProperty;
struct VTimeZone;

namespace ICalendar {

// Year, month, day, hour, minute and second as written in a date or date-time text. The time
// fields are 0 for a date alone and are not limited to a range.
struct Parts {
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;

    // Reads "YYYYMMDD" and "YYYYMMDDTHHMMSS" (any "Z" removed first); month must be 1 to 12 and
    // day 1 to 31. A date-time without all three time pieces reads as midnight.
    static std::optional<Parts> read(std::string_view text);

    friend bool operator==(const Parts&, const Parts&) = default;
};

// A date property resolved to an instant.
struct Resolved {
    Date date;
    // A date without time; date is then the start of that day.
    bool allDay = false;
    // The zone a TZID value was given in; absent for all-day, UTC and floating values.
    std::optional<std::string> zone;

    friend bool operator==(const Resolved&, const Resolved&) = default;
};

// The invitation's own zone definitions, under the raw TZID text of each VTIMEZONE.
using ZoneDefinitions = std::map<std::string, VTimeZone, std::less<>>;

// Whether the instant's date-time in UTC has a four-digit year, 0000 to 9999: all that a
// date-time value can be written with.
bool writable(Date date);

// DTSTART, DTEND or RECURRENCE-ID as an instant. Floating times and all-day dates are read in
// the zone of `calendar`; a TZID names a system zone (directly, by path form or by Windows
// name) or one of `zones`; a TZID that names neither is read as floating. Dates
// before 1582 are Gregorian too. nullopt when the value does not read or its instant is not
// writable().
std::optional<Resolved> resolve(const ICalProperty& property, const ZoneDefinitions& zones,
                                const icu::Calendar& calendar);

// Seconds of a DURATION value ("PT1H30M", "-P1W"); nullopt when it does not read.
std::optional<double> duration(std::string_view value);

// A TZID with surrounding quotes and spaces removed; a path form "/authority/version/Area/City"
// reduced to "Area/City" when that is a system zone, else to its last piece.
std::string cleanTZID(std::string_view tzid);

// The system zone a TZID names, as its identifier; nullopt when there is none.
std::optional<std::string> timeZoneForTZID(std::string_view tzid);

// Lower-case Windows zone names to IANA identifiers; built once.
const std::map<std::string, std::string, std::less<>>& windowsZoneNames();

// An RRULE's UNTIL as an instant: in UTC for a value ending in "Z", otherwise in the zone of
// `calendar` (a date alone gives its midnight).
std::optional<Date> untilDate(std::string_view value, const icu::Calendar& calendar);

// The zone identifier of a fixed offset east of UTC ("GMT+05:30", "GMT" for 0); nullopt beyond
// 18 hours either way.
std::optional<std::string> fixedOffsetZone(int seconds);

// "yyyyMMdd" of the instant's date in the zone (an ICU id; empty: the current zone).
std::string dateValue(Date date, std::string_view timeZone = {});
// "yyyyMMdd'T'HHmmss'Z'" of the instant in UTC.
std::string utcDateTime(Date date);

}  // namespace ICalendar

}  // namespace corvane
