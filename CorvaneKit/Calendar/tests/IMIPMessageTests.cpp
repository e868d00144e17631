/*
 * Checks the mail that answers an invitation: the calendar part alone, the whole MIME message
 * round it, and the refusal when the organizer's address won't do. Invitations are made by parsing
 * iCalendar text, not by filling in the struct, so the parser's reading feeds into what each reply
 * must say. Time, boundary and message identifier can be passed in, which lets one test compare
 * every byte, while others search for single lines. The last test reads a reply back with the
 * project's own parser and with libical.
 */
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <string>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "Calendar/ICalendar.h"
#include "Calendar/IMIPMessage.h"
#include "CalendarTestSupport.h"
#include "MIME/Base64Lenient.h"
#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

using testing::at;
using Response = CalendarInvite::Response;

// Wraps the event lines in a request with a fixed UID and sequence 2. The lines passed in must end
// with CR LF, as END:VEVENT is joined straight on. If parsing fails, the failure is recorded and
// an empty invitation returned, so the caller never reads an empty optional.
CalendarInvite inviteFrom(const std::string& eventLines) {
    const auto utc = testing::calendarIn("UTC");
    const auto invite = ICalendar::inviteFrom(
        "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:abc-123@example.com\r\nSEQUENCE:2\r\n" + eventLines +
            "END:VEVENT\r\nEND:VCALENDAR\r\n",
        *utc);
    EXPECT_TRUE(invite);
    return invite.value_or(CalendarInvite{});
}

// SENT-BY stands before CN, and CN holds a backslash before its comma. The reply has to sort the
// two parameters and keep the backslash, since text escapes don't apply to parameter values.
const std::string planning =
    "DTSTART:20250115T090000Z\r\nDTEND:20250115T100000Z\r\nSUMMARY:Planning\r\n"
    "ORGANIZER;SENT-BY=\"mailto:pa@example.com\";CN=Lead\\, Org:mailto:org@example.com\r\n";

const MailAddress me{"Team Lead", "me@home.example"};
const MailAddress organizer{"Org", "org@example.com"};

// Fixes the inputs that would otherwise vary from run to run. The moment is 08:30 UTC and the zone
// Berlin, so the Date header must read 09:30 +0100. A refused reply is recorded as a failure and
// comes back as an empty string.
std::string reply(const CalendarInvite& invite, Response response, const MailAddress& attendee = me,
                  std::optional<std::string_view> inReplyTo = std::nullopt) {
    const auto bytes = IMIPMessage::reply(attendee, organizer, invite, response, inReplyTo, at("2025-01-10T08:30:00Z"),
                                          "Europe/Berlin", "BOUNDARY", "<fixed@home.example>");
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
}

TEST(IMIPMessageReply, WholeMessageByteForByte) {
    const CalendarInvite invite = inviteFrom(planning);
    // UID, sequence, times and title repeat the invitation, while DTSTAMP is the moment of the
    // reply. ATTENDEE is only the person answering, with PARTSTAT ahead of CN. The ORGANIZER line
    // reaches 75 octets at "exampl", so "e.com" moves to a continuation line.
    const std::string calendar =
        "BEGIN:VCALENDAR\r\nPRODID:-//Tandrel//Corvane//EN\r\nVERSION:2.0\r\nCALSCALE:GREGORIAN\r\nMETHOD:REPLY\r\n"
        "BEGIN:VEVENT\r\nUID:abc-123@example.com\r\nSEQUENCE:2\r\nDTSTAMP:20250110T083000Z\r\nDTSTART:20250115T090000Z\r\n"
        "DTEND:20250115T100000Z\r\nSUMMARY:Planning\r\n"
        "ORGANIZER;CN=\"Lead\\, Org\";SENT-BY=\"mailto:pa@example.com\":mailto:org@exampl\r\n e.com\r\n"
        "ATTENDEE;PARTSTAT=TENTATIVE;CN=\"Team Lead\":mailto:me@home.example\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(IMIPMessage::replyCalendar(invite, me, Response::maybe, at("2025-01-10T08:30:00Z")), calendar);

    // One identifier fills both In-Reply-To and References. The calendar part comes after the
    // plain text because multipart/alternative lists its parts in rising order of preference: a
    // mail program that understands text/calendar takes that one, and the others show the
    // sentence. The line break before each boundary belongs to the boundary, not to the part above
    // it.
    const std::string expected =
        "Date: Fri, 10 Jan 2025 09:30:00 +0100\r\n"
        "From: Team Lead <me@home.example>\r\n"
        "To: Org <org@example.com>\r\n"
        "Subject: Tentatively Accepted: Planning\r\n"
        "Message-ID: <fixed@home.example>\r\n"
        "In-Reply-To: <invite@example.com>\r\n"
        "References: <invite@example.com>\r\n"
        "MIME-Version: 1.0\r\n"
        "User-Agent: Corvane\r\n"
        "Content-Type: multipart/alternative; boundary=\"BOUNDARY\"\r\n"
        "\r\n"
        "\r\n--BOUNDARY\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        Base64Lenient::encodeWrapped("Team Lead has tentatively accepted this invitation.\r\n") +
        "\r\n"
        "\r\n--BOUNDARY\r\n"
        "Content-Type: text/calendar; charset=utf-8; method=REPLY\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        Base64Lenient::encodeWrapped(calendar) +
        "\r\n"
        "\r\n--BOUNDARY--\r\n";
    EXPECT_EQ(reply(invite, Response::maybe, me, "<invite@example.com>"), expected);
}

