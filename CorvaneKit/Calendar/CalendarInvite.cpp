/*
 * Turns the calendar parts of a mail into one invitation and answers what a card or a reply asks
 * of it. inviteIn tries the parts in order and passes each one's repaired text to inviteFrom,
 * which parses it, collects the zone definitions, chooses one event and copies its properties.
 * Zones have to be collected before a date is resolved, and the start before an end given as a
 * duration. Text that does not parse, or has no event or usable start, gives no invitation; other
 * unusable properties leave their field absent or at its default.
 */
#include "Calendar/CalendarInvite.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "Calendar/RecurrenceDescription.h"
#include "Calendar/VTimeZone.h"
#include "MIME/MailAttachment.h"
#include "MIME/ParsedMessage.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

namespace {

// Read in both directions, by rawValue and methodFrom. The empty text belongs to none, so
// methodFrom("") gives none while an unknown word gives nullopt.
constexpr std::array<std::pair<CalendarInvite::Method, std::string_view>, 9> methodNames{{
    {CalendarInvite::Method::request, "REQUEST"},
    {CalendarInvite::Method::reply, "REPLY"},
    {CalendarInvite::Method::cancel, "CANCEL"},
    {CalendarInvite::Method::publish, "PUBLISH"},
    {CalendarInvite::Method::add, "ADD"},
    {CalendarInvite::Method::counter, "COUNTER"},
    {CalendarInvite::Method::refresh, "REFRESH"},
    {CalendarInvite::Method::declineCounter, "DECLINECOUNTER"},
    {CalendarInvite::Method::none, ""},
}};

// One row per answer keeps its texts and status together. The views point at string literals, so
// label, phrase and rawValue can return them without tying them to an invitation.
struct ResponseRow {
    CalendarInvite::Response response;
    std::string_view raw, label, phrase;
    CalendarPerson::Status status;
};
constexpr std::array<ResponseRow, 3> responseRows{{
    {CalendarInvite::Response::accept, "accept", "Accepted", "accepted", CalendarPerson::Status::accepted},
    {CalendarInvite::Response::maybe, "maybe", "Tentatively Accepted", "tentatively accepted",
     CalendarPerson::Status::tentative},
    {CalendarInvite::Response::decline, "decline", "Declined", "declined", CalendarPerson::Status::declined},
}};

// Each of the three answers has a row, so the fallback is not reached for them. An answer added to
// the enum needs a row too, or it would be treated as accept.
const ResponseRow& row(CalendarInvite::Response response) {
    for (const auto& candidate : responseRows)
        if (candidate.response == response) return candidate;
    return responseRows.front();
}

// Whether the text's lower-cased form begins with the ASCII prefix (no other letter lower-cases
// into "http", so comparing ASCII letters is exact).
bool startsWithIgnoringCase(std::string_view text, std::string_view asciiPrefix) {
    return text.size() >= asciiPrefix.size() && text::equalsIgnoringAsciiCase(text.substr(0, asciiPrefix.size()), asciiPrefix);
}

// A TEXT property unescaped and trimmed of white space and line breaks; absent when empty.
std::optional<std::string> textValue(const ICalComponent& event, std::string_view name) {
    const ICalProperty* property = event.property(name);
    if (!property) return std::nullopt;
    // Unescaping comes first so that an escaped line break at either end turns into a real one and
    // is trimmed. The string is built within the same expression and so owns its text once the
    // unescaped temporary is gone.
    std::string value(text::trimWhitespaceAndNewlines(ICalendar::unescapeText(property->value)));
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

bool CalendarInvite::isCancelled() const {
    return method == Method::cancel || (status && text::uppercased(*status) == "CANCELLED");
}

// An ORGANIZER that CalendarPerson::fromProperty could not read is absent here, so such a request
// expects no reply.
bool CalendarInvite::expectsReply() const { return method == Method::request && !isCancelled() && organizer; }

std::optional<std::string> CalendarInvite::locationURL() const {
    if (!location) return std::nullopt;
    // A web address alone, as the URL parser takes it (international hosts and paths included);
    // a location that merely holds a link in a sentence has spaces.
    const std::string_view trimmed = text::trimWhitespace(*location);
    // The scheme has to be tested separately because the URL parser also takes relative
    // references, so a one-word place name could pass as a link.
    if (!startsWithIgnoringCase(trimmed, "https://") && !startsWithIgnoringCase(trimmed, "http://"))
        return std::nullopt;
    if (trimmed.find(' ') != std::string_view::npos || !URLComponents::parse(trimmed)) return std::nullopt;
    // trimmed is a view into location, so the result is copied out.
    return std::string(trimmed);
}

// An end equal to or before the start is ignored: a timed event with start and end both at 10:00
// ends at 11:00, and an all-day one runs 86400 seconds.
Date CalendarInvite::effectiveEnd() const {
    if (end && *end > start) return *end;
    return start + std::chrono::seconds(isAllDay ? 86400 : 3600);
}

std::optional<CalendarPerson> CalendarInvite::attendee(const std::vector<std::string>& addresses) const {
    // The result follows the order of attendees, not of the given addresses: if two of the user's
    // addresses are invited, the one listed first in the invitation is returned.
    std::set<std::string> wanted;
    for (const auto& address : addresses) wanted.insert(text::lowercased(address));
    for (const auto& person : attendees)
        if (wanted.contains(text::lowercased(person.email))) return person;
    return std::nullopt;
}

std::string_view CalendarInvite::label(Response response) { return row(response).label; }
std::string_view CalendarInvite::phrase(Response response) { return row(response).phrase; }
CalendarPerson::Status CalendarInvite::responseStatus(Response response) { return row(response).status; }
std::string_view CalendarInvite::rawValue(Response response) { return row(response).raw; }

// Matches exactly, so "Accept" gives nullopt.
std::optional<CalendarInvite::Response> CalendarInvite::responseFrom(std::string_view raw) {
    for (const auto& candidate : responseRows)
        if (candidate.raw == raw) return candidate.response;
    return std::nullopt;
}

std::string_view CalendarInvite::rawValue(Method method) {
    for (const auto& [candidate, raw] : methodNames)
        if (candidate == method) return raw;
    return {};
}

// Compares case-sensitively; inviteFrom trims and upper-cases the METHOD value before calling
// this.
std::optional<CalendarInvite::Method> CalendarInvite::methodFrom(std::string_view raw) {
    for (const auto& [method, candidate] : methodNames)
        if (candidate == raw) return method;
    return std::nullopt;
}

namespace ICalendar {

// Either the type or the name is enough: a part typed application/octet-stream but named
// "Invite.ICS" counts.
bool isCalendarAttachment(const MailAttachment& attachment) {
    const std::string type = text::lowercased(attachment.mimeType);
    if (type == "text/calendar" || type == "application/ics" || type == "text/x-vcalendar") return true;
    return text::lowercased(attachment.filename).ends_with(".ics");
}

std::vector<MailAttachment> calendarAttachments(const ParsedMessage& message) {
    std::vector<MailAttachment> parts;
    for (const auto& attachment : message.attachments)
        if (isCalendarAttachment(attachment)) parts.push_back(attachment);
    return parts;
}

std::optional<CalendarInvite> inviteIn(const ParsedMessage& message, const icu::Calendar& calendar) {
    // Holds the first usable part without a method while the search goes on. With a part lacking
    // METHOD followed by a REQUEST, the REQUEST is returned; if the second part is unusable, the
    // first is. A method name that is not in the table counts as lacking one.
    std::optional<CalendarInvite> withoutMethod;
    for (const auto& attachment : message.attachments) {
        if (!isCalendarAttachment(attachment)) continue;
        // The repaired text lives only until this call returns, so an invitation has to own its
        // strings rather than point into the source.
        auto invite = inviteFrom(text::repairUtf8(attachment.data), calendar);
        if (!invite) continue;
        if (invite->method != CalendarInvite::Method::none) return invite;
        if (!withoutMethod) withoutMethod = std::move(invite);
    }
    return withoutMethod;
}

std::optional<CalendarInvite> inviteFrom(std::string_view source, const icu::Calendar& calendar) {
    const auto root = parse(source);
    if (!root) return std::nullopt;
    const ICalComponent* calendarComponent = &*root;
    if (root->name != "VCALENDAR") {
        // When the calendar is wrapped in another component, the first one inside is used; with
        // none inside, the root itself is searched for events. The pointer refers into root, not
        // into the temporary list, so it outlives this block.
        if (const auto children = root->componentsNamed("VCALENDAR"); !children.empty()) calendarComponent = children.front();
    }

    CalendarInvite invite;
    // " request" is read as REQUEST; an unknown method becomes none, so the rest of the invitation
    // is still read.
    if (const ICalProperty* method = calendarComponent->property("METHOD"))
        invite.method = CalendarInvite::methodFrom(text::uppercased(text::trimWhitespace(method->value))).value_or(CalendarInvite::Method::none);

    ZoneDefinitions zones;
    for (const ICalComponent* definition : calendarComponent->componentsNamed("VTIMEZONE")) {
        // try_emplace keeps the first definition when a TZID is repeated. A definition without a
        // TZID cannot be referred to and is skipped.
        if (const ICalProperty* tzid = definition->property("TZID")) zones.try_emplace(tzid->value, *definition);
    }

    const auto events = calendarComponent->componentsNamed("VEVENT");
    if (events.empty()) return std::nullopt;
    // A recurring event may come with changed occurrences, which carry a RECURRENCE-ID. The event
    // without one describes the series and is preferred wherever it stands; if every event is a
    // changed occurrence, the first is taken.
    const auto master = std::find_if(events.begin(), events.end(),
                                     [](const ICalComponent* event) { return !event->property("RECURRENCE-ID"); });
    const ICalComponent& event = master != events.end() ? **master : *events.front();

    const ICalProperty* startProperty = event.property("DTSTART");
    const auto start = startProperty ? resolve(*startProperty, zones, calendar) : std::nullopt;
    // The start is the one date an invitation cannot do without; the duration below and
    // effectiveEnd both count from it.
    if (!start) return std::nullopt;
    invite.start = start->date;
    invite.isAllDay = start->allDay;
    invite.timeZone = start->zone;
    if (invite.timeZone) {
        // startProperty is not null here, since a start was resolved from it. The name is set only
        // inside this check, so it never appears without timeZone.
        if (const std::string* tzid = startProperty->param("TZID")) invite.timeZoneName = cleanTZID(*tzid);
    }

    if (const ICalProperty* endProperty = event.property("DTEND")) {
        // A DTEND that does not resolve leaves end empty, so DURATION is tried next.
        if (const auto end = resolve(*endProperty, zones, calendar)) invite.end = end->date;
    }
    if (!invite.end) {
        if (const ICalProperty* length = event.property("DURATION")) {
            // A DURATION of PT1H30M is 5400 seconds, so a 09:00 start ends at 10:30.
            if (const auto seconds = duration(length->value)) {
                // An end a reply could not write stays unknown.
                const auto end = checkedDateFromSecondsSince1970(secondsSince1970(invite.start) + *seconds);
                // The end is first worked out in seconds and checked, and only then is the length
                // converted to the ticks of Date. Converting first could overflow on a huge
                // duration.
                if (end && writable(*end))
                    invite.end = invite.start +
                                 std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(*seconds));
            }
        }
    }

    if (const ICalProperty* uid = event.property("UID")) invite.uid = std::string(text::trimWhitespace(uid->value));
    // A missing or non-numeric SEQUENCE counts as 0.
    if (const ICalProperty* sequence = event.property("SEQUENCE"))
        invite.sequence = text::parseInteger(text::trimWhitespace(sequence->value)).value_or(0);
    // Unlike location and description, the summary is not optional: a missing or blank one becomes
    // the empty string.
    invite.summary = textValue(event, "SUMMARY").value_or(std::string());
    if (const ICalProperty* rule = event.property("RRULE")) {
        // The rule is kept as written next to its wording, so it remains available whatever the
        // description makes of it.
        invite.rrule = rule->value;
        invite.recurrence = recurrenceDescription(rule->value, calendar);
    }
    if (const ICalProperty* recurrence = event.property("RECURRENCE-ID")) {
        // Absent when the series itself was chosen above. One that does not resolve is left out
        // without dropping the invitation.
        if (const auto resolved = resolve(*recurrence, zones, calendar)) invite.recurrenceID = resolved->date;
    }
    invite.location = textValue(event, "LOCATION");
    invite.description = textValue(event, "DESCRIPTION");
    if (const ICalProperty* url = event.property("URL")) {
        const std::string_view trimmed = text::trimWhitespace(url->value);
        // The parser only decides whether the value is kept; what is stored is the trimmed text,
        // not a form rebuilt by the parser.
        if (!trimmed.empty() && URLComponents::parse(trimmed)) invite.url = std::string(trimmed);
    }
    if (const ICalProperty* organizer = event.property("ORGANIZER")) invite.organizer = CalendarPerson::fromProperty(*organizer);
    for (const ICalProperty* attendee : event.propertiesNamed("ATTENDEE")) {
        // Attendees that cannot be read are dropped one by one, so this list may be shorter than
        // the event's ATTENDEE properties.
        if (auto person = CalendarPerson::fromProperty(*attendee)) invite.attendees.push_back(std::move(*person));
    }
    if (const ICalProperty* status = event.property("STATUS")) invite.status = std::string(text::trimWhitespace(status->value));
    // Copied because the chosen event belongs to root, which ends with this function.
    invite.event = event;
    return invite;
}

}  // namespace ICalendar

}  // namespace corvane

// Hashes only some of the fields that operator== compares. Equal invitations still hash alike, and
// those that differ only in a field left out here, such as end, may collide and are told apart by
// equality. The event's hash brings in the component the other fields were read from.
std::size_t std::hash<corvane::CalendarInvite>::operator()(const corvane::CalendarInvite& invite) const noexcept {
    std::size_t seed = std::hash<std::string>{}(invite.uid);
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(invite.sequence));
    corvane::hashCombine(seed, std::hash<std::string>{}(invite.summary));
    corvane::hashCombine(seed, std::hash<corvane::Date::rep>{}(invite.start.time_since_epoch().count()));
    corvane::hashCombine(seed, std::hash<int>{}(static_cast<int>(invite.method)));
    corvane::hashCombine(seed, std::hash<corvane::ICalComponent>{}(invite.event));
    return seed;
}
