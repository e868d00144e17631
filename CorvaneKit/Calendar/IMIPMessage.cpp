/*
 * Builds the mail that answers an invitation, from the calendar text inside it to the finished
 * message. reply() first has the organizer's address checked, then takes the calendar from
 * replyCalendar(), sets a plain sentence beside it, encodes both with base64Part() and joins
 * headers and body into one string. Nothing is sent here: the caller gets the text or the reason
 * for the refusal. One date feeds both DTSTAMP and the Date header, and one zone writes both the
 * Date header and the dates of an all-day event.
 */
#include "Calendar/IMIPMessage.h"

#include <vector>

#include "Calendar/ICalendar.h"
#include "Calendar/ICalendarDates.h"
#include "MIME/Base64Lenient.h"
#include "MIME/EncodedWord.h"
#include "MIME/MailDate.h"
#include "MIME/MessageComposer.h"
#include "MIME/OutgoingMessage.h"
#include "Support/Text.h"
#include "Support/Uuid.h"

namespace corvane::IMIPMessage {

namespace {

constexpr std::string_view crlf = "\r\n";

// Base64 carries UTF-8 text and the calendar's CR LF line ends through mail as plain ASCII,
// whatever the summary or the names contain.
MessageComposer::Entity base64Part(std::string contentType, std::string_view bytes) {
    MessageComposer::Entity part;
    part.headers = {"Content-Type: " + std::move(contentType), "Content-Transfer-Encoding: base64"};
    part.body = Base64Lenient::encodeWrapped(bytes) + std::string(crlf);
    return part;
}

// The "_" in the prefix is outside the base64 alphabet, so no line of either encoded part can be
// mistaken for the boundary. The random part keeps the boundaries of different messages apart.
std::string newBoundary() {
    std::string boundary = "=_corvane_";
    for (const char c : Uuid::random().string())
        if (c != '-') boundary += c;
    return boundary;
}

}  // namespace

std::string OrganizerRefused::message() const {
    return "Can't reply to the organizer: " + std::string(RecipientGuard::message(reason));
}

std::string replyCalendar(const CalendarInvite& invite, const MailAddress& attendee, CalendarInvite::Response response,
                          Date date, std::string_view timeZone) {
    std::vector<std::string> lines{"BEGIN:VCALENDAR", "PRODID:-//Tandrel//Corvane//EN", "VERSION:2.0",
                                   "CALSCALE:GREGORIAN", "METHOD:REPLY", "BEGIN:VEVENT", "UID:" + invite.uid};
    // Two sources are needed: the raw property tells whether the value was written as a date or a
    // date-time, and invite.recurrenceID holds the instant. If either is absent the line is left
    // out, and the reply then speaks for the event as a whole.
    if (const ICalProperty* recurrence = invite.event.property("RECURRENCE-ID"); recurrence && invite.recurrenceID) {
        const std::string* valueType = recurrence->param("VALUE");
        if (valueType && text::uppercased(*valueType) == "DATE") {
            lines.push_back("RECURRENCE-ID;VALUE=DATE:" + ICalendar::dateValue(*invite.recurrenceID, timeZone));
        } else {
            lines.push_back("RECURRENCE-ID:" + ICalendar::utcDateTime(*invite.recurrenceID));
        }
    }
    // UID and SEQUENCE go back as received, so that the organizer's calendar can match the answer
    // to the event and to the revision it was given for.
    lines.push_back("SEQUENCE:" + std::to_string(invite.sequence));
    lines.push_back("DTSTAMP:" + ICalendar::utcDateTime(date));
    // An all-day start is an instant, the midnight of some zone, so timeZone must be the zone it
    // was read in. Midnight of 1 May in Berlin is 22:00 UTC on 30 April: written in Berlin's zone
    // it gives 0501, in UTC 0430.
    if (invite.isAllDay) {
        lines.push_back("DTSTART;VALUE=DATE:" + ICalendar::dateValue(invite.start, timeZone));
        if (invite.end) lines.push_back("DTEND;VALUE=DATE:" + ICalendar::dateValue(*invite.end, timeZone));
    } else {
        lines.push_back("DTSTART:" + ICalendar::utcDateTime(invite.start));
        if (invite.end) lines.push_back("DTEND:" + ICalendar::utcDateTime(*invite.end));
    }
    if (!invite.summary.empty()) lines.push_back("SUMMARY:" + ICalendar::escapeText(invite.summary));
    if (const ICalProperty* organizer = invite.event.property("ORGANIZER")) lines.push_back(organizer->contentLine());

    // The one ATTENDEE line is the person answering; other attendees of the invitation are not
    // repeated. PARTSTAT carries the actual answer.
    std::string attendeeLine = "ATTENDEE;PARTSTAT=";
    attendeeLine += CalendarPerson::rawValue(CalendarInvite::responseStatus(response));
    if (attendee.name && !attendee.name->empty()) attendeeLine += ";CN=" + ICalendar::quoteParameter(*attendee.name);
    attendeeLine += ":mailto:" + attendee.email;
    lines.push_back(std::move(attendeeLine));
    lines.emplace_back("END:VEVENT");
    lines.emplace_back("END:VCALENDAR");

    std::string out;
    // Lines are collected unfolded and folded once here, so the code above can append values of
    // any length.
    for (const std::string& line : lines) {
        out += ICalendar::foldLine(line);
        out += crlf;
    }
    return out;
}

std::expected<std::string, OrganizerRefused> reply(const MailAddress& attendee, const MailAddress& organizer,
                                                   const CalendarInvite& invite, CalendarInvite::Response response,
                                                   std::optional<std::string_view> inReplyTo, Date date,
                                                   std::string_view timeZone, std::optional<std::string_view> boundary,
                                                   std::optional<std::string_view> messageID) {
    // The address is the invitation's word alone: check it before anything is mailed to it.
    const auto accepted = RecipientGuard::validate(organizer.email);
    if (!accepted) return std::unexpected(OrganizerRefused{accepted.error()});

    const std::string calendar = replyCalendar(invite, attendee, response, date, timeZone);
    const std::string subject = std::string(CalendarInvite::label(response)) + ": " +
                                (invite.summary.empty() ? std::string("Invitation") : invite.summary);
    // This sentence is for mail programs that do not understand the calendar part.
    const std::string plain = (attendee.name ? *attendee.name : attendee.email) + " has " +
                              std::string(CalendarInvite::phrase(response)) + " this invitation.\r\n";

    std::vector<std::string> headers;
    headers.push_back("Date: " + MailDate::format(date, timeZone));
    headers.push_back(MessageComposer::addressHeader("From", {attendee.rfc5322()}));
    // The name is the invitation's, but the address is the one the guard handed back, not
    // organizer.email, so the mail is addressed to exactly what was accepted.
    headers.push_back(MessageComposer::addressHeader(
        "To", {RecipientGuard::headerAddress(organizer.name, accepted->address.email)}));
    // headerSafe runs before the encoding, so that encodeIfNeeded judges the text that will really
    // stand in the header.
    headers.push_back("Subject: " + EncodedWord::encodeIfNeeded(MessageComposer::headerSafe(subject)));
    if (messageID) {
        headers.push_back("Message-ID: " + MessageComposer::headerSafe(*messageID));
    } else {
        const std::size_t at = attendee.email.rfind('@');
        const std::string domain = at == std::string::npos ? std::string() : text::lowercased(attendee.email.substr(at + 1));
        headers.push_back("Message-ID: " + MessageComposer::headerSafe(OutgoingMessage::makeMessageID(domain)));
    }
    if (inReplyTo) {
        const std::string reference = MessageComposer::headerSafe(*inReplyTo);
        headers.push_back("In-Reply-To: " + reference);
        headers.push_back("References: " + reference);
    }
    headers.emplace_back("MIME-Version: 1.0");
    headers.emplace_back("User-Agent: Corvane");

    // Order matters in multipart/alternative: readers take the last part they understand, so the
    // calendar must follow the plain text. The method=REPLY parameter must agree with the METHOD
    // line in replyCalendar().
    const MessageComposer::Entity body = MessageComposer::multipart(
        "alternative",
        {base64Part("text/plain; charset=utf-8", plain), base64Part("text/calendar; charset=utf-8; method=REPLY", calendar)},
        boundary ? std::string(*boundary) : newBoundary(), "");
    // The multipart's own headers join the mail's header block, because the multipart is the body
    // of the whole message.
    headers.insert(headers.end(), body.headers.begin(), body.headers.end());

    std::string message;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i) message += crlf;
        message += headers[i];
    }
    // The first CR LF ends the last header, which the loop left open; the second is the empty line
    // that separates headers from body.
    message += "\r\n\r\n";
    message += body.body;
    return message;
}

}  // namespace corvane::IMIPMessage
