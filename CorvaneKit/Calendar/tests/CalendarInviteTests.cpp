/*
 * Checks how an invitation is read from iCalendar text and from mail messages, and what the
 * resulting object answers about its end, its links, its attendees and whether a reply is
 * expected. Most tests build their input with calendarText, which wraps a few lines in a small
 * calendar, and read it through invite in UTC. That event starts on 15 January 2025 at 09:00 UTC,
 * and the expected ends are counted from there. People, enum values and attachments are tested
 * directly, without a calendar around them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "Calendar/ICalProperty.h"
#include "CalendarTestSupport.h"
#include "MIME/MailAttachment.h"
#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

using testing::at;

// Event lines follow UID and DTSTART inside the VEVENT, and calendar lines go before it. Each line
// passed in must bring its own line break, or it runs into the next one. An empty second argument
// gives a calendar without a METHOD.
std::string calendarText(const std::string& eventLines, const std::string& calendarLines = "METHOD:REQUEST\n") {
    return "BEGIN:VCALENDAR\nVERSION:2.0\n" + calendarLines + "BEGIN:VEVENT\nUID:u1\nDTSTART:20250115T090000Z\n" + eventLines +
           "END:VEVENT\nEND:VCALENDAR\n";
}

// Reading in UTC keeps the expected instants free of any zone shift. Tests that dereference the
// result directly rely on the fixed DTSTART being enough for an invitation, whatever lines they
// add.
std::optional<CalendarInvite> invite(const std::string& eventLines, const std::string& calendarLines = "METHOD:REQUEST\n") {
    const auto utc = testing::calendarIn("UTC");
    return ICalendar::inviteFrom(calendarText(eventLines, calendarLines), *utc);
}

TEST(CalendarInviteFields, ScalarFields) {
    // In these literals "\\n" is the iCalendar escape for a line break inside a value, while "\n"
    // ends the content line. The padding around several values has to be gone from the result.
    const auto full = invite(
        "SEQUENCE: 3 \nSUMMARY:  Plan\\, review\\n \nLOCATION:Room 1\\; east\nDESCRIPTION:\\n\nURL: https://a.example/x \n"
        "STATUS: Tentative\nRRULE:FREQ=WEEKLY;BYDAY=MO\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->method, CalendarInvite::Method::request);
    EXPECT_EQ(full->uid, "u1");
    EXPECT_EQ(full->sequence, 3);
    EXPECT_EQ(full->summary, "Plan, review");
    EXPECT_EQ(full->location, "Room 1; east");
    // The value is nothing but an escaped line break, so trimming leaves it empty, and an empty
    // text reads as absent.
    EXPECT_EQ(full->description, std::nullopt);
    EXPECT_EQ(full->url, "https://a.example/x");
    // The status keeps the case it was written in; isCancelled has to ignore case on its own.
    EXPECT_EQ(full->status, "Tentative");
    EXPECT_EQ(full->rrule, "FREQ=WEEKLY;BYDAY=MO");
    EXPECT_EQ(full->recurrence, "Every week on Monday");
    EXPECT_EQ(full->start, at("2025-01-15T09:00:00Z"));
    EXPECT_EQ(full->end, std::nullopt);
    // Without DTEND or DURATION, a timed event is taken to last one hour.
    EXPECT_EQ(full->effectiveEnd(), at("2025-01-15T10:00:00Z"));
    EXPECT_EQ(full->event.name, "VEVENT");

    struct SequenceCase {
        const char* line;
        std::int64_t sequence;
    };
    // A sequence that is not wholly a number, is empty or overflows 64 bits falls back to 0 and
    // does not cost the invitation. A negative number is kept.
    for (const SequenceCase& c : std::vector<SequenceCase>{{"SEQUENCE:3a\n", 0},
                                                           {"SEQUENCE:\n", 0},
                                                           {"SEQUENCE:99999999999999999999\n", 0},
                                                           {"SEQUENCE:-2\n", -2}})
        EXPECT_EQ(invite(c.line)->sequence, c.sequence) << c.line;

    struct MethodCase {
        const char* line;
        CalendarInvite::Method method;
    };
    // Padding and lower case are accepted here, unlike in methodFrom, which wants the exact raw
    // value. An unknown method and a missing one both give none.
    for (const MethodCase& c : std::vector<MethodCase>{{"METHOD: request \n", CalendarInvite::Method::request},
                                                       {"METHOD:CANCEL\n", CalendarInvite::Method::cancel},
                                                       {"METHOD:X-NEW\n", CalendarInvite::Method::none},
                                                       {"", CalendarInvite::Method::none}})
        EXPECT_EQ(invite("", c.line)->method, c.method) << c.line;
    // The URL is kept as written whenever the URL parser takes it, relative or not.
    struct URLCase {
        const char* value;
        std::optional<std::string> url;
    };
    // Padding is trimmed and non-ASCII characters come back unencoded. A space inside, a broken
    // percent escape or a port that is not a number leaves the invitation without a URL, but still
    // readable.
    for (const URLCase& c : std::vector<URLCase>{
             {"urn:uuid:6e8bc430-9c3a-11d9-9669-0800200c9a66", "urn:uuid:6e8bc430-9c3a-11d9-9669-0800200c9a66"},
             {"meet.example/x", "meet.example/x"},
             {"//a.example/x", "//a.example/x"},
             {" https://a.example/caf\xC3\xA9 ", "https://a.example/caf\xC3\xA9"},
             {"https://b\xC3\xBCro.example/x", "https://b\xC3\xBCro.example/x"},
             {"not a url", std::nullopt},
             {"https://a.example/%zz", std::nullopt},
             {"https://a.example:port/x", std::nullopt},
             {" ", std::nullopt},
         })
        EXPECT_EQ(invite(std::string("URL:") + c.value + "\n")->url, c.url) << c.value;
}

TEST(CalendarInviteFields, EndsAndDurations) {
    struct Case {
        const char* lines;
        std::optional<Date> end;
        Date effectiveEnd;
    };
    // A readable DTEND wins over DURATION, and an unreadable one gives way to it: 09:00 plus five
    // minutes is 09:05. An end at or before the start stays in end as written, while effectiveEnd
    // replaces it with one hour after the start. A duration too large for a date counts as no end
    // at all.
    const std::vector<Case> cases{
        {"DURATION:PT1H30M\n", at("2025-01-15T10:30:00Z"), at("2025-01-15T10:30:00Z")},
        {"DTEND:20250115T100000Z\nDURATION:PT5M\n", at("2025-01-15T10:00:00Z"), at("2025-01-15T10:00:00Z")},
        {"DTEND:garbage\nDURATION:PT5M\n", at("2025-01-15T09:05:00Z"), at("2025-01-15T09:05:00Z")},
        {"DTEND:20250115T080000Z\n", at("2025-01-15T08:00:00Z"), at("2025-01-15T10:00:00Z")},
        {"DTEND:20250115T090000Z\n", at("2025-01-15T09:00:00Z"), at("2025-01-15T10:00:00Z")},
        {"DURATION:P99999999999D\n", std::nullopt, at("2025-01-15T10:00:00Z")},
    };
    for (const auto& c : cases) {
        const auto read = invite(c.lines);
        ASSERT_TRUE(read) << c.lines;
        EXPECT_EQ(read->end, c.end) << c.lines;
        EXPECT_EQ(read->effectiveEnd(), c.effectiveEnd) << c.lines;
    }
    const auto utc = testing::calendarIn("UTC");
    const std::string event = "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250310\nDTEND;VALUE=DATE:20250310\nEND:VEVENT\n";
    // Events are looked for among the calendar's children: a bare VEVENT holds none, a wrapper
    // around the VCALENDAR is looked through.
    EXPECT_FALSE(ICalendar::inviteFrom(event, *utc));
    const auto allDay = ICalendar::inviteFrom("BEGIN:X-WRAP\nBEGIN:VCALENDAR\n" + event + "END:VCALENDAR\nEND:X-WRAP\n", *utc);
    ASSERT_TRUE(allDay);
    EXPECT_TRUE(allDay->isAllDay);
    // Start and end are the same date, so the fallback applies here too, but for an all-day event
    // it is one day, from 10 to 11 March, not one hour.
    EXPECT_EQ(allDay->effectiveEnd(), at("2025-03-11T00:00:00Z"));
}

// The inputs cover no text at all, a calendar without an event, an event without DTSTART, and
// starts that don't read. The missing UID is not what fails them: the all-day event in the test
// above has none either and is read.
TEST(CalendarInviteFields, MissingPiecesGiveNoInvitation) {
    const auto utc = testing::calendarIn("UTC");
    for (const char* text : {"", "BEGIN:VCALENDAR\nMETHOD:REQUEST\nEND:VCALENDAR\n",
                             "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\nEND:VEVENT\nEND:VCALENDAR\n",
                             "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:tomorrow\nEND:VEVENT\nEND:VCALENDAR\n",
                             // A signed year, which the form doesn't have, and a reply couldn't write.
                             "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:-9990101\nEND:VEVENT\nEND:VCALENDAR\n",
                             "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:+9990101T120000Z\nEND:VEVENT\nEND:VCALENDAR\n"})
        EXPECT_FALSE(ICalendar::inviteFrom(text, *utc)) << text;
}

TEST(CalendarInviteEvents, MasterBeforeExceptions) {
    const auto utc = testing::calendarIn("UTC");
    // RECURRENCE-ID is what marks an event as an exception to a series. This one moves the
    // occurrence of 22 January from 09:00 to 10:00.
    const std::string exception = "BEGIN:VEVENT\nUID:x\nRECURRENCE-ID:20250122T090000Z\nDTSTART:20250122T100000Z\nSUMMARY:moved\nEND:VEVENT\n";
    const std::string master = "BEGIN:VEVENT\nUID:x\nDTSTART:20250115T090000Z\nSUMMARY:master\nEND:VEVENT\n";
    // The exception is put first in the text, so simply taking the first event would give "moved".
    EXPECT_EQ(ICalendar::inviteFrom("BEGIN:VCALENDAR\n" + exception + master + "END:VCALENDAR\n", *utc)->summary, "master");
    // With no master to prefer, the exception itself becomes the invitation, and its recurrenceID
    // holds the original time, not the new start.
    const auto onlyException = ICalendar::inviteFrom("BEGIN:VCALENDAR\n" + exception + "END:VCALENDAR\n", *utc);
    ASSERT_TRUE(onlyException);
    EXPECT_EQ(onlyException->summary, "moved");
    EXPECT_EQ(onlyException->recurrenceID, at("2025-01-22T09:00:00Z"));
}

TEST(CalendarPersonReading, Properties) {
    struct Case {
        const char* line;
        std::optional<CalendarPerson> person;
    };
    using S = CalendarPerson::Status;
    // The initializers are name, address, status, role and the RSVP flag. The scheme is matched in
    // any case and the address is percent-decoded, but kept as written when an escape is broken. A
    // CN that is blank or equals the address apart from case gives no name. Without mailto the
    // value still serves as the address if there is a CN; with neither there is no person. Unknown
    // PARTSTAT values give no status, and "yes" does not count as a true RSVP.
    const std::vector<Case> cases{
        {"ORGANIZER;CN=Priya:MAILTO:priya%40example.in", CalendarPerson{"Priya", "priya@example.in", std::nullopt, std::nullopt, false}},
        {"ATTENDEE;PARTSTAT=accepted;RSVP=true;ROLE=CHAIR:mailto:A@Example.com",
         CalendarPerson{std::nullopt, "A@Example.com", S::accepted, "CHAIR", true}},
        {"ATTENDEE;PARTSTAT=X-SOMETHING;RSVP=yes:mailto:a@b.example", CalendarPerson{std::nullopt, "a@b.example", std::nullopt, std::nullopt, false}},
        {"ATTENDEE;CN=a@B.EXAMPLE:mailto:A@b.example", CalendarPerson{std::nullopt, "A@b.example", std::nullopt, std::nullopt, false}},
        {"ATTENDEE;CN=Room\\, East:Conference room", CalendarPerson{"Room, East", "Conference room", std::nullopt, std::nullopt, false}},
        {"ATTENDEE;CN=  :mailto:x@y.example", CalendarPerson{std::nullopt, "x@y.example", std::nullopt, std::nullopt, false}},
        {"ATTENDEE:mailto:bad%zzescape@x.example", CalendarPerson{std::nullopt, "bad%zzescape@x.example", std::nullopt, std::nullopt, false}},
        {"ATTENDEE:Conference room", std::nullopt},
    };
    // The result of fromLine is dereferenced unchecked, so each line in the table must parse as a
    // property, including the one that gives no person.
    for (const auto& c : cases) EXPECT_EQ(CalendarPerson::fromProperty(*ICalProperty::fromLine(c.line)), c.person) << c.line;
    EXPECT_EQ((CalendarPerson{std::nullopt, "a@b", std::nullopt, std::nullopt, false}).displayName(), "a@b");
    // An empty name is treated like a missing one, so there is always something to show.
    EXPECT_EQ((CalendarPerson{"", "a@b", std::nullopt, std::nullopt, false}).displayName(), "a@b");
    EXPECT_EQ((CalendarPerson{"Ann", "a@b", std::nullopt, std::nullopt, false}).displayName(), "Ann");
}

TEST(CalendarInviteQuestions, CancelledRepliesLinksAndAttendees) {
    // Either the calendar's method or the event's status is enough to cancel, the status in any
    // case.
    EXPECT_TRUE(invite("", "METHOD:CANCEL\n")->isCancelled());
    EXPECT_TRUE(invite("STATUS:cancelled\n")->isCancelled());
    // A reply needs an organizer to go to, an event that is not cancelled and a method that asks
    // for one. Each of the refused cases here breaks one of these, with REQUEST as the default
    // method.
    EXPECT_FALSE(invite("STATUS:CANCELLED\nORGANIZER:mailto:o@x.example\n")->expectsReply());
    EXPECT_TRUE(invite("ORGANIZER:mailto:o@x.example\n")->expectsReply());
    EXPECT_FALSE(invite("")->expectsReply());
    EXPECT_FALSE(invite("ORGANIZER:mailto:o@x.example\n", "METHOD:PUBLISH\n")->expectsReply());

    struct LinkCase {
        const char* location;
        std::optional<std::string> link;
    };
    // The whole location has to be an http or https link with "//" and a host, apart from padding
    // around it. A link inside other text is not picked out, and "meet.example/abc" is refused
    // although the URL property accepts such a relative form.
    for (const LinkCase& c :
         std::vector<LinkCase>{{"https://meet.example/abc   ", "https://meet.example/abc"},
                               {"HTTP://Meet.Example/A", "HTTP://Meet.Example/A"},
                               {"Room 4\\, https://meet.example/abc", std::nullopt},
                               {"ftp://files.example/x", std::nullopt},
                               {"https:meet.example/abc", std::nullopt},
                               {"https://meet.example/%zz", std::nullopt},
                               {"https://meet.example/caf\xC3\xA9", "https://meet.example/caf\xC3\xA9"},
                               {"https://b\xC3\xBCro.example/x", "https://b\xC3\xBCro.example/x"},
                               {"meet.example/abc", std::nullopt},
                               {"https://meet.example:port/abc", std::nullopt},
                               {"Room 4", std::nullopt}})
        EXPECT_EQ(invite(std::string("LOCATION:") + c.location + "\n")->locationURL(), c.link) << c.location;

    const auto people = invite("ATTENDEE:mailto:first@x.example\nATTENDEE;CN=Me:mailto:Me@Home.example\n");
    ASSERT_TRUE(people);
    // One matching address out of the list is enough, compared without regard to case. The
    // attendee returned is the one that matched, not the first in the event.
    EXPECT_EQ(people->attendee({"other@x.example", "me@home.EXAMPLE"})->name, "Me");
    EXPECT_EQ(people->attendee({}), std::nullopt);
    // Addresses are compared bare, so one that still carries its scheme matches nobody.
    EXPECT_EQ(people->attendee({"mailto:first@x.example"}), std::nullopt);
}

TEST(CalendarInviteEnums, RawValuesAndResponses) {
    // The empty string is the raw value of none, so it differs from an unknown text, which gives
    // nullopt. These lookups are case-sensitive; callers normalize first.
    EXPECT_EQ(CalendarInvite::methodFrom(""), CalendarInvite::Method::none);
    EXPECT_EQ(CalendarInvite::methodFrom("DECLINECOUNTER"), CalendarInvite::Method::declineCounter);
    EXPECT_EQ(CalendarInvite::methodFrom("request"), std::nullopt);
    EXPECT_EQ(CalendarPerson::statusFrom("NEEDS-ACTION"), CalendarPerson::Status::needsAction);
    EXPECT_EQ(CalendarPerson::statusFrom("accepted"), std::nullopt);
    EXPECT_EQ(CalendarInvite::responseFrom("maybe"), CalendarInvite::Response::maybe);
    EXPECT_EQ(CalendarInvite::responseFrom("Maybe"), std::nullopt);
    std::vector<std::string> labels;
    // Label, phrase and reply status are joined into one string per response, so the comparison
    // below fixes the wording, the pairing and the order of allResponses at once.
    for (auto response : CalendarInvite::allResponses) {
        labels.push_back(std::string(CalendarInvite::label(response)) + "/" + std::string(CalendarInvite::phrase(response)) +
                         "/" + std::string(CalendarPerson::rawValue(CalendarInvite::responseStatus(response))));
        EXPECT_EQ(CalendarInvite::responseFrom(CalendarInvite::rawValue(response)), response);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Accepted/accepted/ACCEPTED", "Tentatively Accepted/tentatively accepted/TENTATIVE",
                                                "Declined/declined/DECLINED"}));
}

// Takes the type before the name, whereas the attachment itself is initialized with the name
// first; swapping the two would compile unnoticed.
MailAttachment part(std::string type, std::string name, std::string data) {
    return MailAttachment{"1", std::move(name), std::move(type), std::move(data), std::nullopt, false};
}

TEST(CalendarInviteMessage, CalendarPartsAndTheirOrder) {
    EXPECT_TRUE(ICalendar::isCalendarAttachment(part("application/octet-stream", "INVITE.ICS", "")));
    EXPECT_TRUE(ICalendar::isCalendarAttachment(part("text/calendar", "x.bin", "")));
    EXPECT_TRUE(ICalendar::isCalendarAttachment(part("text/x-vcalendar", "", "")));
    // The type is compared as a whole, so one with parameters does not match by itself and needs
    // the .ics name, as on the next line.
    EXPECT_FALSE(ICalendar::isCalendarAttachment(part("text/calendar; method=REQUEST", "x.bin", "")));
    EXPECT_TRUE(ICalendar::isCalendarAttachment(part("text/calendar; method=REQUEST", "x.ics", "")));

    const auto utc = testing::calendarIn("UTC");
    ParsedMessage message;
    // Of the two readable calendars, the first has no METHOD and the last has the default REQUEST.
    // The one between them has a calendar's type but unreadable content.
    message.attachments = {part("image/png", "a.png", "x"),
                           part("text/calendar", "a.ics", calendarText("SUMMARY:first\n", "")),
                           part("text/calendar", "b.ics", "not a calendar \xff"),
                           part("application/ics", "c.ics", calendarText("SUMMARY:second\n"))};
    // Type and name decide what counts as a calendar part, not the content, so the unreadable one
    // is included.
    EXPECT_EQ(ICalendar::calendarAttachments(message).size(), 3u);
    EXPECT_EQ(ICalendar::inviteIn(message, *utc)->summary, "second");
    // Once the last part is gone, the calendar without a METHOD is still good enough to be used.
    message.attachments.pop_back();
    EXPECT_EQ(ICalendar::inviteIn(message, *utc)->summary, "first");
    // Removes a.ics, which leaves an image and the unreadable calendar; the latter must give no
    // invitation instead of an error.
    message.attachments.erase(message.attachments.begin() + 1);
    EXPECT_FALSE(ICalendar::inviteIn(message, *utc));
}

TEST(CalendarInviteMessage, FromAnAlternativePartOfARealMessage) {
    // Here the calendar is one of three alternatives of the same body, with no file name and in
    // base64. It has to come out of the message parser as an attachment, decoded, for inviteIn to
    // find it.
    const std::string mail =
        "From: Dana <dana@example.com>\r\nSubject: Invitation\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nYou are invited\r\n"
        "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>You are invited</p>\r\n"
        "--b\r\nContent-Type: text/calendar; charset=utf-8; method=REQUEST\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        "QkVHSU46VkNBTEVOREFSDQpNRVRIT0Q6UkVRVUVTVA0KQkVHSU46VkVWRU5UDQpEVFNUQVJUOjIw\r\n"
        "MjUwMTE1VDA5MDAwMFoNClNVTU1BUlk6U3luYw0KRU5EOlZFVkVOVA0KRU5EOlZDQUxFTkRBUg0K\r\n"
        "--b--\r\n";
    const auto utc = testing::calendarIn("UTC");
    const auto found = ICalendar::inviteIn(ParsedMessage(mail), *utc);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->summary, "Sync");
    EXPECT_EQ(found->method, CalendarInvite::Method::request);
}

}  // namespace
}  // namespace corvane
