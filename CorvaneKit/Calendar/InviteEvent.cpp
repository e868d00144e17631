/*
 * Turns an invitation into the text of one VEVENT and, on request, into a calendar file around it.
 * make() gathers unfolded lines, asks RecurrenceRule whether the repetition can be used, and folds
 * everything at the end. handedOver() starts from make()'s result and inserts the organizer, so it
 * relies on END:VEVENT being the last line. calendarFile() wraps whichever of the two texts the
 * object holds.
 */
#include "Calendar/InviteEvent.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Calendar/ICalProperty.h"
#include "Calendar/RecurrenceRule.h"

namespace corvane {

namespace {

// "yyyyMMdd'T'HHmmss" of the instant as a clock in the zone shows it; empty when ICU can't.
std::string localDateTime(Date date, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(zone.clone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return {};
    // Once status holds a failure, later ICU calls given it do nothing, so the single check after
    // the formatting covers setTime and every field read.
    calendar.setTime(UDate(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count()), status);
    const auto field = [&](UCalendarDateFields name) { return calendar.get(name, status); };
    // ICU counts months from 0, hence the + 1.
    auto text = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", field(UCAL_EXTENDED_YEAR), field(UCAL_MONTH) + 1,
                            field(UCAL_DATE), field(UCAL_HOUR_OF_DAY), field(UCAL_MINUTE), field(UCAL_SECOND));
    return U_FAILURE(status) ? std::string() : text;
}

// DTSTART or DTEND of a timed event: in a named zone (one with "/" in its id: calendars know
// those by name), else as the instant in UTC.
std::string timedLine(std::string_view name, Date date, const std::optional<std::string>& zoneID) {
    // An id such as "GMT+05:30" has no "/" and falls through to UTC. With "Europe/Berlin", noon
    // UTC on 1 July 2025 becomes "DTSTART;TZID=Europe/Berlin:20250701T140000".
    if (zoneID && zoneID->find('/') != std::string::npos) {
        const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(*zoneID)));
        // For an id it does not know, ICU returns its unknown zone, which behaves like GMT, and
        // not null. Without this test the line would show GMT digits under a zone name that means
        // something else.
        if (*zone != icu::TimeZone::getUnknown()) {
            const auto local = localDateTime(date, *zone);
            if (!local.empty()) return fmt::format("{};TZID={}:{}", name, *zoneID, local);
        }
    }
    return fmt::format("{}:{}", name, ICalendar::utcDateTime(date));
}

}  // namespace

InviteEvent InviteEvent::make(const CalendarInvite& invite, std::string_view uid, Date stamp) {
    InviteEvent made;
    std::vector<std::string> lines{"BEGIN:VEVENT", "UID:" + std::string(uid), "DTSTAMP:" + ICalendar::utcDateTime(stamp),
                                   "SUMMARY:" + ICalendar::escapeText(invite.summary.empty() ? "Invitation" : invite.summary)};
    const Date end = invite.effectiveEnd();
    if (invite.isAllDay) {
        // No zone is passed, so the dates are those of the current zone.
        lines.push_back("DTSTART;VALUE=DATE:" + ICalendar::dateValue(invite.start));
        lines.push_back("DTEND;VALUE=DATE:" + ICalendar::dateValue(end));
    } else {
        lines.push_back(timedLine("DTSTART", invite.start, invite.timeZone));
        lines.push_back(timedLine("DTEND", end, invite.timeZone));
    }
    if (invite.location) lines.push_back("LOCATION:" + ICalendar::escapeText(*invite.location));
    if (invite.description) lines.push_back("DESCRIPTION:" + ICalendar::escapeText(*invite.description));
    // A link found in the location goes before the invitation's own URL.
    if (const auto link = invite.locationURL() ? invite.locationURL() : invite.url) lines.push_back("URL:" + *link);
    if (invite.rrule) {
        made.repeats = true;
        // The zone matters just for reading UNTIL, which has no part in whether from() accepts the
        // rule. The accepted rule is written in its original text, not rebuilt from what was
        // parsed.
        const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
        if (RecurrenceRule::from(*invite.rrule, *zone))
            lines.push_back("RRULE:" + *invite.rrule);
        else
            made.repeatDropped = true;
    }
    lines.push_back("END:VEVENT");
    for (const auto& line : lines) made.vevent += ICalendar::foldLine(line) + "\r\n";
    return made;
}

// Reuses make() with the invitation's UID and adds ORGANIZER afterwards, since make() leaves it
// out for the person's own copy.
InviteEvent InviteEvent::handedOver(const CalendarInvite& invite, Date stamp) {
    InviteEvent made = make(invite, invite.uid, stamp);
    // The organizer as the invitation wrote it (SENT-BY and all), else as it was read.
    std::optional<ICalProperty> organizer;
    if (const ICalProperty* written = invite.event.property("ORGANIZER"))
        organizer = *written;
    else if (invite.organizer) {
        organizer = ICalProperty{"ORGANIZER", {}, "mailto:" + invite.organizer->email};
        if (invite.organizer->name) organizer->params["CN"] = *invite.organizer->name;
    }
    if (organizer) {
        const std::string_view end = "END:VEVENT\r\n";
        // END:VEVENT is too short to be folded, so it stands unchanged at the end and its length
        // gives the insertion point just before it.
        made.vevent.insert(made.vevent.size() - end.size(), ICalendar::foldLine(organizer->contentLine()) + "\r\n");
    }
    return made;
}

std::string InviteEvent::calendarFile() const {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Corvane//Invitation//EN\r\n" + vevent + "END:VCALENDAR\r\n";
}

}  // namespace corvane