TEST(IMIPMessageReply, SubjectsTextsAndHeaders) {
    struct Case {
        const char* name;
        std::string summaryLine;
        Response response;
        MailAddress attendee;
        std::vector<std::string> lines;  // each must appear in the message
    };
    // An empty title falls back to Invitation. The parser turns the escaped \n into a real line
    // break, which would end the Subject header early, so it has to become a space. Long non-ASCII
    // text needs several encoded words: the subject folds between them, but in the From name they
    // are parted by spaces on one line.
    const std::vector<Case> cases{
        {"empty summary", "", Response::accept, me, {"Subject: Accepted: Invitation\r\n"}},
        {"line break in the summary", "SUMMARY:a\\nb\r\n", Response::decline, me, {"Subject: Declined: a b\r\n"}},
        {"no name", "SUMMARY:x\r\n", Response::accept, MailAddress{std::nullopt, "me@home.example"}, {"From: me@home.example\r\n"}},
        {"long non-ASCII subject stays folded",
         "SUMMARY:Überprüfung der Quartalsergebnisse und Planung für das nächste Jahr\r\n",
         Response::accept,
         me,
         {"Subject: =?UTF-8?B?", "?=\r\n =?UTF-8?B?"}},
        {"long non-ASCII name stays on one line", "SUMMARY:x\r\n", Response::accept,
         MailAddress{"Ärztekammer Öffentlichkeitsarbeit und Kommunikation Süd", "me@home.example"},
         {"?=   =?UTF-8?B?", " <me@home.example>\r\nTo: "}},
    };
    for (const auto& c : cases) {
        const std::string message = reply(inviteFrom("DTSTART:20250115T090000Z\r\n" + c.summaryLine), c.response, c.attendee);
        for (const auto& line : c.lines) EXPECT_NE(message.find(line), std::string::npos) << c.name << ": " << line;
    }
    // With no identifier to answer, the header is left out and not written empty.
    EXPECT_EQ(reply(inviteFrom(planning), Response::accept).find("In-Reply-To"), std::string::npos);

    // The text part names the attendee, or its address without a name.
    const std::string plain = IMIPMessage::replyCalendar(inviteFrom(planning), {std::nullopt, "me@home.example"},
                                                         Response::decline, at("2025-01-10T08:30:00Z"));
    // Without a name there is no CN parameter at all, so the colon follows PARTSTAT directly.
    EXPECT_NE(plain.find("ATTENDEE;PARTSTAT=DECLINED:mailto:me@home.example\r\n"), std::string::npos);
}

TEST(IMIPMessageReply, GeneratedIdentifiers) {
    const CalendarInvite invite = inviteFrom(planning);
    auto generated = [&](const char* email) {
        // Boundary and message identifier are left to reply here. They can't be known beforehand,
        // so the checks below match only the pieces that stay the same.
        const auto bytes = IMIPMessage::reply({std::nullopt, email}, organizer, invite, Response::accept, std::nullopt,
                                              at("2025-01-10T08:30:00Z"), "UTC");
        EXPECT_TRUE(bytes);
        return bytes.value_or("");
    };
    // The identifier's domain is what follows the last @, in lower case; an address without an @
    // gets a fixed local domain. The answering person's address isn't held to the check on the
    // organizer's, so both odd forms still give a message.
    const std::string twoAts = generated("odd@inner@Outer.Example");
    EXPECT_NE(twoAts.find("@outer.example>\r\n"), std::string::npos);
    EXPECT_NE(generated("no-at-sign").find("@corvane.local>\r\n"), std::string::npos);
    EXPECT_NE(twoAts.find("Content-Type: multipart/alternative; boundary=\"=_corvane_"), std::string::npos);
    EXPECT_TRUE(twoAts.ends_with("--\r\n"));
}

