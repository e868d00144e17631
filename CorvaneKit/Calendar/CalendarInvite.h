#pragma once
// A calendar invitation carried in a mail, reduced to its one relevant event: what the reader's
// card shows and what the reply reads. Built from the message's calendar parts; a part that is
// not usable iCalendar, has no VEVENT or no usable DTSTART gives no invitation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Calendar/CalendarPerson.h"
#include "Calendar/ICalComponent.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct MailAttachment;
struct ParsedMessage;

struct CalendarInvite {
    enum class Method { request, reply, cancel, publish, add, counter, refresh, declineCounter, none };
    // The user's answer; allResponses lists them in the order they are offered.
    enum class Response { accept, maybe, decline };
    static constexpr std::array<Response, 3> allResponses{Response::accept, Response::maybe, Response::decline};

    Method method = Method::none;
    std::string uid;
    std::int64_t sequence = 0;
    std::string summary;
    Date start;
    std::optional<Date> end;
    bool isAllDay = false;
    // The zone a TZID start was given in (an ICU zone id: IANA, or "GMT+05:30" for a zone the
    // invitation defines itself); absent for UTC, floating and all-day starts.
    std::optional<std::string> timeZone;
    // The start's TZID, cleaned; only with timeZone.
    std::optional<std::string> timeZoneName;
    // The first RRULE in words, and as written.
    std::optional<std::string> recurrence;
    std::optional<std::string> rrule;
    std::optional<Date> recurrenceID;
    std::optional<std::string> location;
    std::optional<std::string> description;
    // The URL property trimmed, as written, when the URL parser takes it (an absolute URL or a
    // relative reference such as "meet.example/x").
    std::optional<std::string> url;
    std::optional<CalendarPerson> organizer;
    std::vector<CalendarPerson> attendees;
    std::optional<std::string> status;
    // The chosen VEVENT with all its properties.
    ICalComponent event;

    // CANCEL, or STATUS:CANCELLED in any letter case.
    bool isCancelled() const;
    // A REQUEST that is not cancelled and names an organizer.
    bool expectsReply() const;
    // The location when it is one http(s) link without spaces.
    std::optional<std::string> locationURL() const;
    // end when later than start; else start plus a day (all-day) or an hour.
    Date effectiveEnd() const;
    // The first attendee whose address equals one of the given ones, ignoring letter case.
    std::optional<CalendarPerson> attendee(const std::vector<std::string>& addresses) const;

    // "Accepted", "Tentatively Accepted", "Declined".
    static std::string_view label(Response response);
    // "accepted", "tentatively accepted", "declined".
    static std::string_view phrase(Response response);
    // The participation status the answer stands for.
    static CalendarPerson::Status responseStatus(Response response);

    // Raw values, exact and case-sensitive; none is the empty text.
    static std::string_view rawValue(Method method);
    static std::optional<Method> methodFrom(std::string_view raw);
    // "accept", "maybe", "decline".
    static std::string_view rawValue(Response response);
    static std::optional<Response> responseFrom(std::string_view raw);

    friend bool operator==(const CalendarInvite&, const CalendarInvite&) = default;
};

namespace ICalendar {

// text/calendar, application/ics or text/x-vcalendar, or a file name ending in ".ics".
bool isCalendarAttachment(const MailAttachment& attachment);
// The message's calendar parts, in order.
std::vector<MailAttachment> calendarAttachments(const ParsedMessage& message);

// The invitation of a message: the first calendar part with a METHOD, else the first without.
// `calendar` supplies the zone for floating and all-day times and for the recurrence text.
std::optional<CalendarInvite> inviteIn(const ParsedMessage& message, const icu::Calendar& calendar);
// The invitation of one iCalendar text.
std::optional<CalendarInvite> inviteFrom(std::string_view text, const icu::Calendar& calendar);

}  // namespace ICalendar

}  // namespace corvane

template <>
struct std::hash<corvane::CalendarInvite> {
    std::size_t operator()(const corvane::CalendarInvite& invite) const noexcept;
};