TEST(IMIPMessageReply, CalendarLines) {
    struct Case {
        const char* name;
        std::string eventLines;
        MailAddress attendee;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // All-day events go out as bare dates, with an end only if the invitation had one. A
    // RECURRENCE-ID keeps its own kind even when the event's start is timed: a date stays a date,
    // while 10:00 in Berlin in January becomes 09:00Z. In the folding row "SUMMARY:" takes 8
    // octets, so 67 of the 80 letters fit on the first line and 13 follow.
    const std::vector<Case> cases{
        {"all-day with end", "DTSTART;VALUE=DATE:20250310\r\nDTEND;VALUE=DATE:20250312\r\n", me,
         {"DTSTART;VALUE=DATE:20250310\r\n", "DTEND;VALUE=DATE:20250312\r\n"}, {"ORGANIZER", "SUMMARY"}},
        {"all-day without end", "DTSTART;VALUE=DATE:20250310\r\n", me, {"DTSTART;VALUE=DATE:20250310\r\n"}, {"DTEND"}},
        {"recurrence date", "DTSTART:20250115T090000Z\r\nRECURRENCE-ID;value=date:20250122\r\n", me,
         {"RECURRENCE-ID;VALUE=DATE:20250122\r\n"}, {}},
        {"recurrence time", "DTSTART:20250115T090000Z\r\nRECURRENCE-ID;TZID=Europe/Berlin:20250122T100000\r\n", me,
         {"RECURRENCE-ID:20250122T090000Z\r\n"}, {}},
        {"escaped summary", "DTSTART:20250115T090000Z\r\nSUMMARY:a\\;b\\,c\\\\d\\n x\r\n", me,
         {"SUMMARY:a\\;b\\,c\\\\d\\n x\r\n"}, {}},
        {"quoted names", "DTSTART:20250115T090000Z\r\n", MailAddress{"Say \"hi\", Lead", "me@home.example"},
         {";CN=\"Say 'hi', Lead\":mailto:"}, {}},
        {"plain name", "DTSTART:20250115T090000Z\r\n", MailAddress{"Lead", "me@home.example"}, {";CN=Lead:mailto:"}, {}},
        {"folded long line", "DTSTART:20250115T090000Z\r\nSUMMARY:" + std::string(80, 'x') + "\r\n", me,
         {"SUMMARY:" + std::string(67, 'x') + "\r\n " + std::string(13, 'x') + "\r\n"}, {}},
    };
    for (const auto& c : cases) {
        // The zone is the one inviteFrom read the dates in. All-day dates are held as instants, so
        // writing them in another zone could move them by a day.
        const std::string text = IMIPMessage::replyCalendar(inviteFrom(c.eventLines), c.attendee, Response::accept,
                                                            at("2025-01-10T08:30:00Z"), "UTC");
        for (const auto& line : c.present) EXPECT_NE(text.find(line), std::string::npos) << c.name << ": " << line;
        // Searches the whole text, so an absent word mustn't turn up inside any other line either.
        for (const auto& line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << c.name << ": " << line;
    }
}

// The organizer's address comes from the invitation: one the recipient guard refuses gets no
// mail, whatever the rest of the reply would have been.
TEST(IMIPMessageReply, OrganizerMustPassTheRecipientGuard) {
    const CalendarInvite invite = inviteFrom(planning);
    struct Case {
        const char* email;
        RecipientGuard::Rejection reason;
    };
    // Each row pairs an address with the exact reason expected, as a refusal for the wrong reason
    // would mislead the person who reads it. The line break would start a header of its own, the
    // comma would address two people, and U+202E changes the order in which the address is
    // displayed.
    for (const Case& c : std::vector<Case>{
             {"org@example.com\r\nBcc: everyone@example.com", RecipientGuard::Rejection::controlCharacters},
             {"org@example.com, boss@example.com", RecipientGuard::Rejection::multipleAddresses},
             {"org@exam\u202Eple.com", RecipientGuard::Rejection::invisibleCharacters},
             {"org@localhost", RecipientGuard::Rejection::invalidDomain},
             {"", RecipientGuard::Rejection::empty},
             {"not an address", RecipientGuard::Rejection::malformed}}) {
        const auto refused = IMIPMessage::reply(me, {"Org", c.email}, invite, Response::accept, std::nullopt,
                                                at("2025-01-10T08:30:00Z"), "UTC", "B", "<x@y>");
        ASSERT_FALSE(refused) << c.email;
        EXPECT_EQ(refused.error().reason, c.reason) << c.email;
    }
    const auto refused = IMIPMessage::reply(me, {"Org", "org@localhost"}, invite, Response::accept, std::nullopt,
                                            at("2025-01-10T08:30:00Z"), "UTC");
    // The message joins an opening about the reply to the guard's own sentence, so the person
    // learns that the organizer's address is the problem and not their own.
    EXPECT_EQ(refused.error().message(), "Can't reply to the organizer: The address's domain isn't valid.");

    // An international domain is mailed in its ASCII form; a name with a line break is cleaned.
    const auto accepted = IMIPMessage::reply(me, {"Org\r\nBcc: x@y.example", "org@bücher.example"}, invite,
                                             Response::accept, std::nullopt, at("2025-01-10T08:30:00Z"), "UTC", "B", "<x@y>");
    ASSERT_TRUE(accepted);
    // The line break in the name becomes one space, and the name, which now holds a colon and an
    // @, is put in quotes. The Bcc text thus stays part of the To header's display name.
    EXPECT_NE(accepted->find("\r\nTo: \"Org Bcc: x@y.example\" <org@xn--bcher-kva.example>\r\n"), std::string::npos) << *accepted;
}

TEST(IMIPMessageReply, ReadsBackAsAReply) {
    // The added RECURRENCE-ID makes this an answer for one occurrence, so the comparison below
    // also shows that the occurrence isn't lost on the way.
    const CalendarInvite invite = inviteFrom(planning + "RECURRENCE-ID:20250115T090000Z\r\n");
    const std::string bytes = reply(invite, Response::decline);
    const ParsedMessage message(bytes);
    EXPECT_EQ(message.subject, "Declined: Planning");
    EXPECT_EQ(message.textBody, "Team Lead has declined this invitation.\r\n");

    const auto utc = testing::calendarIn("UTC");
    // Starts from the parsed mail, not from bare calendar text, so the base64 encoding and the
    // part's content type have to be right for anything to be found.
    const auto back = ICalendar::inviteIn(message, *utc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->method, CalendarInvite::Method::reply);
    EXPECT_EQ(back->uid, invite.uid);
    EXPECT_EQ(back->start, invite.start);
    EXPECT_EQ(back->end, invite.end);
    EXPECT_EQ(back->recurrenceID, invite.recurrenceID);
    EXPECT_EQ(back->organizer, invite.organizer);
    ASSERT_EQ(back->attendees.size(), 1u);
    // The reply writes no ROLE and no RSVP, so these read back as unset and false.
    EXPECT_EQ(back->attendees[0], (CalendarPerson{"Team Lead", "me@home.example", CalendarPerson::Status::declined, std::nullopt, false}));

    // libical reads the same calendar part.
    icalerror_set_errors_are_fatal(0);
    const std::string calendar = IMIPMessage::replyCalendar(invite, me, Response::decline, at("2025-01-10T08:30:00Z"));
    // The returned tree belongs to this test and is freed once at the end. The event and attendee
    // pointers below point into it, so they are valid only until then and must not be freed by
    // themselves.
    icalcomponent* root = icalparser_parse_string(calendar.c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(icalcomponent_get_method(root), ICAL_METHOD_REPLY);
    icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(icalcomponent_get_summary(event), "Planning");
    icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY);
    ASSERT_NE(attendee, nullptr);
    EXPECT_STREQ(icalproperty_get_parameter_as_string(attendee, "PARTSTAT"), "DECLINED");
    EXPECT_STREQ(icalproperty_get_parameter_as_string(attendee, "CN"), "Team Lead");
    // This is the invitation's start, 15 January 2025 at 09:00 UTC: the year began at 1735689600,
    // and 14 days and 9 hours add 1242000 seconds.
    EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtstart(event)), 1736931600);
    icalcomponent_free(root);
}

}  // namespace
}  // namespace corvane
